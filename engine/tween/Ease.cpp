/*
 * Maps progress from 0 to 1 onto eased progress by closed formulas, and names each easing as text.
 * ApplyEase settles the ends first, so the formulas only see values strictly between 0 and 1. Out
 * variants are the in curve turned about the centre, 1 - f(1 - t), and in-out variants join two
 * half-size copies at 0.5. The Back and Elastic families leave the 0 to 1 range on the way, so
 * callers must accept such values.
 */
#include "engine/tween/Ease.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace tessel
{
namespace
{
constexpr float Pi = std::numbers::pi_v<float>;
// Overshoot of the Back family (about 10 % past the end) and its in-out variant.
constexpr float BackC1 = 1.70158f;
constexpr float BackC2 = BackC1 * 1.525f;
constexpr float BackC3 = BackC1 + 1.0f;
// Ringing periods of the Elastic family.
constexpr float ElasticC4 = 2.0f * Pi / 3.0f;
// With t scaled by 20 this rings once per 0.225 of progress; ElasticC4, with t scaled by 10, rings
// once per 0.3.
constexpr float ElasticC5 = 2.0f * Pi / 4.5f;

// Four parabolas that meet at height 1. As n1 is d1 squared, the first reaches 1 at t = 1 / d1;
// each later one is centred on its bounce and raised by its lowest height. For t = 0.5 the second
// applies: t becomes about -0.04545, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t)
{
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1)
    {
        return n1 * t * t;
    }
    if (t < 2.0f / d1)
    {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1)
    {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Expects n of at least 1; smaller values return t unchanged.
float Power(float t, int n)
{
    float result = t;
    for (int i = 1; i < n; ++i)
    {
        result *= t;
    }
    return result;
}

float InPower(float t, int n) { return Power(t, n); }
// For t = 0.25 and n = 2 this is 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// With n = 3, t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375, symmetric about the centre.
float InOutPower(float t, int n)
{
    // Halves of the in curve, the second mirrored: 2^(n-1) t^n, then 1 - (2 - 2t)^n / 2.
    return t < 0.5f ? Power(2.0f * t, n) * 0.5f : 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}
} // namespace

float ApplyEase(Ease ease, float t)
{
    // The ends are exact for every easing, whatever rounding the formulas below would give.
    if (!(t > 0.0f))
    {
        // The negated comparison also brings NaN here, so it becomes 0 instead of spreading.
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    switch (ease)
    {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine: return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine: return (1.0f - std::cos(Pi * t)) * 0.5f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    // Near t = 0 this tends to 1/1024, not 0; the exact 0 comes from the early return above.
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : 1.0f - std::exp2(10.0f - 20.0f * t) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) * 0.5f;
    // Dips below 0 before rising: t = 0.5 gives about -0.0877, and OutBack mirrors that to 1.0877.
    case Ease::InBack: return BackC3 * t * t * t - BackC1 * t * t;
    case Ease::OutBack:
    {
        const float u = t - 1.0f;
        return 1.0f + BackC3 * u * u * u + BackC1 * u * u;
    }
    case Ease::InOutBack:
    {
        if (t < 0.5f)
        {
            // u runs from 0 to 1 in this half and from -1 to 0 in the other, and both formulas
            // give 0.5 where they meet.
            const float u = 2.0f * t;
            return u * u * ((BackC2 + 1.0f) * u - BackC2) * 0.5f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((BackC2 + 1.0f) * u + BackC2) + 2.0f) * 0.5f;
    }
    case Ease::InElastic: return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ElasticC4);
    // Passes 1 first at t = 0.075, where the sine is 0, and reaches about 1.354 at t = 0.15 before
    // the ringing decays.
    case Ease::OutElastic: return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * ElasticC4) + 1.0f;
    case Ease::InOutElastic:
    {
        // Shared by both halves; at t = 0.5 it is -1, which makes both expressions 0.5 and the
        // join continuous.
        const float ring = std::sin((20.0f * t - 11.125f) * ElasticC5);
        return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * ring * 0.5f
                        : std::exp2(10.0f - 20.0f * t) * ring * 0.5f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        // For t = 0.75 the second half gives (1 + OutBounce(0.5)) / 2, about 0.883.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value outside the enumeration; with asserts disabled it behaves as linear.
    assert(false && "unknown easing");
    return t;
}

// The views refer to string literals, so they stay valid for the whole run. An unknown value
// yields "?" without an assert.
std::string_view ToString(Ease ease)
{
    switch (ease)
    {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InQuint: return "InQuint";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
    }
    return "?";
}
} // namespace tessel
