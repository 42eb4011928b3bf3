/*
 * Draws every value from one generator state, so results depend on the order and number of calls:
 * one extra draw changes what all later ones return.
 */
#include "engine/audio/synth/Noise.h"

namespace tessel::synth
{
Noise::Noise(std::uint32_t seed)
    // A zero state would stay zero forever.
    : State(seed != 0u ? seed : 0x9e3779b9u)
{
}

std::uint32_t Noise::NextU32()
{
    // xorshift32
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
}

float Noise::Uniform(float min, float max)
{
    // The top 24 bits fit a float exactly, so unit is at most 16777215/16777216 and stays below 1.
    const float unit = static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
    return min + (max - min) * unit;
}

float Noise::White() { return Uniform(-1.0f, 1.0f); }

int Noise::Range(int min, int max)
{
    if (max <= min)
    {
        return min;
    }
    // With min 3 and max 7, a draw of 10 gives 10 % 4 = 2 and returns 5.
    return min + static_cast<int>(NextU32() % static_cast<std::uint32_t>(max - min));
}

float Noise::Pink()
{
    // Paul Kellet's economy filter bank over white noise.
    const float white = White();
    float* b = PinkState;
    b[0] = 0.99886f * b[0] + white * 0.0555179f;
    b[1] = 0.99332f * b[1] + white * 0.0750759f;
    b[2] = 0.96900f * b[2] + white * 0.1538520f;
    b[3] = 0.86650f * b[3] + white * 0.3104856f;
    b[4] = 0.55000f * b[4] + white * 0.5329522f;
    b[5] = -0.7616f * b[5] - white * 0.0168980f;
    // b[6] is read before it is replaced below, so it contributes the previous call's white
    // sample.
    const float pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362f;
    b[6] = white * 0.115926f;
    return pink * 0.11f;
}
} // namespace tessel::synth
