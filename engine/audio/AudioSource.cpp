/*
 * Passes playback requests to the current mixer, naming the source by a key packed from its object
 * id. The mixer is looked up anew on each call and may be absent; bPlayingWithoutMixer then stands
 * in for it, which is why Play, Stop and OnDisable update the flag before they look for a mixer.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace tessel
{
// bPlayingWithoutMixer is left out of the list, so a copy made from a playing source starts with
// the flag false.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), Clip(other.Clip), bLoop(other.bLoop), Volume(other.Volume)
{
}

std::uint64_t AudioSource::GetMixerKey() const
{
    const ObjectId id = GetId();
    // Index takes the high 32 bits and Generation the low ones: index 2, generation 5 gives
    // 0x0000000200000005. Widening before the shift keeps the index bits from being lost.
    return (static_cast<std::uint64_t>(id.Index) << 32) | id.Generation;
}

void AudioSource::SetVolume(float volume)
{
    Volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        mixer->SetSourceVolume(GetMixerKey(), Volume);
    }
}

void AudioSource::Play()
{
    if (!IsActiveAndEnabled())
    {
        return;
    }
    // With no Clip the flag becomes false, even if an earlier Play had set it.
    bPlayingWithoutMixer = Clip != nullptr;
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        mixer->Play(GetMixerKey(), Volume, Clip, bLoop);
    }
}

void AudioSource::Stop()
{
    bPlayingWithoutMixer = false;
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        mixer->StopMain(GetMixerKey());
    }
}

bool AudioSource::IsPlaying() const
{
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        return mixer->IsPlaying(GetMixerKey());
    }
    return bPlayingWithoutMixer;
}

float AudioSource::GetTime() const
{
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        return static_cast<float>(mixer->GetPlaybackTime(GetMixerKey()));
    }
    return 0.0f;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale)
{
    if (!clip || !IsActiveAndEnabled())
    {
        return;
    }
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        mixer->PlayOneShot(GetMixerKey(), Volume, clip, volumeScale);
    }
}

void AudioSource::OnDisable()
{
    bPlayingWithoutMixer = false;
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        mixer->RemoveSource(GetMixerKey());
    }
}

void AudioSource::OnDestroy()
{
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        mixer->RemoveSource(GetMixerKey());
    }
}
} // namespace tessel
