#pragma once
// The engine's one seedable random source (xoshiro128**). Results depend only on the
// seed and the sequence of calls, on every platform and compiler.
#include <cstdint>

namespace tessel
{
class Random
{
public:
    explicit Random(std::uint64_t seed = 0x7e55e1ull) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max], both ends included; the order of min and max does not matter.
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value();

    // The source shared by the whole program.
    static Random& Global();

private:
    std::uint32_t State[4] = {};
};
} // namespace tessel
