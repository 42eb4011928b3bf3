/*
 * Turns a 64-bit seed into a repeatable stream of numbers. Seed fills the four state words,
 * NextU32 advances them, and the ranges and floats are derived from NextU32, so an extra draw
 * anywhere shifts the results after it.
 */
#include "engine/core/Random.h"

namespace tessel
{
namespace
{
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void Random::Seed(std::uint64_t seed)
{
    std::uint64_t a = SplitMix(seed);
    std::uint64_t b = SplitMix(seed);
    State[0] = static_cast<std::uint32_t>(a);
    State[1] = static_cast<std::uint32_t>(a >> 32);
    State[2] = static_cast<std::uint32_t>(b);
    State[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextU32()
{
    const std::uint32_t result = Rotl(State[1] * 5, 7) * 9;
    // Saved before State[1] changes below; the order of these updates is part of the sequence.
    const std::uint32_t t = State[1] << 9;
    State[2] ^= State[0];
    State[3] ^= State[1];
    State[1] ^= State[2];
    State[0] ^= State[3];
    State[2] ^= t;
    State[3] = Rotl(State[3], 11);
    return result;
}

int Random::Range(int min, int max)
{
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (max <= min)
    {
        return min;
    }
    // Lemire's multiply-shift with rejection: unbiased for every span.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span)
    {
        // This equals 2^32 mod span: for span 6 it is 4, so a low of 0 to 3 is redrawn. The modulo
        // is only paid for when low < span.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold)
        {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::Value()
{
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 are reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& Random::Global()
{
    static Random source;
    return source;
}
} // namespace tessel
