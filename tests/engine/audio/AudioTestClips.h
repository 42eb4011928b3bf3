#pragma once
// Small clips made in the tests: steady tones and constant levels, easy to recognise in
// a mix.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tessel::test
{
// A mono sine of `seconds` at `amplitude` (of full scale).
inline AudioClipPtr ToneClip(std::string name, float seconds, float frequency = 440.0f, float amplitude = 0.5f,
                             int sampleRate = 44100)
{
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate));
    }
    return AudioClip::FromFloat(std::move(name), sampleRate, 1, samples);
}

// A mono clip holding `level` in every sample.
inline AudioClipPtr ConstantClip(std::string name, int frames, float level, int sampleRate = 44100)
{
    std::vector<float> samples(static_cast<std::size_t>(frames), level);
    return AudioClip::FromFloat(std::move(name), sampleRate, 1, samples);
}

inline float PeakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float v : samples)
    {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

// The largest change between two successive frames of one channel (interleaved stereo).
inline float LargestStep(const std::vector<float>& stereo)
{
    float step = 0.0f;
    for (std::size_t i = 2; i < stereo.size(); ++i)
    {
        step = std::max(step, std::fabs(stereo[i] - stereo[i - 2]));
    }
    return step;
}
} // namespace tessel::test
