// The background music: slow chord pads, a soft bass and a sparse bell melody wandering
// over a pentatonic scale, in a small room. Everything is written into the loop with
// wrap-around (a note ringing past the end goes on at the start) and the room runs over
// the end of the loop before the loop itself, so the end flows into the start without a seam.
#include "game/sound/SoundRecipes.h"

#include "game/sound/BackgroundWork.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Filter.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/Reverb.h"
#include "engine/audio/synth/SampleBuffer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tessel::game::sound
{
using namespace tessel::synth;

namespace
{
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

struct MusicRecipe
{
    std::string Name;
    float Bpm = 60.0f;
    int BeatsPerChord = 8;
    std::vector<std::vector<int>> Chords; // MIDI notes; the first is the bass root + 12
    std::vector<int> Scale;              // melody notes, low to high
    Waveform PadWave = Waveform::Saw;
    float PadCutoff = 900.0f;
    float BellRatio = 2.0f;
    float BellIndex = 1.0f;
    float NotesPerBeat = 0.5f; // melody notes per beat, on average, outside the breaths
    float RoomSize = 0.8f;
    std::uint32_t Seed = 1u;
};

// Envelopes and sweeps change slowly: they are worked out once per block of this many
// samples and followed linearly in between.
constexpr int ControlBlock = 32;

// The pads and the bass are dark (low-passed near 1 kHz, or low sines): they are made at
// half the track's rate (a quarter of the device's), which takes most of the work away,
// and interpolated up.
constexpr int LayerRateDivider = 2;

// A divider of the rate that `sampleRate` allows for the dark layers (1 when none does).
int LayerDivider(int sampleRate)
{
    return sampleRate % LayerRateDivider == 0 ? LayerRateDivider : 1;
}

// The dry loop, mixed at the track's rate with wrap-around (a note ringing past the end
// goes on at the start) in 16-bit steps of MixStep: twice full scale of headroom for the
// overlapping layers (the loudest dry frame of either track is about 0.7), and steps that,
// once the track's level is set, are at most one 16-bit step of the track. The finished
// track is then written over the mix frame by frame as it is read, so the loop is held
// once, in 16 bits, and never in floats.
class LoopMix
{
public:
    static constexpr float MixStep = 2.0f / 32767.0f;

    LoopMix(int sampleRate, int frames)
        : SampleRate(sampleRate), FrameCount(frames), Storage(2 * static_cast<std::size_t>(frames), 0)
    {
        assert(frames > 0);
    }

    int GetSampleRate() const { return SampleRate; }
    int GetFrameCount() const { return FrameCount; }
    float Get(int frame, int channel) const { return static_cast<float>(Storage[Index(frame, channel)]) * MixStep; }
    void AddStereo(int frame, float left, float right)
    {
        if (frame < 0 || frame >= FrameCount)
        {
            frame %= FrameCount;
            frame += frame < 0 ? FrameCount : 0;
        }
        Add(frame, 0, left);
        Add(frame, 1, right);
    }
    // The storage, for the track to be written over the mix: sample 2 * frame + channel.
    std::vector<std::int16_t>& GetStorage() { return Storage; }

private:
    static std::size_t Index(int frame, int channel)
    {
        return 2 * static_cast<std::size_t>(frame) + static_cast<std::size_t>(channel);
    }
    void Add(int frame, int channel, float value)
    {
        std::int16_t& sample = Storage[Index(frame, channel)];
        const float sum = static_cast<float>(sample) + value * (1.0f / MixStep);
        sample = static_cast<std::int16_t>(std::clamp(std::lround(sum), -32767L, 32767L));
    }

    int SampleRate;
    int FrameCount;
    std::vector<std::int16_t> Storage;
};

// Adds `layer`, made at 1/`factor` of the mix's rate, to the looping mix `out` from frame
// `start` of the loop counted at `fold` times the mix's rate, interpolating linearly
// between the layer's frames and from its last toward silence. A start that falls between
// two frames of the mix is kept: the layer is read where the mix's frames fall on it.
void MixLayer(LoopMix& out, const SampleBuffer& layer, int start, int fold, int factor)
{
    assert(start >= 0 && fold > 0 && factor > 0);
    const int span = fold * factor; // frames at the fine rate per layer frame
    const int layerFrames = layer.GetFrameCount();
    const bool bStereo = layer.GetChannels() == 2;
    for (int frame = (start + fold - 1) / fold; frame * fold - start < layerFrames * span; ++frame)
    {
        const int fine = frame * fold - start;
        const int i = fine / span;
        const float frac = static_cast<float>(fine - i * span) / static_cast<float>(span);
        const bool bLast = i + 1 == layerFrames;
        const float left0 = layer.Get(i, 0);
        const float right0 = bStereo ? layer.Get(i, 1) : left0;
        const float left1 = bLast ? 0.0f : layer.Get(i + 1, 0);
        const float right1 = bLast ? 0.0f : (bStereo ? layer.Get(i + 1, 1) : left1);
        out.AddStereo(frame, left0 + (left1 - left0) * frac, right0 + (right1 - right0) * frac);
    }
}

void AddPads(LoopMix& out, int fold, const MusicRecipe& recipe, float beat)
{
    const int divider = LayerDivider(out.GetSampleRate());
    const int padRate = out.GetSampleRate() / divider;
    const auto sr = static_cast<float>(padRate);
    const float gate = beat * static_cast<float>(recipe.BeatsPerChord);
    const AdsrEnvelope pad{1.8f, 3.0f, 0.75f, 3.0f};
    const int frames = SampleBuffer::FramesFor(pad.Length(gate), padRate);
    const float blockSeconds = ControlBlock / sr;
    for (std::size_t c = 0; c < recipe.Chords.size(); ++c)
    {
        const std::vector<int>& chord = recipe.Chords[c];
        std::vector<Oscillator> voices;
        std::vector<float> frequencies;
        std::vector<float> leftGain;
        std::vector<float> rightGain;
        for (std::size_t n = 0; n < chord.size(); ++n)
        {
            const float f = NoteFrequency(static_cast<float>(chord[n]));
            const float pan = chord.size() > 1 ? -0.6f + 1.2f * static_cast<float>(n) / static_cast<float>(chord.size() - 1) : 0.0f;
            float left = 0.0f;
            float right = 0.0f;
            PanGains(pan, left, right);
            // Two voices a few cents apart per note: a slow, gentle beating.
            for (float detune : {-0.004f, 0.004f})
            {
                voices.emplace_back(recipe.PadWave, sr, 0.37 * static_cast<double>(voices.size()));
                frequencies.push_back(f * (1.0f + detune));
                leftGain.push_back(left);
                rightGain.push_back(right);
            }
        }
        SampleBuffer layer(padRate, 2, frames);
        std::vector<float>& data = layer.Samples();
        Biquad filterLeft;
        Biquad filterRight;
        const float voiceGain = 0.5f / static_cast<float>(chord.size());
        for (int blockStart = 0; blockStart < frames; blockStart += ControlBlock)
        {
            const int count = std::min(ControlBlock, frames - blockStart);
            const float t = static_cast<float>(blockStart) / sr;
            // The filter opens and closes once over the chord: the pad breathes.
            const float cutoff = recipe.PadCutoff * (0.75f + 0.35f * std::sin(std::numbers::pi_v<float> * t / pad.Length(gate)));
            filterLeft.Set(Biquad::Type::LowPass, cutoff, 0.6f, sr);
            filterRight.Set(Biquad::Type::LowPass, cutoff, 0.6f, sr);
            float left[ControlBlock] = {};
            float right[ControlBlock] = {};
            for (std::size_t v = 0; v < voices.size(); ++v)
            {
                voices[v].AddBlock(frequencies[v], leftGain[v], rightGain[v], left, right, count);
            }
            float level = pad.Level(t, gate) * voiceGain;
            const float levelStep = (pad.Level(t + blockSeconds, gate) * voiceGain - level) / ControlBlock;
            for (int k = 0; k < count; ++k)
            {
                const auto i = static_cast<std::size_t>(blockStart + k);
                data[2 * i] = filterLeft.Process(left[k]) * level;
                data[2 * i + 1] = filterRight.Process(right[k]) * level;
                level += levelStep;
            }
        }
        const int start = SampleBuffer::FramesFor(gate * static_cast<float>(c), out.GetSampleRate() * fold);
        MixLayer(out, layer, start, fold, divider);
    }
}

void AddBass(LoopMix& out, int fold, const MusicRecipe& recipe, float beat)
{
    const int divider = LayerDivider(out.GetSampleRate());
    const int bassRate = out.GetSampleRate() / divider;
    const auto sr = static_cast<float>(bassRate);
    const float gate = beat * static_cast<float>(recipe.BeatsPerChord);
    const AdsrEnvelope bass{0.5f, 2.5f, 0.55f, 1.6f};
    const int frames = SampleBuffer::FramesFor(bass.Length(gate), bassRate);
    for (std::size_t c = 0; c < recipe.Chords.size(); ++c)
    {
        const float f = NoteFrequency(static_cast<float>(recipe.Chords[c][0] - 12));
        SampleBuffer layer(bassRate, 1, frames);
        std::vector<float>& data = layer.Samples();
        Oscillator fundamental(Waveform::Sine, sr);
        Oscillator second(Waveform::Sine, sr);
        for (int i = 0; i < frames; ++i)
        {
            const float t = static_cast<float>(i) / sr;
            const float v = fundamental.Next(f) + 0.18f * second.Next(2.0f * f);
            data[static_cast<std::size_t>(i)] = 0.16f * bass.Level(t, gate) * v;
        }
        const int start = SampleBuffer::FramesFor(gate * static_cast<float>(c), out.GetSampleRate() * fold);
        MixLayer(out, layer, start, fold, divider);
    }
}

void AddBell(LoopMix& out, const MusicRecipe& recipe, int start, float frequency, float velocity, float pan)
{
    const auto sr = static_cast<float>(out.GetSampleRate());
    const PercEnvelope bell{0.004f, 0.75f, 2.4f};
    const int frames = SampleBuffer::FramesFor(bell.Length, out.GetSampleRate());
    const float blockSeconds = ControlBlock / sr;
    Oscillator carrier(Waveform::Sine, sr);
    Oscillator modulator(Waveform::Sine, sr);
    float left = 0.0f;
    float right = 0.0f;
    PanGains(pan, left, right);
    // The attack is shorter than a control block: it is followed sample by sample.
    const int attackFrames = SampleBuffer::FramesFor(bell.Attack, out.GetSampleRate());
    float level = 0.0f;
    float levelStep = 0.0f;
    float index = recipe.BellIndex;
    const float indexDecay = std::exp(-1.0f / (0.35f * sr));
    for (int i = 0; i < frames; ++i)
    {
        const float t = static_cast<float>(i) / sr;
        if (i < attackFrames)
        {
            level = velocity * bell.Level(t);
        }
        else if ((i - attackFrames) % ControlBlock == 0)
        {
            level = velocity * bell.Level(t);
            levelStep = (velocity * bell.Level(t + blockSeconds) - level) / ControlBlock;
        }
        const float mod = modulator.Next(frequency * recipe.BellRatio) * index * (1.0f / TwoPi);
        const float v = level * carrier.Next(frequency, mod);
        out.AddStereo(start + i, v * left, v * right);
        if (i >= attackFrames)
        {
            level += levelStep;
        }
        index *= indexDecay;
    }
}

void AddMelody(LoopMix& out, const MusicRecipe& recipe, float beat)
{
    // FM bells with soft indexes have nothing loud near the top of the band: they are
    // made at the track's rate, half the device's, straight into the loop.
    Noise chooser(recipe.Seed);
    const int totalBeats = recipe.BeatsPerChord * static_cast<int>(recipe.Chords.size());
    const int steps = totalBeats * 2; // eighth notes
    int degree = static_cast<int>(recipe.Scale.size()) / 2;
    for (int step = 0; step < steps; ++step)
    {
        const bool bOnBeat = step % 2 == 0;
        // Denser on the beat, and a breath at the end of every chord.
        const int stepInChord = step % (recipe.BeatsPerChord * 2);
        const bool bBreath = stepInChord >= recipe.BeatsPerChord * 2 - 3;
        const float chance = bBreath ? 0.0f : recipe.NotesPerBeat * (bOnBeat ? 0.7f : 0.3f);
        if (!chooser.Chance(chance))
        {
            continue;
        }
        // A gentle walk: mostly steps, sometimes a leap, never out of the scale.
        const int moves[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3};
        degree += moves[chooser.Range(0, static_cast<int>(std::size(moves)))];
        degree = std::clamp(degree, 0, static_cast<int>(recipe.Scale.size()) - 1);
        const float frequency = NoteFrequency(static_cast<float>(recipe.Scale[static_cast<std::size_t>(degree)]));
        const float velocity = chooser.Uniform(0.10f, 0.17f) * (bOnBeat ? 1.0f : 0.8f);
        const float pan = chooser.Uniform(-0.45f, 0.45f);
        const int start = SampleBuffer::FramesFor(beat * 0.5f * static_cast<float>(step), out.GetSampleRate());
        AddBell(out, recipe, start, frequency, velocity, pan);
    }
}

AudioClipPtr RenderTrack(const MusicRecipe& recipe, int sampleRate)
{
    const float beat = 60.0f / recipe.Bpm;
    const float length = beat * static_cast<float>(recipe.BeatsPerChord) * static_cast<float>(recipe.Chords.size());
    // A whole number of track frames (below): at most a few samples off the beat grid.
    int frames = SampleBuffer::FramesFor(length, sampleRate);
    frames += frames % 2;
    // Nothing in the music is made above half the device's rate (the bells and the room run
    // there, the pads and the bass lower still), so the track is made and kept at that rate
    // and the mixer interpolates it up as it plays: half the memory of a full-rate track.
    // Note starts keep the device rate's grid (`fold`).
    const int fold = sampleRate % 2 == 0 ? 2 : 1;
    const int trackRate = sampleRate / fold;
    const int trackFrames = frames / fold;
    LoopMix dry(trackRate, trackFrames);
    AddPads(dry, fold, recipe, beat);
    AddBass(dry, fold, recipe, beat);
    AddMelody(dry, recipe, beat);

    // Runs `room` over track frames [from, trackFrames), calling `frameOut(frame, left,
    // right)` with the dry loop plus the room's output for each, after the frame has been read.
    const auto runRoom = [&](Reverb& room, int from, const auto& frameOut)
    {
        for (int frame = from; frame < trackFrames; ++frame)
        {
            const float left = dry.Get(frame, 0);
            const float right = dry.Get(frame, 1);
            float roomLeft = 0.0f;
            float roomRight = 0.0f;
            room.Process(left, right, roomLeft, roomRight);
            frameOut(frame, left + 0.9f * roomLeft, right + 0.9f * roomRight);
        }
    };
    const auto ignore = [](int, float, float) {};

    // The room first runs over the end of the loop, then over all of it: its state at the
    // start is then what a looping playback carries over the loop point (the echoes die
    // away well within the warm-up).
    const auto rate = static_cast<float>(trackRate);
    Reverb room(rate, recipe.RoomSize, 0.5f);
    runRoom(room, trackFrames - std::min(trackFrames, SampleBuffer::FramesFor(5.0f, trackRate)), ignore);

    // Dry plus room, through a rumble filter that also runs over the loop point first: over
    // the last second of the loop, from a copy of the room.
    OnePole rumbleLeft;
    OnePole rumbleRight;
    rumbleLeft.SetCutoff(35.0f, rate);
    rumbleRight.SetCutoff(35.0f, rate);
    const int rumbleFrom = trackFrames - std::min(trackFrames, SampleBuffer::FramesFor(1.0f, trackRate));
    {
        Reverb ahead = room;
        runRoom(ahead, 0,
                [&](int frame, float left, float right)
                {
                    if (frame >= rumbleFrom)
                    {
                        rumbleLeft.HighPass(left);
                        rumbleRight.HighPass(right);
                    }
                });
    }

    // The loop twice from the same states: once for its peak, once to write it out at the
    // level that puts the peak well under the effects (background music, played for hours).
    float peak = 0.0f;
    {
        Reverb peakRoom = room;
        OnePole peakLeft = rumbleLeft;
        OnePole peakRight = rumbleRight;
        runRoom(peakRoom, 0,
                [&](int, float left, float right)
                {
                    peak = std::max(peak, std::fabs(peakLeft.HighPass(left)));
                    peak = std::max(peak, std::fabs(peakRight.HighPass(right)));
                });
    }
    const float gain = peak > 0.0f ? 0.3f / peak : 1.0f;
    std::vector<std::int16_t>& samples = dry.GetStorage();
    runRoom(room, 0,
            [&](int frame, float left, float right)
            {
                const auto at = 2 * static_cast<std::size_t>(frame);
                samples[at] = AudioClip::ToSample(rumbleLeft.HighPass(left) * gain);
                samples[at + 1] = AudioClip::ToSample(rumbleRight.HighPass(right) * gain);
            });
    return std::make_shared<const AudioClip>(recipe.Name, trackRate, 2, std::move(samples));
}

MusicRecipe MusicRecipeAt(int index)
{
    MusicRecipe first;
    first.Name = "Music_Drift";
    first.Bpm = 60.0f;
    first.BeatsPerChord = 8;
    // Dmaj7, Bm7, Gmaj7, A: 32 s.
    first.Chords = {{50, 54, 57, 61}, {47, 54, 57, 62}, {43, 50, 54, 59}, {45, 52, 57, 61}};
    first.Scale = {62, 64, 66, 69, 71, 74, 76, 78, 81}; // D major pentatonic
    first.PadWave = Waveform::Saw;
    first.PadCutoff = 850.0f;
    first.BellRatio = 2.0f;
    first.BellIndex = 1.1f;
    first.NotesPerBeat = 0.6f;
    first.RoomSize = 0.8f;
    first.Seed = 2024u;

    MusicRecipe second;
    second.Name = "Music_Tide";
    second.Bpm = 70.0f;
    second.BeatsPerChord = 6;
    // Fmaj7, Am7, Dm7, Bb, Gm7, Csus4, two bars of three each: about 30.9 s.
    second.Chords = {{53, 57, 60, 64}, {45, 52, 55, 60}, {50, 53, 57, 60},
                     {46, 50, 53, 58}, {43, 50, 53, 58}, {48, 53, 55, 60}};
    second.Scale = {65, 67, 69, 72, 74, 77, 79, 81}; // F major pentatonic
    second.PadWave = Waveform::Triangle;
    second.PadCutoff = 1200.0f;
    second.BellRatio = 3.5f;
    second.BellIndex = 0.7f;
    second.NotesPerBeat = 0.45f;
    second.RoomSize = 0.85f;
    second.Seed = 7u;

    return index == 0 ? first : second;
}
} // namespace

AudioClipPtr MakeMusicTrack(int sampleRate, int index)
{
    assert(index >= 0 && index < MusicTrackCount);
    return RenderTrack(MusicRecipeAt(index), sampleRate);
}

AudioClipList MakeMusicTracks(int sampleRate)
{
    // Each track is a few hundred milliseconds of work in a debug build: one thread each.
    std::future<AudioClipPtr> firstTrack = RunInBackground([sampleRate] { return MakeMusicTrack(sampleRate, 0); });
    AudioClipPtr secondTrack = MakeMusicTrack(sampleRate, 1);
    return {firstTrack.get(), std::move(secondTrack)};
}
} // namespace tessel::game::sound
