/*
 * Computes each level straight from the time asked for, keeping nothing between calls, so samples
 * may be evaluated in any order.
 */
#include "engine/audio/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tessel::synth
{
float SmoothStep(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

float PercEnvelope::Level(float t) const
{
    if (t <= 0.0f || t >= Length)
    {
        return 0.0f;
    }
    float level = 1.0f;
    // With Attack at 0 this test fails for the positive t that gets here, so the division is never
    // by zero.
    if (t < Attack)
    {
        level = t / Attack;
    }
    else if (Decay > 0.0f)
    {
        level = std::exp(-(t - Attack) / Decay);
    }
    // The fade multiplies the decay: with Length 0.5 the tail is 0.05, and t = 0.475 halves the
    // level.
    const float tail = 0.1f * Length;
    if (t > Length - tail)
    {
        level *= (Length - t) / tail;
    }
    return level;
}

float AdsrEnvelope::Level(float t, float gate) const
{
    if (t <= 0.0f)
    {
        return 0.0f;
    }
    auto held = [this](float time) {
        if (time < Attack)
        {
            return SmoothStep(time / Attack);
        }
        if (Decay <= 0.0f)
        {
            return Sustain;
        }
        return Sustain + (1.0f - Sustain) * std::exp(-(time - Attack) / Decay);
    };
    if (t < gate)
    {
        return held(t);
    }
    if (Release <= 0.0f || t >= gate + Release)
    {
        return 0.0f;
    }
    // The released part starts from wherever the held part was, so nothing jumps.
    const float x = (t - gate) / Release;
    // A gate shorter than Attack releases from a partial level: Attack 0.01 and gate 0.005 start
    // the release at 0.5.
    return held(gate) * (1.0f - SmoothStep(x));
}
} // namespace tessel::synth
