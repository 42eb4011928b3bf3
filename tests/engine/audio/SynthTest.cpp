/*
 * Feeds the synth building blocks known input and checks levels, frequencies and decay against
 * values worked out by hand. Two helpers turn a run of samples into one number, a frequency or an
 * RMS level, that can be compared within a tolerance. Oscillators, noise, filters and the reverb
 * carry state from call to call, so the number and order of calls matter. The last test follows a
 * sample buffer through mixing, normalising, conversion to a clip and fading.
 */
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Filter.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/Reverb.h"
#include "engine/audio/synth/SampleBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tessel::synth;

namespace
{
// Upward zero crossings per second of `count` samples of `next()`.
template <class F>
float MeasuredFrequency(F&& next, int count, float sampleRate)
{
    float previous = next();
    int crossings = 0;
    for (int i = 1; i < count; ++i)
    {
        const float value = next();
        // Only a step from below zero to zero or above counts, so each cycle adds one: 441
        // crossings in 44100 samples at 44100 Hz give 441 Hz.
        crossings += (previous < 0.0f && value >= 0.0f) ? 1 : 0;
        previous = value;
    }
    return static_cast<float>(crossings) * sampleRate / static_cast<float>(count);
}

// The list must not be empty, as its size is the divisor.
float RmsOf(const std::vector<float>& values)
{
    double sum = 0.0;
    for (float v : values)
    {
        sum += static_cast<double>(v) * v;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(values.size())));
}
} // namespace

TEST(SynthEnvelope, BothShapesStartAndEndSilentAndPeakAtOne)
{
    // The checks below read the fields as attack time, decay time and total length: the peak is at
    // 0.01, and one decay time later, at 0.11, the level is 1/e.
    const PercEnvelope perc{0.01f, 0.1f, 0.5f};
    EXPECT_EQ(perc.Level(0.0f), 0.0f);
    EXPECT_NEAR(perc.Level(0.01f), 1.0f, 1e-4f);
    EXPECT_NEAR(perc.Level(0.11f), std::exp(-1.0f), 1e-4f);
    EXPECT_EQ(perc.Level(0.5f), 0.0f);
    // A bare exponential would still be at about 0.007 here, so the end needs an extra fade to
    // reach 0 without a step.
    EXPECT_LT(perc.Level(0.4999f), 0.001f);

    const AdsrEnvelope adsr{0.1f, 0.2f, 0.5f, 0.3f};
    // The second argument is how long the note is held. A hold of 1 s and a release of 0.3 s end
    // the sound at 1.3 s.
    EXPECT_EQ(adsr.Level(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(adsr.Level(0.1f, 1.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(adsr.Level(0.99f, 1.0f), 0.5f, 0.01f);
    // The release starts where the held part was, with no jump, and ends at 0.
    EXPECT_NEAR(adsr.Level(1.0001f, 1.0f), adsr.Level(0.9999f, 1.0f), 1e-3f);
    EXPECT_EQ(adsr.Level(1.3f, 1.0f), 0.0f);
    EXPECT_NEAR(adsr.Length(1.0f), 1.3f, 1e-6f);
    // Released during the attack: from the level reached, down.
    EXPECT_LT(adsr.Level(0.06f, 0.05f), adsr.Level(0.05f, 0.05f) + 1e-6f);
}

TEST(SynthOscillator, EveryShapeRunsAtItsFrequencyWithinFullScale)
{
    for (Waveform shape : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square})
    {
        Oscillator oscillator(shape, 44100.0f, 0.1);
        float peak = 0.0f;
        const float measured = MeasuredFrequency(
            [&] {
                const float v = oscillator.Next(441.0f);
                peak = std::max(peak, std::fabs(v));
                return v;
            },
            44100, 44100.0f);
        EXPECT_NEAR(measured, 441.0f, 2.0f) << static_cast<int>(shape);
        EXPECT_LE(peak, 1.1f) << static_cast<int>(shape); // band-limited edges overshoot a little
    }
    EXPECT_NEAR(SineOfCycles(0.25), 1.0f, 1e-6f);
    EXPECT_NEAR(SineOfCycles(-0.25), -1.0f, 1e-6f);
    EXPECT_NEAR(SineOfCycles(0.1), std::sin(2.0f * 3.14159265f * 0.1f), 1e-5f);
}

TEST(SynthOscillator, ABlockIsTheSameAsSampleBySample)
{
    Oscillator one(Waveform::Saw, 44100.0f);
    Oscillator other(Waveform::Saw, 44100.0f);
    float left[64] = {};
    float right[64] = {};
    other.AddBlock(523.0f, 0.5f, 0.25f, left, right, 64);
    for (int i = 0; i < 64; ++i)
    {
        const float v = one.Next(523.0f);
        // AddBlock adds to what is there; the arrays begin at zero, so each holds just its gain
        // times the sample.
        EXPECT_FLOAT_EQ(left[i], 0.5f * v);
        EXPECT_FLOAT_EQ(right[i], 0.25f * v);
    }
}

TEST(SynthNoise, IsTheSameForTheSameSeedAndStaysInRange)
{
    Noise a(42);
    Noise b(42);
    Noise c(43);
    bool bDiffers = false;
    for (int i = 0; i < 1000; ++i)
    {
        const float va = a.White();
        ASSERT_EQ(va, b.White());
        bDiffers = bDiffers || va != c.White();
        ASSERT_LE(std::fabs(va), 1.0f);
        const int pick = a.Range(3, 7);
        // b repeats each draw of a and drops the result: the two must stay in step, or the next
        // White() would differ.
        b.Range(3, 7);
        ASSERT_GE(pick, 3);
        ASSERT_LT(pick, 7);
        ASSERT_LE(std::fabs(a.Pink()), 1.0f);
        b.Pink();
    }
    EXPECT_TRUE(bDiffers);
    EXPECT_EQ(Noise(0).Range(5, 5), 5);
}

TEST(SynthFilter, LowAndHighPassesKeepTheirBandAndDropTheOther)
{
    auto filteredRms = [](float frequency, auto&& filter) {
        Oscillator tone(Waveform::Sine, 44100.0f);
        std::vector<float> out;
        for (int i = 0; i < 44100; ++i)
        {
            const float v = filter(tone.Next(frequency));
            // The first tenth of a second is left out, as the filter is still settling and would
            // distort the level.
            if (i > 4410)
            {
                out.push_back(v);
            }
        }
        // A full-scale sine has an RMS of 0.7071, so a result of 1 means the tone kept its level.
        return RmsOf(out) / 0.7071f;
    };
    Biquad low;
    low.Set(Biquad::Type::LowPass, 500.0f, 0.707f, 44100.0f);
    EXPECT_GT(filteredRms(100.0f, [&](float x) { return low.Process(x); }), 0.95f);
    // Clears what the 100 Hz run left behind; the cutoff stays, as Set is not called again.
    low.Reset();
    EXPECT_LT(filteredRms(5000.0f, [&](float x) { return low.Process(x); }), 0.02f);
    Biquad high;
    high.Set(Biquad::Type::HighPass, 2000.0f, 0.707f, 44100.0f);
    EXPECT_LT(filteredRms(100.0f, [&](float x) { return high.Process(x); }), 0.01f);
    Biquad band;
    band.Set(Biquad::Type::BandPass, 1000.0f, 2.0f, 44100.0f);
    EXPECT_NEAR(filteredRms(1000.0f, [&](float x) { return band.Process(x); }), 1.0f, 0.02f);
    OnePole pole;
    pole.SetCutoff(200.0f, 44100.0f);
    EXPECT_LT(filteredRms(8000.0f, [&](float x) { return pole.LowPass(x); }), 0.05f);
    EXPECT_LE(std::fabs(SoftClip(100.0f)), 1.0f);
}

TEST(SynthReverb, RingsOnAfterAnImpulseAndDiesAway)
{
    Reverb room(44100.0f, 0.7f, 0.5f);
    float left = 0.0f;
    float right = 0.0f;
    room.Process(1.0f, 1.0f, left, right);
    float early = 0.0f;
    float late = 0.0f;
    bool bSidesDiffer = false;
    for (int i = 1; i < 44100 * 4; ++i)
    {
        // Silence goes in from here on, so what comes out is the tail of the one impulse.
        room.Process(0.0f, 0.0f, left, right);
        if (i < 44100 / 2)
        {
            early = std::max(early, std::fabs(left));
        }
        if (i > 44100 * 3)
        {
            late = std::max(late, std::fabs(left));
        }
        bSidesDiffer = bSidesDiffer || left != right;
    }
    EXPECT_GT(early, 0.001f);
    EXPECT_LT(late, early * 0.01f);
    EXPECT_TRUE(bSidesDiffer);
}

TEST(SynthSampleBuffer, WritesPastTheEndWrapOrDropAndUpsampledLayersLoop)
{
    SampleBuffer buffer(100, 2, 10);
    // Frame 12 of a 10-frame buffer wraps to 2, frame 15 is dropped as wrapping is off, and -1
    // wraps to 9. Pan 0 gives each side sqrt(0.5), which keeps the power at 1; pan -1 puts
    // everything on the left.
    buffer.Add(12, 1.0f, 0.0f, true);
    buffer.Add(15, 1.0f, 0.0f, false);
    buffer.AddStereo(-1, 0.5f, 0.25f, true);
    EXPECT_NEAR(buffer.Get(2, 0), std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(buffer.Get(2, 1), std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(buffer.Get(9, 0), 0.5f);
    EXPECT_EQ(buffer.Get(9, 1), 0.25f);
    buffer.Add(3, 1.0f, -1.0f);
    EXPECT_NEAR(buffer.Get(3, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(buffer.Get(3, 1), 0.0f, 1e-6f);

    // A half-rate layer over the whole loop interpolates from its last frame to its first.
    SampleBuffer loop(100, 1, 10);
    SampleBuffer layer(50, 1, 5);
    layer.Samples() = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    loop.MixUpsampled(layer, 0, 2, 1.0f, true);
    // Even frames take the layer's own values and odd ones the midpoint of two neighbours. Frame 9
    // lies between 0.8 and the first 0.0, giving 0.4.
    const std::vector<float> expected = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.4f};
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_NEAR(loop.Get(i, 0), expected[static_cast<std::size_t>(i)], 1e-6f) << i;
    }

    loop.NormalizePeak(0.5f);
    EXPECT_NEAR(loop.Peak(), 0.5f, 1e-6f);
    const tessel::AudioClipPtr clip = loop.ToClip("loop");
    EXPECT_EQ(clip->GetFrameCount(), 10);
    EXPECT_NEAR(clip->GetLength(), 0.1f, 1e-6f);
    EXPECT_NEAR(clip->GetPeak(), 0.5f, 1e-4f);
    loop.FadeOut(0.05f); // the last five frames
    EXPECT_NEAR(loop.Get(4, 0), 0.25f, 1e-6f);
    // Normalising scaled the peak of 0.8 by 5/8 to 0.5, so frame 5 held 0.3125. The fade factor is
    // 0.8 on its first frame and 0 on its last, which leaves 0.25 here.
    EXPECT_NEAR(loop.Get(5, 0), 0.5f * 5.0f / 8.0f * 0.8f, 1e-6f);
    EXPECT_EQ(loop.Get(9, 0), 0.0f);
    EXPECT_NEAR(NoteFrequency(69.0f), 440.0f, 1e-3f);
    EXPECT_NEAR(NoteFrequency(81.0f), 880.0f, 1e-2f);
}
