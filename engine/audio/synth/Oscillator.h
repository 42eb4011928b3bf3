#pragma once
// Oscillators keeping their own phase, for frequencies that change sample by sample.
// Saw and square are band-limited (polyBLEP) so high notes do not alias harshly; the sine
// comes from a table (error below 1e-6), cheap enough for thousands of voices at start-up.
#include <cmath>
#include <cstdint>

namespace tessel::synth
{
enum class Waveform : std::uint8_t
{
    Sine,
    Triangle,
    Saw,
    Square
};

class Oscillator
{
public:
    explicit Oscillator(Waveform waveform = Waveform::Sine, float sampleRate = 44100.0f, double phase = 0.0);

    // The next sample in [-1, 1] at `frequency` Hz; `phaseOffset` (in cycles) shifts this
    // sample only, for phase modulation. Inline: start-up rendering calls it millions of times.
    float Next(float frequency, float phaseOffset = 0.0f)
    {
        const double increment = frequency * InverseRate;
        const double t = phaseOffset != 0.0f ? Wrap(Phase + phaseOffset) : Phase;
        float value = 0.0f;
        switch (Shape)
        {
        case Waveform::Sine:
            value = SineOfWrapped(t);
            break;
        case Waveform::Triangle:
            value = static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
            break;
        case Waveform::Saw:
            value = static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, std::fabs(increment));
            break;
        case Waveform::Square:
            value = (t < 0.5 ? 1.0f : -1.0f) + PolyBlep(t, std::fabs(increment)) - PolyBlep(Wrap(t + 0.5), std::fabs(increment));
            break;
        }
        Phase += increment;
        if (Phase >= 1.0 || Phase < 0.0)
        {
            Phase = Wrap(Phase);
        }
        return value;
    }
    // Adds `count` samples at a steady `frequency` to `left` and `right`, scaled by the
    // two gains: the same samples as `count` calls of Next, at a fraction of the cost.
    void AddBlock(float frequency, float leftGain, float rightGain, float* left, float* right, int count);
    double GetPhase() const { return Phase; }

    static double Wrap(double cycles) { return cycles - std::floor(cycles); }
    // sin(2π · cycles) for cycles in [0, 1), from the table.
    static float SineOfWrapped(double cycles);
    // The correction that rounds off a unit step at phase 0 spanning `dt` of a cycle.
    static float PolyBlep(double t, double dt)
    {
        if (t < dt)
        {
            const double x = t / dt;
            return static_cast<float>(x + x - x * x - 1.0);
        }
        if (t > 1.0 - dt)
        {
            const double x = (t - 1.0) / dt;
            return static_cast<float>(x * x + x + x + 1.0);
        }
        return 0.0f;
    }

private:
    Waveform Shape;
    double InverseRate;
    double Phase; // cycles, in [0, 1)
};

// sin(2π · cycles), for any value of cycles.
float SineOfCycles(double cycles);
} // namespace tessel::synth
