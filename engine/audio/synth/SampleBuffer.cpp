/*
 * Mixes sounds into interleaved float frames and then measures, scales or fades the result before
 * it becomes a clip. Add, and AddStereo beneath both Mix functions, resolve out-of-range frames
 * through Place, so dropping and wrapping follow one rule. Samples add up without clipping, so a
 * mix may pass ±1 until Scale or NormalizePeak brings it down.
 */
#include "engine/audio/synth/SampleBuffer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace tessel::synth
{
void PanGains(float pan, float& left, float& right)
{
    // Maps pan from [-1, 1] to an angle from 0 to π/2, so the squares of the gains sum to 1: the
    // centre gives about 0.707 on each side.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    left = std::cos(angle);
    right = std::sin(angle);
}

// Twelve notes double the frequency: note 81 gives 880 Hz.
float NoteFrequency(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Negative frame counts are raised to 0 before the cast, which would otherwise turn them into a
// huge size.
SampleBuffer::SampleBuffer(int sampleRate, int channels, int frames)
    : SampleRate(sampleRate), Channels(channels), FrameCount(std::max(frames, 0)),
      Data(static_cast<std::size_t>(std::max(frames, 0)) * static_cast<std::size_t>(channels), 0.0f)
{
    assert(sampleRate > 0 && (channels == 1 || channels == 2));
}

int SampleBuffer::FramesFor(float seconds, int sampleRate)
{
    return static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate));
}

int SampleBuffer::Place(int frame, bool bWrap) const
{
    if (frame >= 0 && frame < FrameCount)
    {
        return frame;
    }
    if (!bWrap || FrameCount == 0)
    {
        return -1;
    }
    // The remainder keeps the sign of frame, hence the correction below: in a buffer of 100
    // frames, 250 lands on 50 and -30 on 70.
    const int wrapped = frame % FrameCount;
    return wrapped < 0 ? wrapped + FrameCount : wrapped;
}

void SampleBuffer::Add(int frame, float value, float pan, bool bWrap)
{
    const int at = Place(frame, bWrap);
    if (at < 0)
    {
        return;
    }
    // A mono buffer ignores pan and takes the value at full level.
    if (Channels == 1)
    {
        Data[Index(at, 0)] += value;
        return;
    }
    float left = 0.0f;
    float right = 0.0f;
    PanGains(pan, left, right);
    Data[Index(at, 0)] += value * left;
    Data[Index(at, 1)] += value * right;
}

void SampleBuffer::Mix(const SampleBuffer& other, int atFrame, float gain, bool bWrap)
{
    assert(other.SampleRate == SampleRate && "mixing buffers of different rates");
    for (int f = 0; f < other.FrameCount; ++f)
    {
        if (other.Channels == 1)
        {
            // Mono goes to both sides unpanned at full level; if this buffer is mono too,
            // AddStereo averages the pair back to v.
            const float v = other.Get(f, 0) * gain;
            AddStereo(atFrame + f, v, v, bWrap);
        }
        else
        {
            AddStereo(atFrame + f, other.Get(f, 0) * gain, other.Get(f, 1) * gain, bWrap);
        }
    }
}

void SampleBuffer::MixUpsampled(const SampleBuffer& low, int atFrame, int factor, float gain, bool bWrap)
{
    assert(factor > 0 && low.SampleRate * factor == SampleRate && "the low buffer's rate must divide this one's");
    const float step = 1.0f / static_cast<float>(factor);
    const bool bStereo = low.Channels == 2;
    // A layer that spans the whole loop goes from its last frame back to its first.
    const bool bCyclic = bWrap && atFrame == 0 && low.FrameCount * factor == FrameCount;
    for (int i = 0; i < low.FrameCount; ++i)
    {
        const bool bLast = i + 1 == low.FrameCount;
        const int next = bLast ? 0 : i + 1;
        // Without a following frame the last one ramps to zero over its own factor steps, so the
        // layer does not end in a click.
        const bool bSilentNext = bLast && !bCyclic;
        const float left0 = low.Get(i, 0) * gain;
        const float right0 = bStereo ? low.Get(i, 1) * gain : left0;
        const float left1 = bSilentNext ? 0.0f : low.Get(next, 0) * gain;
        const float right1 = bSilentNext ? 0.0f : (bStereo ? low.Get(next, 1) * gain : left1);
        const float leftStep = (left1 - left0) * step;
        const float rightStep = (right1 - right0) * step;
        const int base = atFrame + i * factor;
        // With factor 4, going from 0 to 1 writes 0, 0.25, 0.5 and 0.75; the next low frame writes
        // the 1 itself, so no step is added twice.
        for (int k = 0; k < factor; ++k)
        {
            const auto kf = static_cast<float>(k);
            AddStereo(base + k, left0 + leftStep * kf, right0 + rightStep * kf, bWrap);
        }
    }
}

float SampleBuffer::Peak() const
{
    float peak = 0.0f;
    for (float v : Data)
    {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

float SampleBuffer::Rms() const
{
    if (Data.empty())
    {
        return 0.0f;
    }
    // Summing in double keeps small squares from being rounded away in a long buffer.
    double sum = 0.0;
    for (float v : Data)
    {
        sum += static_cast<double>(v) * v;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(Data.size())));
}

void SampleBuffer::Scale(float gain)
{
    for (float& v : Data)
    {
        v *= gain;
    }
}

void SampleBuffer::NormalizePeak(float peak)
{
    const float current = Peak();
    // The test also keeps a silent buffer from dividing by zero.
    if (current > 0.0f)
    {
        Scale(peak / current);
    }
}

void SampleBuffer::FadeOut(float seconds)
{
    // A fade longer than the buffer covers all of it; one that rounds to no frames skips the loop,
    // and with it the division by frames.
    const int frames = std::min(FrameCount, FramesFor(seconds, SampleRate));
    for (int i = 0; i < frames; ++i)
    {
        const int frame = FrameCount - frames + i;
        // Counting from i + 1 makes the last frame exactly 0: four frames get 0.75, 0.5, 0.25 and
        // 0.
        const float gain = 1.0f - static_cast<float>(i + 1) / static_cast<float>(frames);
        for (int c = 0; c < Channels; ++c)
        {
            Data[Index(frame, c)] *= gain;
        }
    }
}

AudioClipPtr SampleBuffer::ToClip(std::string name) const
{
    return AudioClip::FromFloat(std::move(name), SampleRate, Channels, Data);
}
} // namespace tessel::synth
