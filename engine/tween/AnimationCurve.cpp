/*
 * Evaluates a keyframed curve by finding the two keys around a time and blending their values and
 * slopes with a cubic; times outside the keys are clamped to the end values.
 */
#include "engine/tween/AnimationCurve.h"

#include <cassert>

namespace tessel
{
AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : Keys(std::move(keys))
{
#ifndef NDEBUG
    for (std::size_t i = 1; i < Keys.size(); ++i)
    {
        assert(Keys[i - 1].Time < Keys[i].Time && "curve keys must be in increasing time order");
    }
#endif
}

AnimationCurve AnimationCurve::EaseInOut(float startSlope, float endSlope)
{
    return AnimationCurve({{0.0f, 0.0f, startSlope, startSlope}, {1.0f, 1.0f, endSlope, endSlope}});
}

// With both slopes 1 the cubic terms cancel and the segment reduces to t.
AnimationCurve AnimationCurve::Linear() { return EaseInOut(1.0f, 1.0f); }

float AnimationCurve::Evaluate(float time) const
{
    if (Keys.empty())
    {
        return 0.0f;
    }
    if (time <= Keys.front().Time)
    {
        return Keys.front().Value;
    }
    // From here on time lies strictly between the first and last keys, so the search below stops
    // at the last key at the latest.
    if (time >= Keys.back().Time)
    {
        return Keys.back().Value;
    }
    std::size_t next = 1;
    while (Keys[next].Time < time)
    {
        ++next;
    }
    const CurveKey& a = Keys[next - 1];
    const CurveKey& b = Keys[next];
    const float span = b.Time - a.Time;
    // Progress within the segment: time 3 between keys at 2 and 4 gives 0.5.
    const float t = (time - a.Time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite basis; the tangents are slopes per unit of time, so they scale with the span.
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}
} // namespace tessel
