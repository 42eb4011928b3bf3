/*
 * Plays sound effects by type name and background music, with the volumes kept as preferences.
 * Init has to run first: it publishes the instance, applies the stored volumes and subscribes to
 * scene loads. Each load then refills TypeClipTable from the scene's SceneAudio, and PlaySound by
 * name chooses from that table. SoundDelayTable and SceneLoadRealTime are reset together, because
 * the recorded play times count from that moment.
 */
#include "game/framework/Audio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Routine.h"
#include "game/framework/SceneAudio.h"
#include "game/framework/SoundGap.h"
#include "game/framework/Constants.h"

namespace tessel::game
{
namespace
{
constexpr std::string_view SoundVolumeKey = Constants::PrefKeys::SoundVolume;
constexpr std::string_view MusicVolumeKey = Constants::PrefKeys::MusicVolume;

// Searches the root objects in order and takes the first match; null when no root has one beneath
// it.
SceneAudio* FindSceneAudio(const Scene& scene)
{
    for (SceneObject* root : scene.GetRootObjects())
    {
        if (SceneAudio* found = root->GetComponentInChildren<SceneAudio>())
        {
            return found;
        }
    }
    return nullptr;
}
} // namespace

float Audio::SFXVolume() const { return Prefs::GetFloat(SoundVolumeKey, 1.0f); }
void Audio::SetSFXVolumePref(float value) { Prefs::SetFloat(SoundVolumeKey, value); }
float Audio::BGMusicVolume() const { return Prefs::GetFloat(MusicVolumeKey, 1.0f); }
void Audio::SetBGMusicVolumePref(float value) { Prefs::SetFloat(MusicVolumeKey, value); }
float Audio::LastActiveSFXVolume() const { return Prefs::GetFloat(LastActiveSFXVolumeKey, 1.0f); }
void Audio::SetLastActiveSFXVolume(float value) { Prefs::SetFloat(LastActiveSFXVolumeKey, value); }
float Audio::LastActiveBGVolume() const { return Prefs::GetFloat(LastActiveBGVolumeKey, 1.0f); }
void Audio::SetLastActiveBGVolume(float value) { Prefs::SetFloat(LastActiveBGVolumeKey, value); }

void Audio::Init()
{
    SoundDelayTable.emplace();
    // Dates the clock back to the load of the scene already running: at real time 50 with a level
    // time of 8 it becomes 42, so SecondsSinceSceneLoad starts at 8.
    SceneLoadRealTime = Time::RealTimeAsDouble() - Time::TimeSinceLevelLoad();
    if (AudioSource* sfx = SFXSource.Get())
    {
        sfx->SetVolume(SFXVolume());
    }
    if (AudioSource* music = MusicSource.Get())
    {
        music->SetVolume(BGMusicVolume());
    }
    Event<Scene&, LoadSceneMode>& loaded = GetSceneObject().GetEngine().GetScenes().SceneLoaded;
    // Removing first keeps a repeated Init from subscribing twice, which would rebuild the tables
    // and restart the music twice per load.
    loaded.Unsubscribe(this, &Audio::OnSceneLoaded);
    loaded.Subscribe(this, &Audio::OnSceneLoaded);
    Instance = Handle<Audio>(this);
}

void Audio::OnDestroy()
{
    GetSceneObject().GetEngine().GetScenes().SceneLoaded.Unsubscribe(this, &Audio::OnSceneLoaded);
}

void Audio::OnSceneLoaded(Scene& scene, LoadSceneMode) { InitSoundTableForScene(scene); }

void Audio::InitSoundTableForScene(Scene& scene)
{
    // Emptied before the search, so a scene without a SceneAudio is left with no clips rather than
    // those of the previous scene.
    TypeClipTable.emplace();
    SoundDelayTable.emplace();
    SceneLoadRealTime = Time::RealTimeAsDouble();
    SceneAudio* sceneAudio = FindSceneAudio(scene);
    if (!sceneAudio)
    {
        Log::Error("Unable to load sounds for Current Scene! " +
                       GetSceneObject().GetEngine().GetScenes().GetActiveScene().GetName(),
                   &GetSceneObject());
        return;
    }
    for (const AudioClipPtr& clip : sceneAudio->AllClips)
    {
        if (!clip)
        {
            continue;
        }
        std::string name = SceneAudio::TypeNameOf(clip->GetName());
        // A clip whose name gives no type cannot be asked for by name. Clips of one type share a
        // list, in AllClips order.
        if (!name.empty())
        {
            (*TypeClipTable)[std::move(name)].push_back(clip);
        }
    }
    // A scene without music of its own leaves the source untouched.
    if (sceneAudio->BGMusic)
    {
        if (AudioSource* music = MusicSource.Get())
        {
            music->Clip = sceneAudio->BGMusic;
            music->Play();
        }
    }
}

float Audio::SecondsSinceSceneLoad() const
{
    // Subtracts as doubles and narrows only the small result, since a float loses fractions of a
    // second once the clock is large.
    return static_cast<float>(Time::RealTimeAsDouble() - SceneLoadRealTime);
}

void Audio::SetSFXVolume(float v)
{
    SetSFXVolumePref(v);
    if (AudioSource* sfx = SFXSource.Get())
    {
        sfx->SetVolume(v);
    }
}

void Audio::SetMusicVolume(float v)
{
    SetBGMusicVolumePref(v);
    if (AudioSource* music = MusicSource.Get())
    {
        music->SetVolume(v);
    }
}

void Audio::TemporaryDisableSounds(bool bDisable)
{
    // Without this return, a call with false would turn the source up although the player has
    // effects off.
    if (SFXVolume() == 0.0f)
    {
        return;
    }
    if (AudioSource* sfx = SFXSource.Get())
    {
        sfx->SetVolume(bDisable ? 0.0f : 1.0f);
    }
}

bool Audio::PlaySound(std::string_view name, int index)
{
    AudioSource* sfx = SFXSource.Get();
    if (!sfx || SFXVolume() == 0.0f || !TypeClipTable)
    {
        return false;
    }
    // Real time, so that gaps run on behind a frozen game (see SoundManager::PlaySound).
    const float now = SecondsSinceSceneLoad();
    return PlayFromTableAfterGap(*sfx, *TypeClipTable, name, index, SoundDelayTable, GlobalSoundDelayValue, now,
                                 GetSceneObject());
}

void Audio::PlaySound(const AudioClipPtr& clip)
{
    // Neither the gap table nor the stored volume is consulted here; only the source's own volume
    // governs loudness.
    if (AudioSource* sfx = SFXSource.Get())
    {
        sfx->PlayOneShot(clip);
    }
}

void Audio::PlaySoundWithDelay(std::string name, int index, float delay)
{
    // The callback owns the name because it runs after this call has returned. The volume and gap
    // checks happen then, so the sound can still be refused.
    CallAfter(delay, [this, name = std::move(name), index] { PlaySound(name, index); });
}
} // namespace tessel::game
