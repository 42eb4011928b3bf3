/*
 * Turns the object each frame by composing a small step rotation with its current one.
 */
#include "game/framework/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tessel::game
{
void Rotate::Start()
{
    if (RotateSpeed == glm::vec3(0.0f))
    {
        SetEnabled(false);
    }
}

void Rotate::Update()
{
    Transform& transform = GetTransform();
    const glm::quat step = Transform::QuatFromEuler(RotateSpeed * Time::DeltaTime());
    if (Space == RotationSpace::Self)
    {
        // On the right, the step turns about the object's own axes; on the left, the world's.
        transform.SetLocalRotation(transform.GetLocalRotation() * step);
    }
    else
    {
        transform.SetRotation(step * transform.GetRotation());
    }
}
} // namespace tessel::game
