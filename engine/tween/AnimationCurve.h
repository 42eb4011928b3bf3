#pragma once
// A curve of keyframes, each a time, a value and the slopes entering and leaving it,
// evaluated with cubic Hermite segments between keys. Before the first key the curve
// holds the first value, after the last key the last value. Used as a tween's easing
// (time and value both 0 to 1) or as any designed value over time.
#include <vector>

namespace tessel
{
struct CurveKey
{
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;  // slope arriving at the key
    float OutTangent = 0.0f; // slope leaving the key
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    // Keys in increasing time order.
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // 0 at 0 and 1 at 1 with the given end slopes.
    static AnimationCurve EaseInOut(float startSlope = 0.0f, float endSlope = 0.0f);
    static AnimationCurve Linear();

    float Evaluate(float time) const;
    bool IsEmpty() const { return Keys.empty(); }
    const std::vector<CurveKey>& GetKeys() const { return Keys; }

private:
    std::vector<CurveKey> Keys;
};
} // namespace tessel
