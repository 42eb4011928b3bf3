/*
 * Mixes the playing voices into stereo blocks, with gliding volumes and a limiter on the sum.
 * Control calls only edit the voice and source lists under the lock; the sound changes when Render
 * next walks them. Stopping or replacing a voice marks it as fading, MixVoice runs the fade down
 * and marks it done, and Collect erases it. Voices refer to their source by key, so a source's
 * state has to outlive its last voice. The private helpers expect the caller to hold the lock
 * already.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace tessel
{
namespace
{
std::atomic<AudioMixer*> CurrentMixer{nullptr};
constexpr float SampleScale = 1.0f / 32768.0f;
} // namespace

// At 44100 Hz the ramp is 441 frames; the minimum of 1 keeps later divisions by it valid. The
// release factor is applied once per frame and lowers the envelope to about 37% over
// LimiterReleaseSeconds.
AudioMixer::AudioMixer(int sampleRate)
    : SampleRate(sampleRate), RampFrames(std::max(1, static_cast<int>(std::lround(RampSeconds * sampleRate)))),
      LimiterRelease(std::exp(-1.0f / (LimiterReleaseSeconds * static_cast<float>(sampleRate))))
{
    assert(sampleRate > 0);
    // Fading voices may briefly exceed the limit while they make room.
    Voices.reserve(static_cast<std::size_t>(MaxVoices) * 2);
    Sources.reserve(16);
}

AudioMixer::~AudioMixer()
{
    AudioMixer* self = this;
    // Clears the current mixer only if it is still this one, so destroying an old mixer does not
    // detach its successor.
    CurrentMixer.compare_exchange_strong(self, nullptr);
}

AudioMixer* AudioMixer::Current() { return CurrentMixer.load(); }

void AudioMixer::SetCurrent(AudioMixer* mixer) { CurrentMixer.store(mixer); }

// A known source only gets a new target and glides to it, while a new one starts at its volume
// without a glide. Clearing bRemoved revives a source that is used again while its old voices
// fade.
AudioMixer::SourceState& AudioMixer::TouchSource(std::uint64_t source, float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    for (SourceState& state : Sources)
    {
        if (state.Key == source)
        {
            state.Target = volume;
            state.bRemoved = false;
            return state;
        }
    }
    SourceState& state = Sources.emplace_back();
    state.Key = source;
    state.Gain = volume;
    state.Target = volume;
    state.BlockStart = volume;
    return state;
}

const AudioMixer::SourceState* AudioMixer::FindSource(std::uint64_t source) const
{
    for (const SourceState& state : Sources)
    {
        if (state.Key == source)
        {
            return &state;
        }
    }
    return nullptr;
}

AudioMixer::Voice* AudioMixer::FindMain(std::uint64_t source)
{
    for (Voice& voice : Voices)
    {
        if (voice.Source == source && voice.bMain && !voice.bDone)
        {
            return &voice;
        }
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindMain(std::uint64_t source) const
{
    return const_cast<AudioMixer*>(this)->FindMain(source);
}

void AudioMixer::StartFade(Voice& voice)
{
    voice.bMain = false;
    // A voice already fading keeps its count; restarting it would make the volume jump back up.
    if (voice.FadeLeft < 0)
    {
        voice.FadeLeft = RampFrames;
    }
}

// Applies two limits before a voice is added. With 32 voices not fading, the oldest one-shot
// starts to fade; main voices are passed over. Voices are appended and erased in order, so the
// first match is the oldest.
void AudioMixer::MakeRoom()
{
    int live = 0;
    for (const Voice& voice : Voices)
    {
        live += (voice.FadeLeft < 0 && !voice.bDone) ? 1 : 0;
    }
    if (live >= MaxVoices)
    {
        for (Voice& voice : Voices)
        {
            if (!voice.bMain && voice.FadeLeft < 0 && !voice.bDone)
            {
                StartFade(voice);
                break;
            }
        }
    }
    // The capacity reserved in the constructor is the hard limit, which keeps the following
    // emplace_back from reallocating.
    if (Voices.size() >= Voices.capacity())
    {
        // Only fading voices are left to drop; the oldest goes at once.
        auto oldest = std::find_if(Voices.begin(), Voices.end(), [](const Voice& v) { return !v.bMain; });
        Voices.erase(oldest != Voices.end() ? oldest : Voices.begin());
    }
}

void AudioMixer::SetSourceVolume(std::uint64_t source, float volume)
{
    std::lock_guard guard(Lock);
    TouchSource(source, volume);
}

void AudioMixer::PlayOneShot(std::uint64_t source, float sourceVolume, AudioClipPtr clip, float volumeScale)
{
    // An empty clip returns before the source is touched. MixVoice reads a frame before it checks
    // for the end, so a voice needs at least one.
    if (!clip || clip->GetFrameCount() == 0)
    {
        return;
    }
    std::lock_guard guard(Lock);
    TouchSource(source, sourceVolume);
    MakeRoom();
    Voice& voice = Voices.emplace_back();
    // Taken before the clip is moved away: a 22050 Hz clip in a 44100 Hz mixer advances 0.5 clip
    // frames per output frame.
    voice.Step = static_cast<double>(clip->GetSampleRate()) / SampleRate;
    voice.Clip = std::move(clip);
    voice.Source = source;
    voice.Gain = std::max(0.0f, volumeScale);
}

void AudioMixer::Play(std::uint64_t source, float sourceVolume, AudioClipPtr clip, bool bLoop)
{
    std::lock_guard guard(Lock);
    TouchSource(source, sourceVolume);
    // The old main voice starts fading before MakeRoom counts, so it takes no live slot and
    // overlaps the new one for one ramp. This also happens for a null or empty clip, which makes
    // such a call act as a stop.
    if (Voice* playing = FindMain(source))
    {
        StartFade(*playing);
    }
    if (!clip || clip->GetFrameCount() == 0)
    {
        return;
    }
    MakeRoom();
    Voice& voice = Voices.emplace_back();
    voice.Step = static_cast<double>(clip->GetSampleRate()) / SampleRate;
    voice.Clip = std::move(clip);
    voice.Source = source;
    voice.bLoop = bLoop;
    voice.bMain = true;
}

void AudioMixer::StopMain(std::uint64_t source)
{
    std::lock_guard guard(Lock);
    if (Voice* playing = FindMain(source))
    {
        StartFade(*playing);
    }
}

void AudioMixer::RemoveSource(std::uint64_t source)
{
    std::lock_guard guard(Lock);
    for (Voice& voice : Voices)
    {
        if (voice.Source == source)
        {
            StartFade(voice);
        }
    }
    for (SourceState& state : Sources)
    {
        if (state.Key == source)
        {
            // The state is only marked, because RenderBlock ends a voice without a source at once,
            // which would cut off the fade.
            state.bRemoved = true;
        }
    }
    Collect();
}

bool AudioMixer::IsPlaying(std::uint64_t source) const
{
    std::lock_guard guard(Lock);
    return FindMain(source) != nullptr;
}

double AudioMixer::GetPlaybackTime(std::uint64_t source) const
{
    std::lock_guard guard(Lock);
    const Voice* voice = FindMain(source);
    // Position counts clip frames, so it is divided by the clip's rate and not the mixer's: frame
    // 11025 at 22050 Hz is 0.5 seconds.
    return voice ? voice->Position / voice->Clip->GetSampleRate() : 0.0;
}

std::vector<AudioClipPtr> AudioMixer::GetPlayingClips(std::uint64_t source) const
{
    std::lock_guard guard(Lock);
    std::vector<AudioClipPtr> clips;
    for (const Voice& voice : Voices)
    {
        if (voice.Source == source && !voice.bDone && voice.FadeLeft < 0)
        {
            clips.push_back(voice.Clip);
        }
    }
    return clips;
}

int AudioMixer::GetVoiceCount() const
{
    std::lock_guard guard(Lock);
    // Fading voices are counted here, unlike in GetPlayingClips.
    return static_cast<int>(std::count_if(Voices.begin(), Voices.end(), [](const Voice& v) { return !v.bDone; }));
}

std::uint64_t AudioMixer::GetRenderedFrames() const
{
    std::lock_guard guard(Lock);
    return RenderedFrames;
}

void AudioMixer::Render(float* out, int frames)
{
    std::lock_guard guard(Lock);
    while (frames > 0)
    {
        const int block = std::min(frames, BlockFrames);
        RenderBlock(out, block);
        out += static_cast<std::ptrdiff_t>(block) * OutputChannels;
        frames -= block;
        RenderedFrames += static_cast<std::uint64_t>(block);
    }
    Collect();
}

void AudioMixer::RenderBlock(float* out, int frames)
{
    float left[BlockFrames] = {};
    float right[BlockFrames] = {};
    // A full block at 44100 Hz may move a volume by 64/441, about 0.145, so going from 0 to 1
    // takes seven blocks, about 10 ms.
    const float maxMove = static_cast<float>(frames) / static_cast<float>(RampFrames);
    for (SourceState& source : Sources)
    {
        source.BlockStart = source.Gain;
        source.Gain += std::clamp(source.Target - source.Gain, -maxMove, maxMove);
    }
    for (Voice& voice : Voices)
    {
        if (voice.bDone)
        {
            continue;
        }
        if (const SourceState* source = FindSource(voice.Source))
        {
            MixVoice(voice, *source, left, right, frames);
        }
        else
        {
            voice.bDone = true;
        }
    }
    for (int i = 0; i < frames; ++i)
    {
        // Instant attack: the envelope is never below the frame's own peak, so the
        // scaled frame never passes the ceiling.
        const float peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
        LimiterEnvelope = std::max(peak, LimiterEnvelope * LimiterRelease);
        // An envelope of 1.78 gives a gain of 0.5, which brings that peak to 0.89. Both sides
        // share the gain, so the stereo balance holds.
        const float gain = LimiterEnvelope > LimiterCeiling ? LimiterCeiling / LimiterEnvelope : 1.0f;
        out[2 * i] = left[i] * gain;
        out[2 * i + 1] = right[i] * gain;
    }
}

void AudioMixer::MixVoice(Voice& voice, const SourceState& source, float* left, float* right, int frames)
{
    const AudioClip& clip = *voice.Clip;
    const std::int16_t* samples = clip.GetSamples().data();
    const int frameCount = clip.GetFrameCount();
    const bool bStereo = clip.GetChannels() == 2;
    const float gainStep = (source.Gain - source.BlockStart) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i)
    {
        // Using i + 1 makes the last frame land exactly on the source's new gain, where the next
        // block starts.
        float gain = voice.Gain * (source.BlockStart + gainStep * static_cast<float>(i + 1)) * SampleScale;
        if (voice.FadeLeft >= 0)
        {
            if (voice.FadeLeft == 0)
            {
                voice.bDone = true;
                return;
            }
            // The fade starts at full level and falls by one step per frame; the voice is done
            // when the count reaches 0.
            gain *= static_cast<float>(voice.FadeLeft) / static_cast<float>(RampFrames);
            --voice.FadeLeft;
        }
        const int i0 = static_cast<int>(voice.Position);
        const float frac = static_cast<float>(voice.Position - i0);
        int i1 = i0 + 1;
        bool bNextSilent = false;
        // After the last frame a looping voice blends into frame 0 and any other into silence.
        // Resetting i1 also keeps the index inside the clip.
        if (i1 >= frameCount)
        {
            i1 = 0;
            bNextSilent = !voice.bLoop;
        }
        float l0 = 0.0f;
        float r0 = 0.0f;
        float l1 = 0.0f;
        float r1 = 0.0f;
        if (bStereo)
        {
            l0 = samples[2 * i0];
            r0 = samples[2 * i0 + 1];
            l1 = bNextSilent ? 0.0f : samples[2 * i1];
            r1 = bNextSilent ? 0.0f : samples[2 * i1 + 1];
        }
        else
        {
            l0 = r0 = samples[i0];
            l1 = r1 = bNextSilent ? 0.0f : samples[i1];
        }
        // Linear interpolation: position 10.25 takes 75% of frame 10 and 25% of frame 11.
        left[i] += (l0 + (l1 - l0) * frac) * gain;
        right[i] += (r0 + (r1 - r0) * frac) * gain;
        voice.Position += voice.Step;
        if (voice.Position >= frameCount)
        {
            if (voice.bLoop)
            {
                // The remainder keeps the fraction, so 1000.5 in a clip of 1000 frames continues
                // at 0.5, and it also copes with a step longer than the clip.
                voice.Position = std::fmod(voice.Position, static_cast<double>(frameCount));
            }
            else
            {
                voice.bDone = true;
                return;
            }
        }
    }
}

void AudioMixer::Collect()
{
    // Voices go first, so a removed source whose last voice has just ended is dropped in the same
    // pass.
    std::erase_if(Voices, [](const Voice& v) { return v.bDone; });
    std::erase_if(Sources, [this](const SourceState& s) {
        return s.bRemoved &&
               std::none_of(Voices.begin(), Voices.end(), [&s](const Voice& v) { return v.Source == s.Key; });
    });
}
} // namespace tessel
