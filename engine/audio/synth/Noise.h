#pragma once
// Deterministic noise and choices for synthesis, independent of the game's random
// source: the same seed gives the same sound on every run and platform.
#include <cstdint>

namespace tessel::synth
{
class Noise
{
public:
    explicit Noise(std::uint32_t seed = 1u);

    // Uniform in [-1, 1].
    float White();
    // Pink (−3 dB per octave), roughly in [-1, 1].
    float Pink();
    // Uniform in [min, max).
    float Uniform(float min, float max);
    // Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    bool Chance(float probability) { return Uniform(0.0f, 1.0f) < probability; }

private:
    std::uint32_t NextU32();

    std::uint32_t State;
    float PinkState[7] = {};
};
} // namespace tessel::synth
