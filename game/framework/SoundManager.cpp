#include "game/framework/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Routine.h"
#include "game/framework/SoundGap.h"
#include "game/framework/Constants.h"

namespace tessel::game
{
namespace
{
constexpr std::string_view SoundVolumeKey = Constants::PrefKeys::SoundVolume;
constexpr std::string_view MusicVolumeKey = Constants::PrefKeys::MusicVolume;
} // namespace

int SoundManager::SFCVolume() const { return Prefs::GetInt(SoundVolumeKey, 1); }
void SoundManager::SetSFCVolume(int value) { Prefs::SetInt(SoundVolumeKey, value); }
int SoundManager::BGMusicVolume() const { return Prefs::GetInt(MusicVolumeKey, 1); }
void SoundManager::SetBGMusicVolume(int value) { Prefs::SetInt(MusicVolumeKey, value); }

void SoundManager::Init()
{
    // Must exist before the first PlaySound by type: without a table the gap test is skipped and
    // an error is logged for each sound.
    SoundDelayTable.emplace();
    // Init runs once the first scene is up; what it has run of game time is as good an
    // estimate of its real time as there is.
    SceneLoadRealTime = Time::RealTimeAsDouble() - Time::TimeSinceLevelLoad();
    if (AudioSource* sfx = SFXSource.Get())
    {
        sfx->SetVolume(static_cast<float>(SFCVolume()));
    }
    if (AudioSource* music = MusicSource.Get())
    {
        music->SetVolume(static_cast<float>(BGMusicVolume()));
    }
    // A second Init must not leave a second subscription behind.
    Event<Scene&, LoadSceneMode>& loaded = GetSceneObject().GetEngine().GetScenes().SceneLoaded;
    loaded.Unsubscribe(this, &SoundManager::OnSceneLoaded);
    loaded.Subscribe(this, &SoundManager::OnSceneLoaded);
    Instance = Handle<SoundManager>(this);
}

void SoundManager::OnDestroy()
{
    GetSceneObject().GetEngine().GetScenes().SceneLoaded.Unsubscribe(this, &SoundManager::OnSceneLoaded);
}

void SoundManager::OnSceneLoaded(Scene&, LoadSceneMode)
{
    // The noted times count from the previous load, so they go together with the clock. A play
    // noted at 50 s would otherwise block its type until 50.2 s into the new scene.
    SoundDelayTable.emplace();
    SceneLoadRealTime = Time::RealTimeAsDouble();
}

float SoundManager::SecondsSinceSceneLoad() const
{
    return static_cast<float>(Time::RealTimeAsDouble() - SceneLoadRealTime);
}

void SoundManager::SetSoundsTable(std::shared_ptr<const SoundTable> table, AudioClipPtr bgMusicClip)
{
    TypeClipTable = std::move(table);
    if (bgMusicClip)
    {
        if (AudioSource* music = MusicSource.Get())
        {
            music->Clip = std::move(bgMusicClip);
            music->Play();
        }
    }
}

bool SoundManager::PlaySound(std::int32_t type, std::int32_t index)
{
    AudioSource* sfx = SFXSource.Get();
    // Tested before the gap, so a request refused here notes no play time and cannot hold back a
    // later one.
    if (!sfx || SFCVolume() == 0 || !TypeClipTable)
    {
        return false;
    }
    // Real time, not game time: behind a frozen game (time scale 0) game time stands
    // still, and every button of a panel would click once and then never again.
    const float now = SecondsSinceSceneLoad();
    // With the 0.2 s delay, a type played at 3.0 is refused at 3.1 and plays again once the clock
    // is past 3.2.
    return PlayFromTableAfterGap(*sfx, *TypeClipTable, type, index, SoundDelayTable, GlobalSoundDelayValue, now,
                                 GetSceneObject());
}

void SoundManager::PlaySound(const AudioClipPtr& clip)
{
    if (AudioSource* sfx = SFXSource.Get())
    {
        sfx->PlayOneShot(clip);
    }
}

void SoundManager::PlaySoundWithDelay(std::int32_t type, std::int32_t index, float delay)
{
    // The switch and the gap are tested when the delay ends, not when the call is made.
    CallAfter(delay, [this, type, index] { PlaySound(type, index); });
}

void SoundManager::SwitchMuteSFX()
{
    // Any stored value other than 0 counts as on, so the switch goes to 0 from it.
    const int value = SFCVolume() == 0 ? 1 : 0;
    SetSFCVolume(value);
    if (AudioSource* sfx = SFXSource.Get())
    {
        sfx->SetVolume(static_cast<float>(value));
    }
}

void SoundManager::SwitchMuteMusic()
{
    const int value = BGMusicVolume() == 0 ? 1 : 0;
    SetBGMusicVolume(value);
    if (AudioSource* music = MusicSource.Get())
    {
        music->SetVolume(static_cast<float>(value));
        // Switching off only sets the volume to 0; it does not stop the track.
        if (value == 1)
        {
            music->Play();
        }
    }
}

void SoundManager::TemporaryDisableSounds(bool bDisable)
{
    // Restoring gives each source the volume of its own switch: the player's music switch
    // survives an ad, and with effects off the music still goes quiet under one.
    const float effects = bDisable ? 0.0f : static_cast<float>(SFCVolume());
    const float music = bDisable ? 0.0f : static_cast<float>(BGMusicVolume());
    if (AudioSource* sfx = SFXSource.Get())
    {
        sfx->SetVolume(effects);
    }
    if (AudioSource* source = MusicSource.Get())
    {
        source->SetVolume(music);
    }
}
} // namespace tessel::game
