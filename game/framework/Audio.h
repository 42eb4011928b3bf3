#pragma once
// A sound manager in which sound types are names: at each scene load it gathers the
// clips of the scene's SceneAudio by their names (SceneAudio::TypeNameOf) and starts
// the scene's music. Like SoundManager, each type has a minimum gap between two plays.
// Its settings are float entries of the preference store under "SOUND_VOLUME" and
// "BG_MUSIC_VOLUME" (the same keys SoundManager keeps as integers: a game uses one of
// the two; an integer entry reads here as absent, so as the default 1) and the floats
// "LastActiveSFXVolume" and "LastActiveBGVolume", all with default 1.
//
// Init sets the instance that I() gives. This game initialises SoundManager instead and
// never calls Audio::Init, so PlayAudio components play nothing in it.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::game
{
class Audio : public Component
{
public:
    static constexpr std::string_view LastActiveSFXVolumeKey = "LastActiveSFXVolume";
    static constexpr std::string_view LastActiveBGVolumeKey = "LastActiveBGVolume";

    Handle<AudioSource> SFXSource;   // scene setting
    Handle<AudioSource> MusicSource; // scene setting
    // Type name → clips; absent until the first scene load after Init.
    std::optional<std::map<std::string, AudioClipList, std::less<>>> TypeClipTable;
    // Type name → seconds since the scene loaded at its last play (real seconds, as
    // SoundManager keeps them).
    std::optional<std::map<std::string, float, std::less<>>> SoundDelayTable;
    // Seconds between two plays of one type; 0 or less: the length of the clip asked for.
    float GlobalSoundDelayValue = 0.1f;

    static Audio* I() { return Instance.Get(); }
    static Audio* Get() { return Instance.Get(); }

    float SFXVolume() const;
    void SetSFXVolumePref(float value);
    float BGMusicVolume() const;
    void SetBGMusicVolumePref(float value);
    float LastActiveSFXVolume() const;
    void SetLastActiveSFXVolume(float value);
    float LastActiveBGVolume() const;
    void SetLastActiveBGVolume(float value);
    bool IsMuted() const { return SFXVolume() == 0.0f; }
    bool IsMusicMuted() const { return BGMusicVolume() == 0.0f; }

    void Init();
    // Stores `v` and sets the source's volume to it.
    void SetSFXVolume(float v);
    void SetMusicVolume(float v);
    // Silences (true) or restores to 1 (false) the effects source; nothing while effects
    // are off. The music is not touched.
    void TemporaryDisableSounds(bool bDisable);
    // Plays one clip of the type `name`, a random one for a negative index; false when
    // effects are off, the type or clip is missing, or the type played less than a gap ago.
    bool PlaySound(std::string_view name, int index);
    void PlaySound(const AudioClipPtr& clip);
    void PlaySoundWithDelay(std::string name, int index, float delay);

    // Rebuilds the tables from the scene's SceneAudio; run at each scene load.
    void InitSoundTableForScene(Scene& scene);

    void RemapReferences(const CloneMap& map) override
    {
        map.Remap(SFXSource);
        map.Remap(MusicSource);
    }
    void OnDestroy() override;

    // Real seconds since the current scene loaded; the clock of SoundDelayTable.
    float SecondsSinceSceneLoad() const;

private:
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);

    double SceneLoadRealTime = 0.0; // Time::RealTimeAsDouble() at the last scene load

    static inline Handle<Audio> Instance;
};
} // namespace tessel::game
