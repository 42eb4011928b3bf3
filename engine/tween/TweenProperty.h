#pragma once
// A tween property names one animatable value of one kind of engine object. It is a type
// with a target type, a value type and a static getter and setter:
//
//     struct ImageAlphaProperty
//     {
//         using TargetType = Image;
//         using ValueType = float;
//         static float Get(const Image& image) { return image.GetColor().a; }
//         static void Set(Image& image, float alpha) { image.SetAlpha(alpha); }
//     };
//
// and is used as Tweens::To<ImageAlphaProperty>(image, 0.0f, 0.3f). The store keeps only a
// pointer to a static table of plain functions for it, so tweens of a property never
// reach the heap.
#include "engine/core/Object.h"
#include "engine/tween/TweenValue.h"

#include <concepts>
#include <type_traits>

namespace tessel
{
// Reads and writes one property of a target through plain function pointers.
struct TweenAccessor
{
    glm::vec4 (*Read)(Object& target) = nullptr;
    void (*Write)(Object& target, const glm::vec4& value) = nullptr;
    bool bRotation = false;
};

template <class P>
concept TweenPropertyType = requires(typename P::TargetType& target, const typename P::ValueType& value) {
    requires std::is_base_of_v<Object, typename P::TargetType>;
    requires TweenValue<typename P::ValueType>;
    { P::Get(target) } -> std::convertible_to<typename P::ValueType>;
    P::Set(target, value);
};

template <TweenPropertyType P>
struct TweenPropertyAccess
{
    using Target = typename P::TargetType;
    using Traits = TweenValueTraits<typename P::ValueType>;

    static glm::vec4 Read(Object& target) { return Traits::ToVector(P::Get(static_cast<Target&>(target))); }
    static void Write(Object& target, const glm::vec4& value)
    {
        P::Set(static_cast<Target&>(target), Traits::FromVector(value));
    }
    static constexpr TweenAccessor Table{&Read, &Write, Traits::bRotation};
};
} // namespace tessel
