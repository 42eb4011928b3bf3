/*
 * Produces waveform samples from a phase counted in cycles: sines by interpolating in a shared
 * table, the other shapes by formula. AddBlock advances the same Phase as Next, so the two can be
 * mixed on one oscillator without a jump.
 */
#include "engine/audio/synth/Oscillator.h"

#include <array>
#include <numbers>

namespace tessel::synth
{
namespace
{
constexpr int SineTableSize = 4096;

struct SineTable
{
    // The extra entry repeats the start of the cycle, so interpolating from index 4095 can read
    // its right-hand neighbour without a wrap.
    std::array<float, SineTableSize + 1> Values{};
    SineTable()
    {
        for (int i = 0; i <= SineTableSize; ++i)
        {
            Values[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / SineTableSize));
        }
    }
};
const SineTable Table;
} // namespace

float Oscillator::SineOfWrapped(double cycles)
{
    // A quarter cycle gives position 1024 with no fraction, the table's peak of 1.
    const double position = cycles * SineTableSize;
    const int whole = static_cast<int>(position);
    const auto frac = static_cast<float>(position - whole);
    // Rounding can bring a wrapped phase to exactly 1: the table repeats.
    const int index = whole & (SineTableSize - 1);
    const float a = Table.Values[static_cast<std::size_t>(index)];
    return a + (Table.Values[static_cast<std::size_t>(index) + 1] - a) * frac;
}

float SineOfCycles(double cycles) { return Oscillator::SineOfWrapped(Oscillator::Wrap(cycles)); }

Oscillator::Oscillator(Waveform waveform, float sampleRate, double phase)
    : Shape(waveform), InverseRate(1.0 / sampleRate), Phase(Wrap(phase))
{
}
void Oscillator::AddBlock(float frequency, float leftGain, float rightGain, float* left, float* right, int count)
{
    const double increment = frequency * InverseRate;
    // The correction width must be positive even when a negative frequency runs the phase
    // backwards.
    const double dt = std::fabs(increment);
    // One loop per shape: the shape test stays out of the per-sample work.
    auto run = [&](auto&& shape) {
        for (int i = 0; i < count; ++i)
        {
            const float value = shape(Phase);
            left[i] += value * leftGain;
            right[i] += value * rightGain;
            Phase += increment;
            // Testing first spares most samples the floor call when the increment is small.
            if (Phase >= 1.0 || Phase < 0.0)
            {
                Phase = Wrap(Phase);
            }
        }
    };
    switch (Shape)
    {
    case Waveform::Sine:
        run([](double t) { return SineOfWrapped(t); });
        break;
    case Waveform::Triangle:
        run([](double t) { return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t); });
        break;
    case Waveform::Saw:
        // The saw drops at phase 0, so the correction for a rising step is subtracted: at t = 0 it
        // gives -1 - (-1) = 0, the middle of the jump.
        run([dt](double t) { return static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, dt); });
        break;
    case Waveform::Square:
        // The square rises at phase 0 and falls at 0.5. Shifting t by half a cycle brings the
        // falling edge to phase 0, where PolyBlep expects its step.
        run([dt](double t) { return (t < 0.5 ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(Wrap(t + 0.5), dt); });
        break;
    }
}
} // namespace tessel::synth
