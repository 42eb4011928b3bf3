#pragma once
// The value types a tween can animate. Every value travels through the tween store as a
// glm::vec4 (unused components 0): float, glm::vec2, glm::vec3, glm::vec4 (also colours,
// as r, g, b, a) and glm::quat (x, y, z, w). Quaternions blend along the shortest arc;
// everything else blends per component.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <type_traits>

namespace tessel
{
template <class T>
struct TweenValueTraits
{
    static_assert(!std::is_same_v<T, T>, "tweens animate float, glm::vec2/3/4 and glm::quat");
};

template <>
struct TweenValueTraits<float>
{
    static constexpr bool bRotation = false;
    static glm::vec4 ToVector(float value) { return glm::vec4(value, 0.0f, 0.0f, 0.0f); }
    static float FromVector(const glm::vec4& vector) { return vector.x; }
};

template <>
struct TweenValueTraits<glm::vec2>
{
    static constexpr bool bRotation = false;
    static glm::vec4 ToVector(const glm::vec2& value) { return glm::vec4(value, 0.0f, 0.0f); }
    static glm::vec2 FromVector(const glm::vec4& vector) { return glm::vec2(vector); }
};

template <>
struct TweenValueTraits<glm::vec3>
{
    static constexpr bool bRotation = false;
    static glm::vec4 ToVector(const glm::vec3& value) { return glm::vec4(value, 0.0f); }
    static glm::vec3 FromVector(const glm::vec4& vector) { return glm::vec3(vector); }
};

template <>
struct TweenValueTraits<glm::vec4>
{
    static constexpr bool bRotation = false;
    static glm::vec4 ToVector(const glm::vec4& value) { return value; }
    static glm::vec4 FromVector(const glm::vec4& vector) { return vector; }
};

template <>
struct TweenValueTraits<glm::quat>
{
    static constexpr bool bRotation = true;
    static glm::vec4 ToVector(const glm::quat& value) { return glm::vec4(value.x, value.y, value.z, value.w); }
    static glm::quat FromVector(const glm::vec4& vector) { return glm::quat(vector.w, vector.x, vector.y, vector.z); }
};

template <class T>
concept TweenValue = requires { TweenValueTraits<T>::bRotation; };
} // namespace tessel
