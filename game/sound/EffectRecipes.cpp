// The game's sound effects. Each recipe sums a few synthesised layers sample by sample
// and normalises the result to a peak that leaves the mixer headroom for bursts.
#include "game/sound/SoundRecipes.h"

#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Filter.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/SampleBuffer.h"

#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

namespace tessel::game::sound
{
using namespace tessel::synth;

namespace
{
// Dividing by this turns a modulation index in radians into turns, the form in which Pop and
// Sparkle pass it to their carriers.
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// Renders `seconds` of mono sound, one sample per call of `sample(t)` with t in seconds.
template <class F>
SampleBuffer RenderMono(float seconds, int sampleRate, F&& sample)
{
    SampleBuffer buffer(sampleRate, 1, SampleBuffer::FramesFor(seconds, sampleRate));
    std::vector<float>& data = buffer.Samples();
    const float step = 1.0f / static_cast<float>(sampleRate);
    // Calls run strictly in order, one per sample. The recipes depend on it, since their
    // oscillators, filters, noise and counters carry state from one call to the next.
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        // Time comes from the index rather than from a running sum, so rounding does not build up:
        // at 48000 Hz, sample 24000 is t = 0.5.
        data[i] = sample(static_cast<float>(i) * step);
    }
    return buffer;
}

// Because the peak is set last, the gains inside a recipe only balance its layers against each
// other, and `peak` alone sets the level of the clip. Layers that sum to a peak of 1.3 with `peak`
// 0.5 are all scaled by about 0.385.
AudioClipPtr Finish(SampleBuffer buffer, float peak, const std::string& name)
{
    buffer.NormalizePeak(peak);
    return buffer.ToClip(name);
}

std::string Numbered(const char* stem, std::size_t index)
{
    // The printed number is index + 1, hence the test against 9: index 8 gives "_09" and index 9
    // gives "_10".
    return std::string(stem) + "_" + (index < 9 ? "0" : "") + std::to_string(index + 1);
}

// Two short sine partials carry the pitch, and a much shorter burst of high-passed noise gives the
// contact. The last value of `tone` equals the rendered 0.06 s, so change the two together.
AudioClipPtr Click(int rate, float pitch, std::uint32_t seed, const std::string& name)
{
    const auto sr = static_cast<float>(rate);
    Noise noise(seed);
    OnePole air;
    air.SetCutoff(2500.0f, sr);
    Oscillator body(Waveform::Sine, sr);
    Oscillator overtone(Waveform::Sine, sr);
    const PercEnvelope tone{0.0008f, 0.011f, 0.06f};
    const PercEnvelope tick{0.0002f, 0.0018f, 0.012f};
    return Finish(RenderMono(0.06f, rate,
                             [&](float t) {
                                 // The factor 2.71 is not a whole number, so the overtone is
                                 // inharmonic and the sound reads as a tap rather than a note:
                                 // 1450 Hz is paired with about 3930 Hz.
                                 const float pitched = 0.8f * body.Next(pitch) + 0.22f * overtone.Next(pitch * 2.71f);
                                 return tone.Level(t) * pitched + 0.45f * tick.Level(t) * air.HighPass(noise.White());
                             }),
                  0.42f, name);
}

// Noise through a band-pass filter that sweeps from `low` to `high`, with a quiet rising sine
// under its start.
AudioClipPtr Whoosh(int rate, float low, float high, float seconds, std::uint32_t seed, const std::string& name)
{
    const auto sr = static_cast<float>(rate);
    Noise noise(seed);
    Biquad band;
    Oscillator body(Waveform::Sine, sr);
    const float gate = seconds * 0.35f;
    // The release fills what the gate leaves, so the swell ends with the clip. For 0.42 s the
    // attack is 0.126 s, the gate 0.147 s and the release 0.273 s; the attack must stay shorter
    // than the gate for the swell to reach its full level.
    const AdsrEnvelope swell{seconds * 0.3f, 0.12f, 0.55f, seconds - gate};
    const PercEnvelope thump{0.004f, 0.05f, 0.2f};
    int counter = 0;
    return Finish(RenderMono(seconds, rate,
                             [&](float t) {
                                 const float progress = t / seconds;
                                 // The filter is retuned every 16 samples, about 0.33 ms at 48000
                                 // Hz, which spares two powers and a coefficient update on the
                                 // others. The counter starts at 0, so the band is set before its
                                 // first Process call.
                                 if (counter++ % 16 == 0)
                                 {
                                     // The sweep is geometric, so equal steps sound like equal
                                     // intervals, and the exponent 0.6 moves most of it to the
                                     // start. From 320 to 2300 Hz, halfway through the clip the
                                     // centre is already near 1176 Hz, where an even sweep would
                                     // be at 858 Hz.
                                     const float centre = low * std::pow(high / low, std::pow(progress, 0.6f));
                                     band.Set(Biquad::Type::BandPass, centre, 0.9f, sr);
                                 }
                                 const float air = band.Process(noise.Pink()) * swell.Level(t, gate);
                                 // The pitch climbs from 130 to 290 Hz over the whole clip, but
                                 // the thump envelope fades early, so mainly the lower part is
                                 // heard.
                                 const float sweep = body.Next(130.0f + 160.0f * progress) * thump.Level(t);
                                 return 2.2f * air + 0.3f * sweep;
                             }),
                  0.38f, name);
}

// A wooden knock; `hardness` in [0, 1] adds brightness, a ring and a sharper click.
AudioClipPtr Knock(int rate, float frequency, float hardness, std::uint32_t seed, const std::string& name)
{
    const auto sr = static_cast<float>(rate);
    Noise noise(seed);
    OnePole clickTone;
    // Harder knocks let more of the click's noise through: hardness 0.15 gives a 2250 Hz cutoff,
    // 0.85 gives 5750 Hz.
    clickTone.SetCutoff(1500.0f + 5000.0f * hardness, sr);
    Oscillator body(Waveform::Sine, sr);
    Oscillator ring(Waveform::Sine, sr);
    // Softer knocks ring on longer in the body: the middle value is 0.0705 at hardness 0.15 and
    // 0.0495 at 0.85. The click envelope below goes the other way.
    const PercEnvelope bodyEnv{0.001f, 0.045f + 0.03f * (1.0f - hardness), 0.25f};
    const PercEnvelope ringEnv{0.001f, 0.022f, 0.15f};
    const PercEnvelope clickEnv{0.0003f, 0.003f + 0.004f * hardness, 0.03f};
    // The peak passed to Finish grows with hardness, from 0.43 at 0.15 to 0.57 at 0.85.
    // Normalising to one fixed peak would make soft and hard knocks equally loud.
    return Finish(RenderMono(0.25f, rate,
                             [&](float t) {
                                 // The pitch starts at 1.6 times the frequency and settles with an
                                 // 8 ms time constant, which gives the strike its weight: a 175 Hz
                                 // knock starts at 280 Hz and is near 214 Hz after 8 ms.
                                 const float drop = 1.0f + 0.6f * std::exp(-t / 0.008f);
                                 float v = bodyEnv.Level(t) * body.Next(frequency * drop);
                                 // Scaled by hardness, so the ring vanishes at 0. The factor 2.31
                                 // keeps it out of tune with the body, like a solid object and not
                                 // a string.
                                 v += 0.35f * hardness * ringEnv.Level(t) * ring.Next(frequency * 2.31f);
                                 v += (0.25f + 0.5f * hardness) * clickEnv.Level(t) * clickTone.LowPass(noise.White());
                                 return v;
                             }),
                  0.4f + 0.2f * hardness, name);
}

// Four layers share one note: a gliding sine, a frequency-modulated bell that outlasts the others,
// a faint octave above and a click at the onset.
AudioClipPtr Pop(int rate, float frequency, std::uint32_t seed, const std::string& name)
{
    const auto sr = static_cast<float>(rate);
    Noise noise(seed);
    OnePole clickTone;
    clickTone.SetCutoff(3000.0f, sr);
    Oscillator bubble(Waveform::Sine, sr);
    Oscillator carrier(Waveform::Sine, sr);
    Oscillator modulator(Waveform::Sine, sr);
    Oscillator octave(Waveform::Sine, sr);
    const PercEnvelope bubbleEnv{0.002f, 0.05f, 0.2f};
    const PercEnvelope bellEnv{0.003f, 0.15f, 0.5f};
    const PercEnvelope octaveEnv{0.002f, 0.05f, 0.3f};
    const PercEnvelope clickEnv{0.0002f, 0.002f, 0.01f};
    return Finish(RenderMono(0.5f, rate,
                             [&](float t) {
                                 // The bubble glides up into the note, like a drop breaking the surface.
                                 const float glide = 0.55f + 0.45f * (1.0f - std::exp(-t / 0.018f));
                                 // For C5, about 523 Hz, the glide starts near 288 Hz and has
                                 // covered 63 percent of the rise after 18 ms.
                                 float v = 0.55f * bubbleEnv.Level(t) * bubble.Next(frequency * glide);
                                 // The index decays faster than the bell's own level, so the tone
                                 // starts bright and ends as an almost plain sine.
                                 const float index = 1.3f * std::exp(-t / 0.1f);
                                 // A modulator at exactly twice the carrier puts the sidebands on
                                 // odd harmonics of the note, so the bell stays in tune. The depth
                                 // starts at 1.3 / TwoPi, about 0.21 of a turn.
                                 const float mod = modulator.Next(frequency * 2.0f) * index / TwoPi;
                                 v += 0.45f * bellEnv.Level(t) * carrier.Next(frequency, mod);
                                 v += 0.12f * octaveEnv.Level(t) * octave.Next(frequency * 2.0f);
                                 v += 0.15f * clickEnv.Level(t) * clickTone.LowPass(noise.White());
                                 return v;
                             }),
                  0.5f, name);
}

// A fast rising arpeggio of five overlapping bells over a band of high noise.
AudioClipPtr Sparkle(int rate, float baseNote, std::uint32_t seed, const std::string& name)
{
    const auto sr = static_cast<float>(rate);
    constexpr int NoteCount = 5;
    // Semitones above the base note: a major triad, then its octave and the third above that. Base
    // 84 gives 84, 88, 91, 96 and 100.
    constexpr float Steps[NoteCount] = {0.0f, 4.0f, 7.0f, 12.0f, 16.0f};
    // The notes start at 0, 0.055, 0.11, 0.165 and 0.22 s. A longer spacing or more notes also
    // needs a longer render, or the last bell is cut off.
    constexpr float Spacing = 0.055f;
    Noise noise(seed);
    Biquad shimmerBand;
    shimmerBand.Set(Biquad::Type::BandPass, 7500.0f, 4.0f, sr);
    // The notes overlap, so each needs its own phase; the vector fills itself with separate copies
    // of one fresh oscillator.
    std::vector<Oscillator> carriers(NoteCount, Oscillator(Waveform::Sine, sr));
    std::vector<Oscillator> modulators(NoteCount, Oscillator(Waveform::Sine, sr));
    float frequencies[NoteCount];
    for (int i = 0; i < NoteCount; ++i)
    {
        frequencies[i] = NoteFrequency(baseNote + Steps[i]);
    }
    const PercEnvelope bell{0.003f, 0.16f, 0.55f};
    const AdsrEnvelope shimmer{0.12f, 0.2f, 0.7f, 0.45f};
    return Finish(RenderMono(0.95f, rate,
                             [&](float t) {
                                 float v = 0.0f;
                                 for (int i = 0; i < NoteCount; ++i)
                                 {
                                     const float local = t - Spacing * static_cast<float>(i);
                                     // A note that has not begun or is over is skipped without
                                     // advancing its oscillators, so each one starts from its
                                     // initial phase whatever its delay.
                                     if (local <= 0.0f || local >= bell.Length)
                                     {
                                         continue;
                                     }
                                     const float index = 0.9f * std::exp(-local / 0.07f);
                                     // The whole-number ratio of 3 keeps the sidebands on
                                     // harmonics of the note, with a brighter colour than the
                                     // ratio of 2 in Pop.
                                     const float mod = modulators[i].Next(frequencies[i] * 3.0f) * index / TwoPi;
                                     // Later notes are a little louder, from 0.5 for the first to
                                     // 0.82 for the fifth, so the run builds as it climbs.
                                     v += (0.5f + 0.08f * i) * bell.Level(local) * carriers[i].Next(frequencies[i], mod);
                                 }
                                 v += 0.25f * shimmer.Level(t, 0.3f) * shimmerBand.Process(noise.White());
                                 return v;
                             }),
                  0.45f, name);
}

// Filtered noise that darkens, a falling sub-bass sine and random crackle are summed and then
// saturated together.
AudioClipPtr Blast(int rate, float subStart, float seconds, std::uint32_t seed, const std::string& name)
{
    const auto sr = static_cast<float>(rate);
    Noise noise(seed);
    // The crackle draws from its own generator, so changing its odds does not shift the rumble's
    // noise sequence. The seed is derived from `seed`, so one number still fixes the whole clip;
    // unsigned arithmetic wraps harmlessly for large seeds.
    Noise crackleNoise(seed * 7919u + 13u);
    Biquad rumble;
    OnePole crackleTone;
    crackleTone.SetCutoff(900.0f, sr);
    Oscillator sub(Waveform::Sine, sr);
    const PercEnvelope noiseEnv{0.002f, 0.32f, seconds};
    const PercEnvelope subEnv{0.004f, 0.28f, seconds * 0.8f};
    // Holds the current debris impulse between samples; the lambda captures it by reference and
    // lets it decay.
    float crack = 0.0f;
    int counter = 0;
    return Finish(RenderMono(seconds, rate,
                             [&](float t) {
                                 // Retuned every 8 samples, and on the very first one, so the
                                 // filter is set before use. The cutoff falls from 5340 Hz towards
                                 // 140 Hz and is near 2053 Hz after 0.11 s.
                                 if (counter++ % 8 == 0)
                                 {
                                     rumble.Set(Biquad::Type::LowPass, 140.0f + 5200.0f * std::exp(-t / 0.11f), 0.7f, sr);
                                 }
                                 float v = 0.9f * noiseEnv.Level(t) * rumble.Process(noise.White());
                                 // The sine falls from 28 + subStart towards 28 Hz: with subStart
                                 // 70 it starts at 98 Hz and is near 54 Hz after 0.22 s.
                                 v += 0.9f * subEnv.Level(t) * sub.Next(28.0f + subStart * std::exp(-t / 0.22f));
                                 // Debris: sparse decaying impulses during the first half second.
                                 if (t < 0.6f && crackleNoise.Chance(0.0022f * (1.0f - t / 0.6f)))
                                 {
                                     // A new impulse replaces the old one instead of adding to it,
                                     // and its sign is random, so the crackle has no bias to one
                                     // side. The odds are per sample: at 48000 Hz about 106 a
                                     // second at first, half that at 0.3 s, none from 0.6 s on.
                                     // Another sample rate changes the density.
                                     crack = crackleNoise.Uniform(0.4f, 1.0f) * (crackleNoise.Chance(0.5f) ? 1.0f : -1.0f);
                                 }
                                 // The decay is also per sample, halving the impulse in about 11
                                 // samples. It must run outside the test above, or the value would
                                 // hold between impulses.
                                 crack *= 0.94f;
                                 v += 0.35f * crackleTone.HighPass(crack);
                                 // Saturation thickens the loud start, where the layers pile up.
                                 // It comes before Finish, so the final peak is still exact.
                                 return SoftClip(1.6f * v);
                             }),
                  0.72f, name);
}
} // namespace

AudioClipList MakeClickClips(int sampleRate)
{
    const float pitches[] = {1450.0f, 1600.0f};
    // Ties the table to the count declared for callers, so adding or dropping an entry alone fails
    // to compile. The other Make functions do the same.
    static_assert(std::extent_v<decltype(pitches)> == ClickClipCount);
    AudioClipList clips;
    for (std::size_t i = 0; i < std::size(pitches); ++i)
    {
        // The seed changes with the index, so variants differ in their noise as well as in pitch.
        // Each family starts from its own base (11, 101, 201, 301, 401, 501), far enough apart
        // that no two clips share a seed.
        clips.push_back(Click(sampleRate, pitches[i], 11u + static_cast<std::uint32_t>(i), Numbered("UIClick", i)));
    }
    return clips;
}

AudioClipList MakeLaunchClips(int sampleRate)
{
    struct Shape
    {
        float Low, High, Seconds;
    };
    // Each variant shifts range and length together: the lowest sweep is the longest at 0.46 s,
    // the highest the shortest at 0.38 s.
    const Shape shapes[] = {{320.0f, 2300.0f, 0.42f}, {280.0f, 2000.0f, 0.46f}, {360.0f, 2600.0f, 0.38f}};
    static_assert(std::extent_v<decltype(shapes)> == LaunchClipCount);
    AudioClipList clips;
    for (std::size_t i = 0; i < std::size(shapes); ++i)
    {
        clips.push_back(Whoosh(sampleRate, shapes[i].Low, shapes[i].High, shapes[i].Seconds,
                               101u + static_cast<std::uint32_t>(i), Numbered("Launch", i)));
    }
    return clips;
}

AudioClipList MakeHitClips(int sampleRate)
{
    struct Shape
    {
        float Frequency, Hardness;
    };
    // Ordered by hardness, not by frequency: two soft knocks, then two hard ones. Reordering the
    // rows changes which sound each SimpleHit number names.
    const Shape shapes[] = {{175.0f, 0.15f}, {205.0f, 0.3f}, {160.0f, 0.65f}, {190.0f, 0.85f}};
    static_assert(std::extent_v<decltype(shapes)> == HitClipCount);
    AudioClipList clips;
    for (std::size_t i = 0; i < std::size(shapes); ++i)
    {
        clips.push_back(Knock(sampleRate, shapes[i].Frequency, shapes[i].Hardness, 201u + static_cast<std::uint32_t>(i),
                              Numbered("SimpleHit", i)));
    }
    return clips;
}

AudioClipList MakeMergeClips(int sampleRate)
{
    // C major pentatonic from C5 up: C D E G A C D E.
    const float notes[] = {72.0f, 74.0f, 76.0f, 79.0f, 81.0f, 84.0f, 86.0f, 88.0f};
    static_assert(std::extent_v<decltype(notes)> == MergeClipCount);
    AudioClipList clips;
    for (std::size_t i = 0; i < std::size(notes); ++i)
    {
        // The pitch rises with the number, from SuccHit_01 at C5 to SuccHit_08 at E6.
        clips.push_back(Pop(sampleRate, NoteFrequency(notes[i]), 301u + static_cast<std::uint32_t>(i), Numbered("SuccHit", i)));
    }
    return clips;
}

AudioClipList MakeDoublerClips(int sampleRate)
{
    // Base notes a whole tone apart, C6 and D6; Sparkle builds the same chord on each.
    const float bases[] = {84.0f, 86.0f};
    static_assert(std::extent_v<decltype(bases)> == DoublerClipCount);
    AudioClipList clips;
    for (std::size_t i = 0; i < std::size(bases); ++i)
    {
        clips.push_back(Sparkle(sampleRate, bases[i], 401u + static_cast<std::uint32_t>(i), Numbered("Doubler", i)));
    }
    return clips;
}

AudioClipList MakeBombClips(int sampleRate)
{
    struct Shape
    {
        float Frequency, Seconds;
    };
    // Frequency is the part of the sub-bass that falls away above 28 Hz, so the clips start at 98
    // and 86 Hz. The deeper one also lasts longer.
    const Shape shapes[] = {{70.0f, 1.5f}, {58.0f, 1.7f}};
    static_assert(std::extent_v<decltype(shapes)> == BombClipCount);
    AudioClipList clips;
    for (std::size_t i = 0; i < std::size(shapes); ++i)
    {
        clips.push_back(Blast(sampleRate, shapes[i].Frequency, shapes[i].Seconds, 501u + static_cast<std::uint32_t>(i),
                              Numbered("Bomb", i)));
    }
    return clips;
}
} // namespace tessel::game::sound
