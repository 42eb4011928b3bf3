#pragma once
// Plays the game's short sounds and its background music through two audio sources.
// Sounds are asked for by an integer sound type (TesselSounds::ESoundType); each type
// has a list of clips, one picked at random (index -1) or by index, and each type has a
// minimum gap between two plays, so a burst of identical events plays the sound once.
// The two switches live in the preference store as integers: "SOUND_VOLUME" (effects)
// and "BG_MUSIC_VOLUME" (music), 1 on and 0 off, read afresh each time.
//
// Not a managed singleton: Init sets the instance that I() gives; callers do nothing
// when it is absent. The start-up calls Init, then TesselSounds::InitSounds.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace tessel::game
{
class SoundManager : public Component
{
public:
    // Sound type → clips.
    using SoundTable = std::map<std::int32_t, AudioClipList>;

    Handle<AudioSource> SFXSource;   // effects, one-shot; set in the scene
    Handle<AudioSource> MusicSource; // background music; set in the scene
    // The bank's table, shared with it; empty until SetSoundsTable.
    std::shared_ptr<const SoundTable> TypeClipTable;
    // Sound type → seconds since the scene loaded at its last play; absent until Init,
    // emptied at each scene load. Real seconds: the gaps run on while the game is frozen.
    std::optional<std::map<std::int32_t, float>> SoundDelayTable;
    // Seconds between two plays of one type; 0 or less: the length of the clip asked for.
    float GlobalSoundDelayValue = 0.2f;

    // The instance set by Init; nullptr when there is none (or it was destroyed).
    static SoundManager* I() { return Instance.Get(); }
    static SoundManager* Get() { return Instance.Get(); }

    // "SOUND_VOLUME": 1 effects on, 0 off.
    int SFCVolume() const;
    void SetSFCVolume(int value);
    // "BG_MUSIC_VOLUME": 1 music on, 0 off.
    int BGMusicVolume() const;
    void SetBGMusicVolume(int value);
    bool IsMuted() const { return SFCVolume() == 0; }
    bool IsMusicMuted() const { return BGMusicVolume() == 0; }

    void Init();
    // Installs the table and, when a clip is given, starts it on the music source
    // (whatever the music switch: switched off it plays at volume 0).
    void SetSoundsTable(std::shared_ptr<const SoundTable> table, AudioClipPtr bgMusicClip);
    // Plays one clip of `type`: a random one for a negative `index`. False when effects
    // are off, the type or clip is missing, or the type played less than a gap ago.
    bool PlaySound(std::int32_t type, std::int32_t index);
    // Plays `clip` on the effects source with no switch or gap test.
    void PlaySound(const AudioClipPtr& clip);
    // PlaySound(type, index) after `delay` seconds of game time.
    void PlaySoundWithDelay(std::int32_t type, std::int32_t index, float delay);
    void SwitchMuteSFX();
    // Switching music back on restarts the track from its beginning.
    void SwitchMuteMusic();
    // Silences (true) or restores (false) both sources around an advertisement, whatever
    // the switches; restoring sets each source to its own switch's volume.
    void TemporaryDisableSounds(bool bDisable);

    void RemapReferences(const CloneMap& map) override
    {
        map.Remap(SFXSource);
        map.Remap(MusicSource);
    }
    void OnDestroy() override;

    // Real seconds since the current scene loaded (or, before any load was seen, since
    // the game time of this scene began); the clock of SoundDelayTable.
    float SecondsSinceSceneLoad() const;

private:
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);

    double SceneLoadRealTime = 0.0; // Time::RealTimeAsDouble() at the last scene load

    static inline Handle<SoundManager> Instance;
};
} // namespace tessel::game
