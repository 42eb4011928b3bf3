#pragma once
// Amplitude envelopes for synthesised sounds; times in seconds, levels in [0, 1]. Both
// shapes end at exactly 0 so that a render cut at their length ends silent.
namespace tessel::synth
{
// A struck sound: rises over Attack, then falls exponentially with time constant Decay,
// and fades linearly to 0 over the last tenth of Length.
struct PercEnvelope
{
    float Attack = 0.002f;
    float Decay = 0.1f;
    float Length = 0.5f;

    float Level(float t) const;
};

// A held note: rises over Attack (a smooth S-curve), falls toward Sustain with time
// constant Decay while held for Gate seconds, then releases to 0 over Release.
struct AdsrEnvelope
{
    float Attack = 0.01f;
    float Decay = 0.1f;
    float Sustain = 1.0f;
    float Release = 0.1f;

    float Level(float t, float gate) const;
    float Length(float gate) const { return gate + Release; }
};

// 0 at 0, 1 at 1, flat at both ends.
float SmoothStep(float x);
} // namespace tessel::synth
