#pragma once
// A float buffer that synthesised sounds are mixed into before they become a clip:
// interleaved frames, one or two channels. Writes past either end are dropped, or wrap
// around to the other end for loops (a note that rings over the loop point goes on at
// the start, so the loop has no seam).
#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

namespace tessel::synth
{
class SampleBuffer
{
public:
    SampleBuffer(int sampleRate, int channels, int frames);
    // The number of frames in `seconds`, rounded to the nearest.
    static int FramesFor(float seconds, int sampleRate);

    int GetSampleRate() const { return SampleRate; }
    int GetChannels() const { return Channels; }
    int GetFrameCount() const { return FrameCount; }
    float GetLength() const { return static_cast<float>(FrameCount) / static_cast<float>(SampleRate); }
    std::vector<float>& Samples() { return Data; }
    const std::vector<float>& Samples() const { return Data; }
    float Get(int frame, int channel) const { return Data[Index(frame, channel)]; }

    // Adds a mono value at `frame` (to both channels of a stereo buffer, scaled by the
    // equal-power `pan` in [-1, 1]: -1 left, 1 right).
    void Add(int frame, float value, float pan = 0.0f, bool bWrap = false);
    void AddStereo(int frame, float left, float right, bool bWrap = false)
    {
        const int at = (frame >= 0 && frame < FrameCount) ? frame : Place(frame, bWrap);
        if (at < 0)
        {
            return;
        }
        if (Channels == 1)
        {
            Data[Index(at, 0)] += 0.5f * (left + right);
            return;
        }
        Data[Index(at, 0)] += left;
        Data[Index(at, 1)] += right;
    }
    // Adds all of `other` (same rate) at `atFrame`, times `gain`.
    void Mix(const SampleBuffer& other, int atFrame, float gain = 1.0f, bool bWrap = false);

    // Adds `low`, made at 1/`factor` of this buffer's rate, at `atFrame`, interpolating
    // linearly between its frames: for dark, slow layers rendered at a fraction of the cost.
    // A wrapped layer covering exactly this whole buffer from frame 0 interpolates from its
    // last frame back to its first; any other ends toward silence.
    void MixUpsampled(const SampleBuffer& low, int atFrame, int factor, float gain = 1.0f, bool bWrap = false);

    float Peak() const;
    float Rms() const;
    void Scale(float gain);
    // Scales so that the peak is `peak` (a silent buffer stays silent).
    void NormalizePeak(float peak);
    void FadeOut(float seconds);

    AudioClipPtr ToClip(std::string name) const;

private:
    std::size_t Index(int frame, int channel) const
    {
        return static_cast<std::size_t>(frame) * static_cast<std::size_t>(Channels) + static_cast<std::size_t>(channel);
    }
    int Place(int frame, bool bWrap) const;

    int SampleRate;
    int Channels;
    int FrameCount;
    std::vector<float> Data;
};

// Equal-power gains for `pan` in [-1, 1].
void PanGains(float pan, float& left, float& right);
// The frequency of MIDI note `note` (69 = A4 = 440 Hz).
float NoteFrequency(float note);
} // namespace tessel::synth
