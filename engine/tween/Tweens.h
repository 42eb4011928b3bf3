#pragma once
// The short way to the current engine's tweens (Engine::Current().GetTweens()):
//
//     Tweens::ScaleTo(transform, glm::vec3(1.2f), 0.4f).SetEase(Ease::OutBounce).SetRealTime();
//     Tweens::PunchScale(label, glm::vec3(0.2f, 0.2f, 0.0f), 0.5f, 3, 1.0f).OnComplete([this] { Shown(); });
//     Tweens::Kill(transform);
//
// Durations and delays are seconds. Every tween reads its start value when it starts to
// move (after its delay); see TweenManager.h for timing, targets and callbacks, and
// PunchCurve.h for the shape of a punch. Other modules add their own targets through
// To<Property> / Punch<Property> with a property type (TweenProperty.h).
#include "engine/core/Transform.h"
#include "engine/tween/TransformProperties.h"
#include "engine/tween/TweenManager.h"

namespace tessel
{
class Tweens
{
public:
    // The current engine's tween store.
    static TweenManager& Manager();

    // Local scale to `scale`.
    static Tween ScaleTo(Transform& transform, const glm::vec3& scale, float duration);
    static Tween LocalMoveTo(Transform& transform, const glm::vec3& localPosition, float duration);
    // The local height only.
    static Tween LocalMoveY(Transform& transform, float localY, float duration);
    // World position to `position`; the local position follows from the parent at each update.
    static Tween MoveTo(Transform& transform, const glm::vec3& position, float duration);
    // Local rotation along the shortest arc.
    static Tween LocalRotateTo(Transform& transform, const glm::quat& localRotation, float duration);
    // Local rotation to Euler angles in degrees (Transform's convention), along the shortest arc.
    static Tween LocalRotateTo(Transform& transform, const glm::vec3& localEulerDegrees, float duration);
    // Punches of the local scale and local position (PunchCurve.h).
    static Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);

    template <TweenPropertyType P>
    static Tween To(typename P::TargetType& target, const typename P::ValueType& end, float duration)
    {
        return Manager().To<P>(target, end, duration);
    }
    template <TweenPropertyType P>
    static Tween Punch(typename P::TargetType& target, const typename P::ValueType& punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f)
    {
        return Manager().Punch<P>(target, punch, duration, vibrato, elasticity);
    }
    // Any value through a getter and a setter (TweenManager::To).
    template <TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration,
                    const Object* target = nullptr)
    {
        return Manager().To<T>(std::move(getter), std::move(setter), end, duration, target);
    }

    static Sequence NewSequence(const Object* target = nullptr);

    // Kills the tweens of `target` (TweenManager::Kill); returns how many.
    static int Kill(const Object& target, bool bComplete = false);
    static bool IsTweening(const Object& target);
};
} // namespace tessel
