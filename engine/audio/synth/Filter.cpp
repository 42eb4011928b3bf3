/*
 * Turns frequencies into coefficients, so the costly exponential and trigonometric calls happen on
 * retuning and the per-sample steps only multiply and add.
 */
#include "engine/audio/synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessel::synth
{
namespace
{
// std::clamp needs its upper bound to be no less than the lower, so sampleRate must be at least
// about 2.3.
float ClampFrequency(float frequency, float sampleRate) { return std::clamp(frequency, 1.0f, 0.45f * sampleRate); }
} // namespace

void OnePole::SetCutoff(float cutoff, float sampleRate)
{
    const float w = 2.0f * std::numbers::pi_v<float> * ClampFrequency(cutoff, sampleRate) / sampleRate;
    // The fraction of the remaining distance covered per sample: 1000 Hz at 44100 gives w ≈ 0.142
    // and a coefficient of about 0.133.
    Coefficient = 1.0f - std::exp(-w);
}

void Biquad::Set(Type type, float frequency, float q, float sampleRate)
{
    const float w0 = 2.0f * std::numbers::pi_v<float> * ClampFrequency(frequency, sampleRate) / sampleRate;
    const float cosW = std::cos(w0);
    // The floor on q keeps the divisor above zero.
    const float alpha = std::sin(w0) / (2.0f * std::max(q, 0.05f));
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    switch (type)
    {
    case Type::LowPass:
        b0 = (1.0f - cosW) * 0.5f;
        b1 = 1.0f - cosW;
        b2 = b0;
        break;
    case Type::HighPass:
        b0 = (1.0f + cosW) * 0.5f;
        b1 = -(1.0f + cosW);
        b2 = b0;
        break;
    case Type::BandPass:
        b0 = alpha;
        b1 = 0.0f;
        b2 = -alpha;
        break;
    }
    // Dividing through by a0 here spares Process a division per sample.
    const float a0 = 1.0f + alpha;
    B0 = b0 / a0;
    B1 = b1 / a0;
    B2 = b2 / a0;
    A1 = -2.0f * cosW / a0;
    A2 = (1.0f - alpha) / a0;
}

float SoftClip(float x) { return std::tanh(x); }
} // namespace tessel::synth
