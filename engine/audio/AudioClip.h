#pragma once
// A sound held in memory: 16-bit samples, interleaved when it has two channels, at its
// own sample rate (the mixer resamples). Clips are immutable once made and shared by
// pointer between the objects that list them and the voices that play them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tessel
{
class AudioClip
{
public:
    // `samples` holds frameCount * channels values; channels is 1 or 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // A float sample in [-1, 1] as a 16-bit one (values beyond are clamped).
    static std::int16_t ToSample(float value);
    // Converts float samples in [-1, 1] (values beyond are clamped).
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                                      std::span<const float> samples);

    const std::string& GetName() const { return Name; }
    int GetSampleRate() const { return SampleRate; }
    int GetChannels() const { return Channels; }
    int GetFrameCount() const { return FrameCount; }
    // Seconds.
    float GetLength() const { return static_cast<float>(FrameCount) / static_cast<float>(SampleRate); }
    const std::vector<std::int16_t>& GetSamples() const { return Samples; }
    // The largest absolute sample, as a fraction of full scale.
    float GetPeak() const;

private:
    std::string Name;
    int SampleRate;
    int Channels;
    int FrameCount;
    std::vector<std::int16_t> Samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
using AudioClipList = std::vector<AudioClipPtr>;

// The clip at `index` of `clips`, one picked at random (the global random source) for a
// negative index; nullptr for an empty list or an index past its end.
AudioClipPtr PickClip(const AudioClipList& clips, int index);
} // namespace tessel
