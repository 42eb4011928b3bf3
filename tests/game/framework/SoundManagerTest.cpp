/*
 * Checks which sound requests start a clip, and how the stored switches for effects and music act
 * on the two sources. A request goes through the manager to the effects source and on to a mixer,
 * whose list of playing clips the tests count. Nothing leaves that list unless audio is rendered,
 * so the count is the number of sounds started so far. Init comes first and the sound table after
 * it, with the mixer already set as current. The manager instance, the current mixer, the
 * preferences and the time scale are shared static state, which the fixture or the test sets up
 * and puts back.
 */
#include "game/framework/SoundManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/framework/TesselSounds.h"
#include "game/core/GameSounds.h"
#include "game/framework/Constants.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

using namespace tessel;
using namespace tessel::game;
using tessel::test::ConstantClip;

namespace
{
// A sound manager with its two sources on one kept object, playing into a test mixer.
struct SoundRig
{
    // These point into the scene object made by the constructor, so they are valid only as long as
    // that object lives.
    AudioSource* Sfx = nullptr;
    AudioSource* Music = nullptr;
    SoundManager* Manager = nullptr;

    explicit SoundRig(Engine& engine)
    {
        SceneObject& object = engine.CreateObject("Sounds");
        // Without this a scene load would remove the manager, and its behaviour across loads could
        // not be tested.
        object.KeepAcrossLoads();
        Sfx = object.AddComponent<AudioSource>();
        Music = object.AddComponent<AudioSource>();
        Music->bLoop = true;
        Manager = object.AddComponent<SoundManager>();
        // The sources are connected by hand, and Init is left to the test, so that the state
        // before Init can be checked too.
        Manager->SFXSource = Sfx;
        Manager->MusicSource = Music;
    }
};

std::shared_ptr<SoundManager::SoundTable> MakeTable()
{
    // Each call builds a new table. Clip lengths are in samples at 44100 per second: 441 is 0.01
    // s, 4410 is 0.1 s and 22050 is 0.5 s.
    auto table = std::make_shared<SoundManager::SoundTable>();
    (*table)[TesselSounds::UI_CLICK] = {ConstantClip("Click", 441, 0.1f)};
    (*table)[TesselSounds::LAUNCH] = {ConstantClip("Launch_1", 4410, 0.1f), ConstantClip("Launch_2", 4410, 0.1f),
                                      ConstantClip("Launch_3", 4410, 0.1f)};
    (*table)[TesselSounds::SIMPLE_HIT] = {ConstantClip("Hit", 4410, 0.1f)};
    // Two clips of different lengths, for the gap that follows the clip.
    (*table)[TesselSounds::SUCCESS_HIT] = {ConstantClip("Short", 4410, 0.1f), ConstantClip("Long", 22050, 0.1f)};
    (*table)[TesselSounds::BOMB] = {};
    // BOMB has an entry without clips while DOUBLER has no entry at all. These are separate ways
    // for a lookup to fail, and the test of missing parts uses both.
    return table;
}

struct SoundManagerTest : ::testing::Test
{
    // Declared first, so the in-memory preferences are in place before the manager exists and go
    // away after it. Further down, Rig needs TestEngine, and the Manager reference needs Rig.
    ScopedInMemoryPrefs Preferences;
    Engine TestEngine;
    AudioMixer Mixer{44100};
    SoundRig Rig{TestEngine};
    SoundManager& Manager = *Rig.Manager;
    AudioClipPtr Track = ConstantClip("Track", 44100, 0.2f);

    SoundManagerTest()
    {
        // A fixed seed makes the choice of random clips the same in every run.
        Random::Global().Seed(20240601);
        AudioMixer::SetCurrent(&Mixer);
    }
    // The mixer is a member, so the static pointer to it has to be cleared before it is destroyed.
    // The destructor body runs ahead of the members' own destruction.
    ~SoundManagerTest() override { AudioMixer::SetCurrent(nullptr); }

    void Install()
    {
        // Init prepares the table of last play times, which requests report as an error when it is
        // missing. Handing over the sounds afterwards also starts the music track.
        Manager.Init();
        Manager.SetSoundsTable(MakeTable(), Track);
    }
    // One-shots started on the effects source and not finished (nothing is rendered).
    std::size_t Started() const { return Mixer.GetPlayingClips(Rig.Sfx->GetMixerKey()).size(); }
    // Takes a point in game time, not a duration, and moves there in frames of 0.05 s.
    void RunTo(double gameTime) { TestEngine.RunUntilGameTime(gameTime, 0.05f); }
    void RenderSeconds(float seconds)
    {
        // Rendering is what moves playback forward, separately from the engine's clock. The buffer
        // holds two floats per frame: 0.5 s is 22050 frames and 44100 floats, and Render is given
        // the frames.
        std::vector<float> out(static_cast<std::size_t>(seconds * 44100.0f) * 2);
        Mixer.Render(out.data(), static_cast<int>(out.size() / 2));
    }
};
} // namespace

TEST_F(SoundManagerTest, EachTypeWaitsItsOwnGapAndADroppedRequestIsNotQueued)
{
    Install();
    struct Request
    {
        double Time;
        std::int32_t Type;
        bool bPlays;
    };
    // The times also show that a refused request does not restart the gap: LAUNCH plays at 0.25,
    // only 0.15 s after the refusal at 0.1. At 0.35 it is refused again, 0.1 s after that second
    // play.
    const Request requests[] = {
        {0.0, TesselSounds::LAUNCH, true},
        {0.1, TesselSounds::LAUNCH, false},     // within 0.2 s of the first
        {0.1, TesselSounds::SIMPLE_HIT, true},  // another type plays
        {0.1, TesselSounds::SIMPLE_HIT, false}, // the same frame again
        {0.25, TesselSounds::LAUNCH, true},     // 0.25 s after the first
        {0.35, TesselSounds::LAUNCH, false},
        {0.5, TesselSounds::SIMPLE_HIT, true},
    };
    std::size_t played = 0;
    for (const Request& request : requests)
    {
        RunTo(request.Time);
        EXPECT_EQ(Manager.PlaySound(request.Type, -1), request.bPlays) << request.Time << " type " << request.Type;
        played += request.bPlays ? 1 : 0;
        EXPECT_EQ(Started(), played);
    }
    // Another 1.5 s pass without a request, so a refused sound that had been kept for later would
    // show up in the count.
    RunTo(2.0);
    EXPECT_EQ(Started(), played);
}

TEST_F(SoundManagerTest, TheGapMustHavePassedStrictly)
{
    Install();
    Manager.GlobalSoundDelayValue = 0.25f;
    // Frames of 1/16 s keep every time exact.
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
    // Four frames of 0.0625 s make exactly 0.25, equal to the gap, and that is still too early.
    // One more frame gives 0.3125 and the sound plays.
    TestEngine.RunUntilGameTime(0.25, 0.0625f);
    EXPECT_FALSE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
    TestEngine.RunUntilGameTime(0.3125, 0.0625f);
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
}

TEST_F(SoundManagerTest, GapsRunOnInRealTimeWhileTheGameIsFrozen)
{
    // The buttons of a panel that froze the game must click at every press, not once.
    Install();
    RunTo(1.0);
    // From here on each step adds 0.05 s of real time while game time stands still. A gap measured
    // in game time would never end.
    Time::SetTimeScale(0.0f);
    TestEngine.Step(0.05f);
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::UI_CLICK, -1));
    TestEngine.RunFrames(3, 0.05f);
    EXPECT_FALSE(Manager.PlaySound(TesselSounds::UI_CLICK, -1)) << "0.15 s of real time later";
    TestEngine.RunFrames(2, 0.05f);
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::UI_CLICK, -1)) << "0.25 s of real time later";
    // The time scale is static, so it is set back before the test ends.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(Started(), 2u);
}

TEST_F(SoundManagerTest, WithoutAGlobalGapATypeWaitsTheLengthOfTheClipAskedFor)
{
    Install();
    // Zero and a negative value both mean that there is no common gap.
    for (float gap : {0.0f, -1.0f})
    {
        Manager.GlobalSoundDelayValue = gap;
        const double start = Time::GetTimeAsDouble();
        EXPECT_TRUE(Manager.PlaySound(TesselSounds::SUCCESS_HIT, 1)); // the 0.5 s clip
        RunTo(start + 0.3);
        // 0.3 s have passed and the long clip asks for 0.5, so it is refused. The gap belongs to
        // the clip asked for now, not to the one that played last.
        EXPECT_FALSE(Manager.PlaySound(TesselSounds::SUCCESS_HIT, 1)) << gap;
        // The short clip asks for a gap of its own length, 0.1 s, which has passed.
        EXPECT_TRUE(Manager.PlaySound(TesselSounds::SUCCESS_HIT, 0)) << gap;
        // The short clip played 0.3 s after the start. By 1.0 s even the long clip's gap is over,
        // so the second round begins without a wait.
        RunTo(start + 1.0);
    }
}

TEST_F(SoundManagerTest, NothingPlaysWhenAPartIsMissing)
{
    struct Case
    {
        const char* What;
        std::int32_t Type;
        std::int32_t Index;
    };
    const Case cases[] = {
        {"index past the list", TesselSounds::LAUNCH, 5},
        {"index at the length", TesselSounds::LAUNCH, 3},
        {"empty list", TesselSounds::BOMB, -1},
        {"empty list by index", TesselSounds::BOMB, 0},
        {"type without an entry", TesselSounds::DOUBLER, -1},
        {"unknown type", 42, -1},
    };
    // Init without a table comes first, because once the table is set the case of no table can no
    // longer be reached.
    Manager.Init();
    EXPECT_FALSE(Manager.PlaySound(TesselSounds::LAUNCH, -1)) << "no table";
    Manager.SetSoundsTable(MakeTable(), nullptr);
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Manager.PlaySound(c.Type, c.Index)) << c.What;
    }
    // A request that fails must not record a time. If it did, the valid request on the next line,
    // made at the same game time, would be refused.
    EXPECT_TRUE(Manager.SoundDelayTable->empty());
    // Index 2 is the last of the three LAUNCH clips, the counterpart to the refused index 3.
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, 2));
    Manager.SFXSource = nullptr;
    // Enough time passes that no gap can explain the refusal, which leaves the missing source as
    // its cause.
    RunTo(1.0);
    EXPECT_FALSE(Manager.PlaySound(TesselSounds::SIMPLE_HIT, -1)) << "no effects source";
    Manager.PlaySound(Track); // nothing to play it on: no effect
    EXPECT_EQ(Started(), 1u);
}

TEST_F(SoundManagerTest, WithEffectsOffNothingPlaysAndNoTimeIsRecorded)
{
    Install();
    Manager.SwitchMuteSFX();
    EXPECT_TRUE(Manager.IsMuted());
    // The default of 1 differs from the expected 0, so the check passes only if the switch was
    // really written.
    EXPECT_EQ(Prefs::GetInt(Constants::PrefKeys::SoundVolume, 1), 0);
    EXPECT_EQ(Rig.Sfx->GetVolume(), 0.0f);
    EXPECT_FALSE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
    EXPECT_FALSE(Manager.SoundDelayTable->contains(TesselSounds::LAUNCH));
    // 0.05 s is well inside the usual gap of 0.2 s. The sound can play below only because the
    // muted request left no time behind.
    RunTo(0.05);
    Manager.SwitchMuteSFX();
    EXPECT_FALSE(Manager.IsMuted());
    EXPECT_EQ(Rig.Sfx->GetVolume(), 1.0f);
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, -1)); // no gap left from the muted request
    // A clip asked for directly ignores the switch and the gaps.
    Manager.SwitchMuteSFX();
    // Effects are off again here, yet the clip starts and makes the count 2, together with the
    // LAUNCH sound before it.
    Manager.PlaySound(Track);
    EXPECT_EQ(Started(), 2u);
}

TEST_F(SoundManagerTest, ARandomClipComesFromTheWholeList)
{
    Install();
    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i)
    {
        // Requests are 0.3 s apart, longer than the gap, so each of the 40 is allowed to play.
        RunTo(0.3 * (i + 1));
        ASSERT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
        // The clip started last is at the back of the mixer's list, so this is the one just
        // chosen.
        heard.insert(Mixer.GetPlayingClips(Rig.Sfx->GetMixerKey()).back()->GetName());
    }
    // If the three clips are equally likely, the chance that 40 draws miss one of them is below
    // one in a million.
    EXPECT_EQ(heard, (std::set<std::string>{"Launch_1", "Launch_2", "Launch_3"}));
}

TEST_F(SoundManagerTest, ASceneLoadLetsEveryTypePlayAtOnce)
{
    Install();
    TestEngine.GetScenes().Register("Next", [](Scene&) {});
    RunTo(3.0);
    ASSERT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
    ASSERT_TRUE(Manager.PlaySound(TesselSounds::SIMPLE_HIT, -1));
    TestEngine.GetScenes().LoadScene("Next");
    ASSERT_EQ(SoundManager::I(), &Manager); // kept across the load
    // No frame is stepped after the first two sounds, so their gaps cannot have run out. The types
    // are free again only because the load emptied the table. The last request shows that gaps
    // apply again afterwards.
    EXPECT_TRUE(Manager.SoundDelayTable->empty());
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::SIMPLE_HIT, -1));
    EXPECT_FALSE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
}

TEST_F(SoundManagerTest, WithoutInitTheMissingDelayTableIsReportedAndTheSoundStillPlays)
{
    // The rig already exists at this point, so creating the component alone does not register the
    // instance.
    EXPECT_EQ(SoundManager::I(), nullptr);
    Manager.SetSoundsTable(MakeTable(), nullptr);
    LogCapture capture;
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, -1));
    EXPECT_TRUE(Manager.PlaySound(TesselSounds::LAUNCH, -1)); // nothing recorded, no gap
    // One error per request: the missing table is reported each time and does not stop the sound.
    ASSERT_EQ(capture.Count(LogLevel::Error, "[ERROR] SoundManager Error! SoundDelayTable is nt initilized!"), 2);
    EXPECT_EQ(capture.Records()[0].Context, "Sounds");
    EXPECT_EQ(Started(), 2u);
}

TEST_F(SoundManagerTest, TheInstanceIsSetByInitAndGoesWithTheManager)
{
    EXPECT_EQ(SoundManager::I(), nullptr);
    Manager.Init();
    EXPECT_EQ(SoundManager::I(), &Manager);
    EXPECT_EQ(SoundManager::Get(), &Manager);
    Manager.Init(); // a second Init subscribes once
    // This destroys the component that Manager refers to, so neither the reference nor the
    // pointers in Rig may be used after this line.
    TestEngine.DestroyImmediate(Manager.GetSceneObject());
    EXPECT_EQ(SoundManager::I(), nullptr);
    TestEngine.GetScenes().Register("Next", [](Scene&) {});
    TestEngine.GetScenes().LoadScene("Next"); // no call into the destroyed manager
}

TEST_F(SoundManagerTest, MusicStartsWhateverTheSwitchAndSwitchingItOnRestartsTheTrack)
{
    // Stored before Install, so the track starts with the music switched off: it plays at volume 0
    // instead of waiting.
    Prefs::SetInt(Constants::PrefKeys::MusicVolume, 0);
    Install();
    EXPECT_TRUE(Rig.Music->IsPlaying());
    EXPECT_EQ(Rig.Music->Clip, Track);
    EXPECT_EQ(Rig.Music->GetVolume(), 0.0f);
    // Moves the track away from its start. Otherwise the time of 0 checked after switching on
    // would prove no restart.
    RenderSeconds(0.5f);

    Manager.SwitchMuteMusic(); // on: from the start
    EXPECT_FALSE(Manager.IsMusicMuted());
    EXPECT_EQ(Rig.Music->GetVolume(), 1.0f);
    EXPECT_EQ(Rig.Music->GetTime(), 0.0f);
    RenderSeconds(0.25f);

    Manager.SwitchMuteMusic(); // off: it runs on, silent
    EXPECT_TRUE(Manager.IsMusicMuted());
    EXPECT_EQ(Rig.Music->GetVolume(), 0.0f);
    EXPECT_TRUE(Rig.Music->IsPlaying());
    RenderSeconds(0.25f);
    // 0.25 s with the music on and 0.25 s with it off add up to 0.5, so switching off neither
    // pauses nor rewinds. The track lasts one second, so it has not looped yet.
    EXPECT_NEAR(Rig.Music->GetTime(), 0.5f, 1e-3f);
}

TEST_F(SoundManagerTest, TemporaryDisableSilencesBothSourcesAndRestoresThePlayersSwitches)
{
    struct Case
    {
        int Effects;
        int Music;
        float WantSfx; // after restoring
        float WantMusic;
    };
    const Case cases[] = {
        {1, 1, 1.0f, 1.0f},
        {1, 0, 1.0f, 0.0f}, // music switched off stays off
        {0, 1, 0.0f, 1.0f}, // effects off: the music still goes quiet under the ad
        {0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        Prefs::SetInt(Constants::PrefKeys::SoundVolume, c.Effects);
        Prefs::SetInt(Constants::PrefKeys::MusicVolume, c.Music);
        // Init is called again in each round, after that round's switches have been stored.
        Manager.Init();
        Manager.TemporaryDisableSounds(true);
        EXPECT_EQ(Rig.Sfx->GetVolume(), 0.0f) << c.Effects << c.Music;
        EXPECT_EQ(Rig.Music->GetVolume(), 0.0f) << c.Effects << c.Music;
        // Restoring must follow the stored switches and not simply set both volumes to 1, which
        // the rounds with a 0 would reveal.
        Manager.TemporaryDisableSounds(false);
        EXPECT_EQ(Rig.Sfx->GetVolume(), c.WantSfx) << c.Effects << c.Music;
        EXPECT_EQ(Rig.Music->GetVolume(), c.WantMusic) << c.Effects << c.Music;
        EXPECT_EQ(Prefs::GetInt(Constants::PrefKeys::SoundVolume, -1), c.Effects) << "the switches are left as they were";
        EXPECT_EQ(Prefs::GetInt(Constants::PrefKeys::MusicVolume, -1), c.Music);
    }
}

TEST_F(SoundManagerTest, ADelayedSoundWaitsGameTime)
{
    Install();
    Manager.PlaySoundWithDelay(TesselSounds::LAUNCH, 0, 0.5f);
    EXPECT_EQ(Started(), 0u);
    // Looks one frame before and one frame after the delay of 0.5 s.
    RunTo(0.45);
    EXPECT_EQ(Started(), 0u);
    RunTo(0.55);
    ASSERT_EQ(Started(), 1u);
    EXPECT_EQ(Mixer.GetPlayingClips(Rig.Sfx->GetMixerKey())[0]->GetName(), "Launch_1");

    Manager.PlaySoundWithDelay(TesselSounds::SIMPLE_HIT, -1, 0.1f);
    Time::SetTimeScale(0.0f);
    // 1.5 s of real time pass while the game is frozen, and the delay of 0.1 s does not move.
    // Unlike the gaps it counts game time, so it ends within the three frames run after the time
    // scale is back at 1.
    TestEngine.RunFrames(30, 0.05f);
    EXPECT_EQ(Started(), 1u);
    Time::SetTimeScale(1.0f);
    TestEngine.RunFrames(3, 0.05f);
    EXPECT_EQ(Started(), 2u);
}

TEST_F(SoundManagerTest, TheGamesShortcutPlaysARandomClipOfTheTypeWhenAManagerRuns)
{
    GameSounds::Play(ESoundType::LAUNCH); // no instance yet: nothing
    EXPECT_EQ(Started(), 0u);
    Install();
    GameSounds::Play(ESoundType::LAUNCH);
    GameSounds::Play(ESoundType::LAUNCH); // within the gap
    GameSounds::Play(ESoundType::SIMPLE_HIT);
    ASSERT_EQ(Started(), 2u);
    // The second clip started is the hit, so the repeated LAUNCH request before it was dropped and
    // not put in line.
    EXPECT_EQ(Mixer.GetPlayingClips(Rig.Sfx->GetMixerKey())[1]->GetName(), "Hit");
}

TEST(SoundManagerSettings, SwitchesAreStoredAndComeBackAfterARestart)
{
    // This test needs two engines in turn and a store in a folder, so it builds its own parts
    // instead of using the fixture.
    ScopedInMemoryPrefs scope;
    test::TempFolder folder;
    AudioMixer mixer(44100);
    AudioMixer::SetCurrent(&mixer);
    {
        // Each block is one run of the game with its own engine and manager. Only the folder
        // carries the switches from one to the next, so the store is closed at the end of a run
        // and opened again.
        Prefs::Open(folder.Path());
        Engine engine;
        SoundRig rig(engine);
        rig.Manager->Init();
        // A fresh installation has both on.
        EXPECT_EQ(rig.Manager->SFCVolume(), 1);
        EXPECT_EQ(rig.Manager->BGMusicVolume(), 1);
        rig.Manager->SwitchMuteSFX();
        rig.Manager->SwitchMuteMusic();
        Prefs::Close();
    }
    {
        Prefs::Open(folder.Path());
        Engine engine;
        SoundRig rig(engine);
        rig.Manager->Init();
        rig.Manager->SetSoundsTable(MakeTable(), ConstantClip("Track", 4410, 0.1f));
        EXPECT_TRUE(rig.Manager->IsMuted());
        EXPECT_TRUE(rig.Manager->IsMusicMuted());
        EXPECT_EQ(rig.Sfx->GetVolume(), 0.0f);
        EXPECT_EQ(rig.Music->GetVolume(), 0.0f);
        // Refused because the stored switch came back as off. Switching effects on in the next
        // line lets the same request through, and no gap is in the way.
        EXPECT_FALSE(rig.Manager->PlaySound(TesselSounds::LAUNCH, -1));
        rig.Manager->SwitchMuteSFX();
        EXPECT_TRUE(rig.Manager->PlaySound(TesselSounds::LAUNCH, -1));
        Prefs::Close();
    }
    Prefs::Open(folder.Path());
    // Effects were switched on again in the second run and music was left off. The default of -1
    // would show a value that was never stored.
    EXPECT_EQ(Prefs::GetInt(Constants::PrefKeys::SoundVolume, -1), 1);
    EXPECT_EQ(Prefs::GetInt(Constants::PrefKeys::MusicVolume, -1), 0);
    AudioMixer::SetCurrent(nullptr);
}
