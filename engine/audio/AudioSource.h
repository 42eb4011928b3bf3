#pragma once
// A component that plays clips into the current mixer (AudioMixer::Current()): one main
// clip (Clip, started by Play, looping when bLoop is set) and any number of one-shots,
// all at the source's volume, which also applies to what is already playing.
//
// Only a live source (enabled, on an active object) starts anything; disabling or
// destroying it stops everything it plays. Without a mixer nothing sounds and the source
// keeps its own state: IsPlaying reads true from Play until Stop.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace tessel
{
class AudioSource final : public Component
{
public:
    AudioClipPtr Clip;
    bool bLoop = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    float GetVolume() const { return Volume; }
    // Clamped to [0, 1]; playing clips glide to it (AudioMixer::RampSeconds).
    void SetVolume(float volume);

    // Starts Clip from its beginning, replacing the main clip already playing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the main clip.
    float GetTime() const;
    // Plays `clip` once over whatever plays, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // The key naming this source in the mixer.
    std::uint64_t GetMixerKey() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    float Volume = 1.0f;
    bool bPlayingWithoutMixer = false;
};
} // namespace tessel
