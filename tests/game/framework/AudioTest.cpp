/*
 * Checks the sound manager from clip names to playback: a name yields a type, a scene load fills a
 * table of clips by type, and play requests choose from that table. The shared fixture keeps the
 * manager and its two sources across scene loads and registers one scene with sounds and one
 * without. Tests that load a scene call Init first, then move game time between plays and count
 * what the mixer started on the effects source. A derived fixture adds components that play
 * through the same manager.
 */
#include "game/framework/Audio.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/framework/PlayAudio.h"
#include "game/framework/SceneAudio.h"
#include "tests/engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::game;
using tessel::test::ConstantClip;

// The prefix must match exactly, case included and at the very start, or the type is empty. An
// underscore right after the prefix does not end the type, so S__x gives _x.
TEST(SceneAudio, TheTypeIsTheNameAfterThePrefixUpToTheNextUnderscore)
{
    struct Case
    {
        const char* Clip;
        const char* Type;
    };
    const Case cases[] = {
        {"S_Hit_02", "Hit"}, {"S_Hit", "Hit"},   {"S_Click_1_b", "Click"}, {"S__x", "_x"},
        {"S_", ""},          {"Music", ""},      {"s_Hit", ""},            {"XS_Hit", ""},
        {"", ""},            {"S_Hit_", "Hit"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SceneAudio::TypeNameOf(c.Clip), c.Type) << c.Clip;
    }
}

namespace
{
struct AudioTest : ::testing::Test
{
    // Declared first, so it is in place before the engine and destroyed after it; the volume
    // settings then stay in memory for the whole test.
    ScopedInMemoryPrefs Preferences;
    Engine TestEngine;
    AudioMixer Mixer{44100};
    AudioSource* Sfx = nullptr;
    AudioSource* Music = nullptr;
    Audio* Manager = nullptr;
    AudioClipPtr Track = ConstantClip("BG", 4410, 0.1f);

    AudioTest()
    {
        // A fixed seed makes the random choices repeat from run to run.
        Random::Global().Seed(7);
        AudioMixer::SetCurrent(&Mixer);
        SceneObject& object = TestEngine.CreateObject("Audio");
        // The tests go on using the raw pointers below after loading scenes, so this object must
        // survive a load.
        object.KeepAcrossLoads();
        Sfx = object.AddComponent<AudioSource>();
        Music = object.AddComponent<AudioSource>();
        Manager = object.AddComponent<Audio>();
        Manager->SFXSource = Sfx;
        Manager->MusicSource = Music;
        // A local copy lets the scene builder hold the clip itself instead of a pointer to the
        // fixture.
        AudioClipPtr track = Track;
        TestEngine.GetScenes().Register("Game", [track](Scene& scene) {
            SceneAudio* sceneAudio = scene.CreateObject("SceneAudio").AddComponent<SceneAudio>();
            // Mixes in an untyped clip and a null entry, which must both be skipped. The two Hit
            // clips are apart and out of name order, to show that the table follows the order of
            // this list.
            sceneAudio->AllClips = {ConstantClip("S_Click_1", 441, 0.1f), ConstantClip("S_Click_2", 441, 0.1f),
                                    ConstantClip("Music", 441, 0.1f),     ConstantClip("S_Hit_02", 441, 0.1f),
                                    nullptr,                              ConstantClip("S_Hit", 441, 0.1f)};
            sceneAudio->BGMusic = track;
        });
        TestEngine.GetScenes().Register("Empty", [](Scene&) {});
    }
    // Runs before the members are destroyed, so the current mixer is cleared while Mixer still
    // exists. The engine, declared earlier, is destroyed after the mixer and must not find it as
    // the current one.
    ~AudioTest() override { AudioMixer::SetCurrent(nullptr); }

    // Asks by the key of the effects source, so the music is left out. The tests count on a
    // started clip staying listed, which makes the size a running total.
    std::vector<std::string> Started() const
    {
        std::vector<std::string> names;
        for (const AudioClipPtr& clip : Mixer.GetPlayingClips(Sfx->GetMixerKey()))
        {
            names.push_back(clip->GetName());
        }
        return names;
    }
};
} // namespace

TEST_F(AudioTest, ASceneLoadGathersTheClipsByNameAndStartsItsMusic)
{
    Manager->Init();
    EXPECT_EQ(Audio::I(), Manager);
    EXPECT_FALSE(Manager->PlaySound("Click", -1)) << "no table before a scene load";
    TestEngine.GetScenes().LoadScene("Game");
    ASSERT_TRUE(Manager->TypeClipTable);
    const auto& table = *Manager->TypeClipTable;
    ASSERT_EQ(table.size(), 2u);
    ASSERT_EQ(table.at("Click").size(), 2u);
    EXPECT_EQ(table.at("Click")[1]->GetName(), "S_Click_2");
    ASSERT_EQ(table.at("Hit").size(), 2u);
    EXPECT_EQ(table.at("Hit")[0]->GetName(), "S_Hit_02");
    EXPECT_EQ(Music->Clip, Track);
    EXPECT_TRUE(Music->IsPlaying());

    // Index 1 of Hit is S_Hit, the second in list order. Click has two clips, so index 2 is
    // refused; that refusal must not start the gap, as the -1 request at the same game time still
    // plays.
    EXPECT_TRUE(Manager->PlaySound("Hit", 1));
    EXPECT_FALSE(Manager->PlaySound("Music", -1));
    EXPECT_FALSE(Manager->PlaySound("Click", 2));
    EXPECT_TRUE(Manager->PlaySound("Click", -1));
    EXPECT_EQ(Started().size(), 2u);
    EXPECT_EQ(Started()[0], "S_Hit");
}

TEST_F(AudioTest, TwoPlaysOfATypeWithinTheDefaultGapPlayOnce)
{
    Manager->Init();
    TestEngine.GetScenes().LoadScene("Game");
    TestEngine.RunUntilGameTime(1.0, 0.05f);
    EXPECT_TRUE(Manager->PlaySound("Click", -1));
    TestEngine.RunUntilGameTime(1.05, 0.05f);
    // The gap is kept per type: Click is refused 0.05 s after its last play, while Hit may start
    // at the same moment. At 1.15, 0.15 s after the accepted Click, the type plays again.
    EXPECT_FALSE(Manager->PlaySound("Click", -1));
    EXPECT_TRUE(Manager->PlaySound("Hit", -1));
    TestEngine.RunUntilGameTime(1.15, 0.05f);
    EXPECT_TRUE(Manager->PlaySound("Click", -1));
    // Due at 1.15 + 0.2 = 1.35 s, so the count is still 3 at 1.3 and becomes 4 by 1.4.
    Manager->PlaySoundWithDelay("Hit", 0, 0.2f);
    TestEngine.RunUntilGameTime(1.3, 0.05f);
    EXPECT_EQ(Started().size(), 3u);
    TestEngine.RunUntilGameTime(1.4, 0.05f);
    EXPECT_EQ(Started().size(), 4u);
    EXPECT_EQ(Started().back(), "S_Hit_02");
}

TEST_F(AudioTest, ASceneWithoutSceneAudioIsReportedAndPlaysNothing)
{
    Manager->Init();
    TestEngine.GetScenes().LoadScene("Game");
    // Starts after the first load, so only the load of the scene without sounds is captured. That
    // load must also drop the old table, or Click and Hit would still play below.
    LogCapture capture;
    TestEngine.GetScenes().LoadScene("Empty");
    EXPECT_EQ(capture.Count(LogLevel::Error, "Unable to load sounds for Current Scene! Empty"), 1);
    for (const char* name : {"Click", "Hit", "", "Music"})
    {
        EXPECT_FALSE(Manager->PlaySound(name, -1)) << name;
    }
}

TEST_F(AudioTest, VolumesAreFloatSettingsAndTheTemporarySilenceLeavesTheMusic)
{
    Manager->Init();
    TestEngine.GetScenes().LoadScene("Game");
    EXPECT_EQ(Manager->LastActiveSFXVolume(), 1.0f);
    EXPECT_EQ(Manager->LastActiveBGVolume(), 1.0f);
    // The setter writes through to the preferences as a float, which the next line reads back by
    // key.
    Manager->SetLastActiveBGVolume(0.25f);
    EXPECT_EQ(Prefs::GetFloat(Audio::LastActiveBGVolumeKey), 0.25f);

    Manager->SetMusicVolume(0.5f);
    EXPECT_EQ(Music->GetVolume(), 0.5f);
    EXPECT_EQ(Manager->BGMusicVolume(), 0.5f);
    // Silences the effects source alone; lifting the silence brings back its volume of 1.
    Manager->TemporaryDisableSounds(true);
    EXPECT_EQ(Sfx->GetVolume(), 0.0f);
    EXPECT_EQ(Music->GetVolume(), 0.5f);
    Manager->TemporaryDisableSounds(false);
    EXPECT_EQ(Sfx->GetVolume(), 1.0f);

    Manager->SetSFXVolume(0.0f);
    EXPECT_TRUE(Manager->IsMuted());
    EXPECT_FALSE(Manager->PlaySound("Click", -1));
    Manager->TemporaryDisableSounds(false); // effects off: nothing changes
    EXPECT_EQ(Sfx->GetVolume(), 0.0f);

    // The integer switch of the other manager under the same key reads as absent here.
    Prefs::SetInt("SOUND_VOLUME", 0);
    // The fallback is the default of 1, not the 0 just stored as an integer.
    EXPECT_EQ(Manager->SFXVolume(), 1.0f);
}

TEST_F(AudioTest, WithoutInitTheInstanceIsEmptyAndPlayAudioPlaysNothing)
{
    EXPECT_EQ(Audio::I(), nullptr);
    SceneObject& object = TestEngine.CreateObject("Sign");
    PlayAudio* play = object.AddComponent<PlayAudio>();
    play->OnDisableSound = "Click";
    // Switching the object off asks for its sound, which must cope with an empty instance.
    object.SetActive(false);
    EXPECT_TRUE(Started().empty());
}

namespace
{
struct PlayAudioTest : AudioTest
{
    PlayAudioTest()
    {
        // The base constructor has already registered the scenes, so the load can run here.
        Manager->Init();
        TestEngine.GetScenes().LoadScene("Game");
    }
    // An inactive object with a button and a PlayAudio that names all three sounds.
    PlayAudio& MakeSpeaker(glm::vec3 position, bool bOnScreenOnly)
    {
        SceneObject& object = TestEngine.CreateObject("Speaker");
        // Kept inactive until the test switches it on, so the sound names and the screen rule are
        // set before the enable sound is due.
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Button>();
        PlayAudio* play = object.AddComponent<PlayAudio>();
        play->OnEnableSound = "Click";
        play->OnDisableSound = "Hit";
        play->OnClickSound = "Click";
        play->bOnScreenOnly = bOnScreenOnly;
        return *play;
    }
    // Waits 5 * 0.05 = 0.25 s, longer than the default gap, so the next sound of the same type is
    // not refused.
    void Later() { TestEngine.RunFrames(5, 0.05f); }
};
} // namespace

TEST_F(PlayAudioTest, PlaysOnEnableOnClickAndOnDisable)
{
    PlayAudio& play = MakeSpeaker(glm::vec3(0.0f), false);
    SceneObject& object = play.GetSceneObject();
    object.SetActive(true);
    EXPECT_EQ(Started().size(), 1u);
    Later();
    object.GetComponent<Button>()->Clicked.Raise();
    EXPECT_EQ(Started().size(), 2u);
    // No wait is needed before this, because the disable sound is of another type than the click.
    object.SetActive(false);
    ASSERT_EQ(Started().size(), 3u);
    // Either Hit clip may be chosen, so only their common start is compared.
    EXPECT_EQ(Started().back().substr(0, 5), "S_Hit");
    Later();
    object.GetComponent<Button>()->Clicked.Raise(); // unsubscribed while disabled
    EXPECT_EQ(Started().size(), 3u);
}

TEST_F(PlayAudioTest, OnScreenOnlyPlaysNothingForAnObjectOffTheCamerasScreen)
{
    TestEngine.CreateObject("Camera").AddComponent<Camera>(); // at the origin, looking along +Z
    // At x = 500 and only 10 ahead, the object lies far to the side of the view. Enabling,
    // clicking and disabling must then all stay silent.
    PlayAudio& away = MakeSpeaker(glm::vec3(500.0f, 0.0f, 10.0f), true);
    away.GetSceneObject().SetActive(true);
    Later();
    away.GetSceneObject().GetComponent<Button>()->Clicked.Raise();
    away.GetSceneObject().SetActive(false);
    EXPECT_TRUE(Started().empty());

    PlayAudio& ahead = MakeSpeaker(glm::vec3(0.0f, 0.0f, 10.0f), true);
    ahead.GetSceneObject().SetActive(true);
    EXPECT_EQ(Started().size(), 1u);
}
