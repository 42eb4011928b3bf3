/*
 * Gives tweens a uniform way to read and write parts of a Transform. Each struct is stateless: it
 * names its target and value types and offers a static Get and Set, so it can be passed as a type
 * without an instance. A Set replaces the whole property with the value given, and the height
 * alone is written by changing one component of the current position.
 */
#pragma once
// The transform values the built-in tweens animate (see TweenProperty.h).
#include "engine/core/Transform.h"

namespace tessel
{
struct LocalScaleProperty
{
    using TargetType = Transform;
    using ValueType = glm::vec3;
    static glm::vec3 Get(const Transform& transform) { return transform.GetLocalScale(); }
    static void Set(Transform& transform, const glm::vec3& scale) { transform.SetLocalScale(scale); }
};

struct LocalPositionProperty
{
    using TargetType = Transform;
    using ValueType = glm::vec3;
    static glm::vec3 Get(const Transform& transform) { return transform.GetLocalPosition(); }
    static void Set(Transform& transform, const glm::vec3& position) { transform.SetLocalPosition(position); }
};

// The local height alone; x and z stay free for other tweens or code.
struct LocalPositionYProperty
{
    using TargetType = Transform;
    using ValueType = float;
    static float Get(const Transform& transform) { return transform.GetLocalPosition().y; }
    static void Set(Transform& transform, float y)
    {
        // Read afresh on each write, so x and z changed meanwhile survive: (1, 2, 3) with y = 5
        // becomes (1, 5, 3).
        glm::vec3 position = transform.GetLocalPosition();
        position.y = y;
        transform.SetLocalPosition(position);
    }
};

struct PositionProperty
{
    using TargetType = Transform;
    using ValueType = glm::vec3;
    static glm::vec3 Get(const Transform& transform) { return transform.GetPosition(); }
    static void Set(Transform& transform, const glm::vec3& position) { transform.SetPosition(position); }
};

struct LocalRotationProperty
{
    using TargetType = Transform;
    using ValueType = glm::quat;
    static glm::quat Get(const Transform& transform) { return transform.GetLocalRotation(); }
    static void Set(Transform& transform, const glm::quat& rotation) { transform.SetLocalRotation(rotation); }
};
} // namespace tessel
