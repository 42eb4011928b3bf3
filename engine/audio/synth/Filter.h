#pragma once
// Filters for synthesis (the per-sample steps are inline: start-up rendering runs them
// millions of times). Cutoffs are in Hz and clamped below the Nyquist frequency;
// both may be retuned between samples (sweeps) without resetting their state.
namespace tessel::synth
{
// A gentle 6 dB-per-octave low-pass; HighPass gives the complement of the same filter.
class OnePole
{
public:
    void SetCutoff(float cutoff, float sampleRate);
    float LowPass(float x)
    {
        State += Coefficient * (x - State);
        return State;
    }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float Coefficient = 1.0f;
    float State = 0.0f;
};

// A second-order section (the usual cookbook designs), transposed direct form II.
class Biquad
{
public:
    enum class Type
    {
        LowPass,
        HighPass,
        BandPass // unit gain at the centre frequency
    };

    void Set(Type type, float frequency, float q, float sampleRate);
    float Process(float x)
    {
        const float y = B0 * x + Z1;
        Z1 = B1 * x - A1 * y + Z2;
        Z2 = B2 * x - A2 * y;
        return y;
    }
    void Reset() { Z1 = Z2 = 0.0f; }

private:
    float B0 = 1.0f, B1 = 0.0f, B2 = 0.0f, A1 = 0.0f, A2 = 0.0f;
    float Z1 = 0.0f, Z2 = 0.0f;
};

// Soft saturation: about x for small values, never past ±1.
float SoftClip(float x);
} // namespace tessel::synth
