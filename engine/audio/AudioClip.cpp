/*
 * Turns float audio into 16-bit clips, measures their peak and picks one clip from a list.
 * FromFloat converts each value with ToSample, then the constructor checks the buffer and derives
 * the frame count. GetPeak divides by the same 32767 that ToSample multiplies by, so full scale
 * reads back as 1.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace tessel
{
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : Name(std::move(name)), SampleRate(sampleRate), Channels(channels), Samples(std::move(samples))
{
    assert(sampleRate > 0 && "a clip needs a sample rate");
    assert((channels == 1 || channels == 2) && "clips are mono or stereo");
    // The parameter was moved from above, so only the member still holds the data.
    assert(Samples.size() % static_cast<std::size_t>(channels) == 0 && "samples must fill whole frames");
    FrameCount = static_cast<int>(Samples.size() / static_cast<std::size_t>(channels));
}

std::int16_t AudioClip::ToSample(float value)
{
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    // Round half away from zero without lround's cost (clips have millions of samples).
    const float scaled = clamped * 32767.0f;
    // The cast truncates toward zero: 0.5 scales to 16383.5 and becomes 16384, while full scale
    // reaches 32767.5 and still fits as 32767.
    return static_cast<std::int16_t>(scaled + std::copysign(0.5f, scaled));
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                      std::span<const float> samples)
{
    std::vector<std::int16_t> converted(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        converted[i] = ToSample(samples[i]);
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(converted));
}

float AudioClip::GetPeak() const
{
    int peak = 0;
    for (std::int16_t sample : Samples)
    {
        // As an int, -32768 negates without overflow, giving a peak just above 1.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return static_cast<float>(peak) / 32767.0f;
}

// A negative index picks at random; an empty list or an index past the end returns null.
AudioClipPtr PickClip(const AudioClipList& clips, int index)
{
    if (clips.empty())
    {
        return nullptr;
    }
    if (index < 0)
    {
        return clips[static_cast<std::size_t>(Random::Global().Range(0, static_cast<int>(clips.size())))];
    }
    return static_cast<std::size_t>(index) < clips.size() ? clips[static_cast<std::size_t>(index)] : nullptr;
}
} // namespace tessel
