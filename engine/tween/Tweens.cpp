/*
 * Forwards each call to the tween manager of the current engine, looked up anew every time, so no
 * state is kept here. The transform helpers differ mainly in the property type they pass, which
 * decides what a tween reads at its start and writes as it moves. Euler angles become a quaternion
 * first.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"

namespace tessel
{
TweenManager& Tweens::Manager() { return Engine::Current().GetTweens(); }

Tween Tweens::ScaleTo(Transform& transform, const glm::vec3& scale, float duration)
{
    return Manager().To<LocalScaleProperty>(transform, scale, duration);
}

Tween Tweens::LocalMoveTo(Transform& transform, const glm::vec3& localPosition, float duration)
{
    return Manager().To<LocalPositionProperty>(transform, localPosition, duration);
}

Tween Tweens::LocalMoveY(Transform& transform, float localY, float duration)
{
    return Manager().To<LocalPositionYProperty>(transform, localY, duration);
}

Tween Tweens::MoveTo(Transform& transform, const glm::vec3& position, float duration)
{
    return Manager().To<PositionProperty>(transform, position, duration);
}

Tween Tweens::LocalRotateTo(Transform& transform, const glm::quat& localRotation, float duration)
{
    // The end value is written as passed when the tween completes, so without this a quaternion of
    // another length would end up in the transform.
    return Manager().To<LocalRotationProperty>(transform, glm::normalize(localRotation), duration);
}

Tween Tweens::LocalRotateTo(Transform& transform, const glm::vec3& localEulerDegrees, float duration)
{
    // The target is an orientation, not an amount of turning: from 0 to 350 degrees about one axis
    // turns 10 degrees backwards.
    return LocalRotateTo(transform, Transform::QuatFromEuler(localEulerDegrees), duration);
}

Tween Tweens::PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity)
{
    return Manager().Punch<LocalScaleProperty>(transform, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity)
{
    return Manager().Punch<LocalPositionProperty>(transform, punch, duration, vibrato, elasticity);
}

Sequence Tweens::NewSequence(const Object* target) { return Manager().NewSequence(target); }

int Tweens::Kill(const Object& target, bool bComplete) { return Manager().Kill(target, bComplete); }

bool Tweens::IsTweening(const Object& target) { return Manager().IsTweening(target); }
} // namespace tessel
