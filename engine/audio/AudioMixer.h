#pragma once
// The engine's software mixer: voices of clips, grouped by the source that started them,
// mixed into interleaved stereo floats at one output rate. The sound device pulls frames
// from it on its own thread (AudioDevice); tests and tools render it directly, with no
// device and no waiting.
//
// Sources are named by a key (AudioSource uses its object's id). Each source has a volume
// that applies to every voice it started, also those already playing; volume changes and
// stops glide over RampSeconds so that nothing clicks. A source has at most one main voice
// (Play, optionally looping) and any number of one-shots (PlayOneShot), up to MaxVoices
// in all: past that the oldest one-shot fades out to make room.
//
// The mix never exceeds LimiterCeiling: a peak limiter with instant attack and a slow
// release turns the whole mix down while a burst would go past it.
//
// Thread safety: every member may be called from any thread; one lock guards the state
// and Render holds it for the length of one call (a short buffer).
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace tessel
{
class AudioMixer
{
public:
    static constexpr int OutputChannels = 2;
    static constexpr int MaxVoices = 32;
    static constexpr float RampSeconds = 0.01f;
    static constexpr float LimiterCeiling = 0.89f; // about -1 dB below full scale
    static constexpr float LimiterReleaseSeconds = 0.25f;

    explicit AudioMixer(int sampleRate = 44100);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The mixer that audio sources play into; nullptr when there is none (no output:
    // sources keep their state and nothing sounds). Not owned.
    static AudioMixer* Current();
    static void SetCurrent(AudioMixer* mixer);

    int GetSampleRate() const { return SampleRate; }

    // The volume of a source's voices, in [0, 1]; a source unknown so far starts at it.
    void SetSourceVolume(std::uint64_t source, float volume);
    void PlayOneShot(std::uint64_t source, float sourceVolume, AudioClipPtr clip, float volumeScale = 1.0f);
    // Starts `clip` from its beginning as the source's main voice; a main voice already
    // playing fades out.
    void Play(std::uint64_t source, float sourceVolume, AudioClipPtr clip, bool bLoop);
    void StopMain(std::uint64_t source);
    // Fades out every voice of the source and forgets it once they are gone.
    void RemoveSource(std::uint64_t source);

    // Whether the source's main voice plays (not fading out).
    bool IsPlaying(std::uint64_t source) const;
    // Seconds into the main voice's clip; 0 when none plays.
    double GetPlaybackTime(std::uint64_t source) const;
    // The clips of the source's voices that are not fading out, oldest first.
    std::vector<AudioClipPtr> GetPlayingClips(std::uint64_t source) const;
    int GetVoiceCount() const;
    // Frames rendered since the mixer was made.
    std::uint64_t GetRenderedFrames() const;

    // Mixes the next `frames` frames into `out` (frames * OutputChannels floats, overwritten).
    void Render(float* out, int frames);

private:
    struct Voice
    {
        AudioClipPtr Clip;
        std::uint64_t Source = 0;
        double Position = 0.0; // frames into the clip
        double Step = 1.0;     // clip frames per output frame
        float Gain = 1.0f;
        int FadeLeft = -1; // output frames until silent; -1 when not fading
        bool bLoop = false;
        bool bMain = false;
        bool bDone = false;
    };
    struct SourceState
    {
        std::uint64_t Key = 0;
        float Gain = 1.0f;   // now
        float Target = 1.0f; // where it glides to
        float BlockStart = 1.0f;
        bool bRemoved = false;
    };
    static constexpr int BlockFrames = 64;

    SourceState& TouchSource(std::uint64_t source, float volume);
    const SourceState* FindSource(std::uint64_t source) const;
    Voice* FindMain(std::uint64_t source);
    const Voice* FindMain(std::uint64_t source) const;
    void StartFade(Voice& voice);
    void MakeRoom();
    void RenderBlock(float* out, int frames);
    void MixVoice(Voice& voice, const SourceState& source, float* left, float* right, int frames);
    void Collect();

    const int SampleRate;
    const int RampFrames;
    const float LimiterRelease;
    mutable std::mutex Lock;
    std::vector<Voice> Voices;
    std::vector<SourceState> Sources;
    float LimiterEnvelope = 0.0f;
    std::uint64_t RenderedFrames = 0;
};
} // namespace tessel
