// The loader with stand-in renderers that make tiny named clips, so that what was asked
// for, and when, shows in the bank; rendering is waited for, never slept on.
#include "game/sound/GameSoundLoader.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"
#include "game/sound/SoundRecipes.h"
#include "tests/engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;
using tessel::test::ConstantClip;

namespace
{
// As many clips per list as the recipes make.
GameSoundClips StandInEffects(int sampleRate)
{
    // One clip is made per call and fills the list, so the entries of a list share it. That is
    // enough here, since the tests only ask whether an entry is null.
    const auto clips = [sampleRate](int count) { return AudioClipList(static_cast<std::size_t>(count), ConstantClip("Effect", 100, 0.1f, sampleRate)); };
    GameSoundClips effects;
    effects.UIClick = clips(sound::ClickClipCount);
    effects.Launch = clips(sound::LaunchClipCount);
    effects.SimpleHit = clips(sound::HitClipCount);
    effects.SuccHit = clips(sound::MergeClipCount);
    effects.Doubler = clips(sound::DoublerClipCount);
    effects.Bomb = clips(sound::BombClipCount);
    return effects;
}

AudioClipPtr StandInTrack(int sampleRate, int index)
{
    // The index goes into the name so that a test can tell from the playing clip which track was
    // asked for.
    return ConstantClip("Track_" + std::to_string(index), 1000, 0.1f, sampleRate);
}

// A clip not rendered yet is a null entry in a list that already has its full length, so counting
// nulls tells how much is still to come.
int CountMissing(const AudioClipList& clips)
{
    int missing = 0;
    for (const AudioClipPtr& clip : clips)
    {
        missing += clip ? 0 : 1;
    }
    return missing;
}

struct GameSoundLoaderTest : ::testing::Test
{
    ScopedInMemoryPrefs Preferences;
    std::unique_ptr<AudioMixer> Mixer = std::make_unique<AudioMixer>(44100);
    Engine TestEngine;
    SoundManager* Manager = nullptr;
    TesselSounds* Bank = nullptr;
    GameSoundLoader* Loader = nullptr;
    AudioSource* Music = nullptr;

    // The default argument lets TEST_F construct the fixture without parameters. With false the
    // mixer object still exists but is not made current, so the loader finds no output.
    explicit GameSoundLoaderTest(bool bWithMixer = true)
    {
        AudioMixer::SetCurrent(bWithMixer ? Mixer.get() : nullptr);
        SceneObject& object = TestEngine.CreateObject("Sounds");
        AudioSource* sfx = object.AddComponent<AudioSource>();
        Music = object.AddComponent<AudioSource>();
        Music->bLoop = true;
        Manager = object.AddComponent<SoundManager>();
        Manager->SFXSource = sfx;
        Manager->MusicSource = Music;
        Bank = object.AddComponent<TesselSounds>();
        // The bank starts with lists of the final length whose entries are null; the tests measure
        // the loader's progress by how many of them are left.
        FillSoundBank(*Bank, PendingGameSounds());
        Loader = object.AddComponent<GameSoundLoader>();
        Loader->Bank = Bank;
        Loader->Sounds = Manager;
        Loader->RenderEffects = &StandInEffects;
        Loader->RenderMusicTrack = &StandInTrack;
    }
    ~GameSoundLoaderTest() override { AudioMixer::SetCurrent(nullptr); }

    // What the session does on its first frame.
    void StartSounds()
    {
        // The manager is initialised before the bank registers its sounds with it; the music pick
        // is known once both calls are done.
        Manager->Init();
        Bank->InitSounds(*Manager);
    }

    // A frame, then whatever it started is waited for and handed over.
    void StepAndWait()
    {
        TestEngine.Step(1.0f / 60.0f);
        // Without this wait the frame in which a clip turns up would depend on the speed of the
        // rendering. With it, one call is one stage of the loader.
        Loader->WaitForRendering();
    }

    int MissingEffects() const
    {
        return CountMissing(Bank->UIClick) + CountMissing(Bank->Launch) + CountMissing(Bank->SimpleHit) +
               CountMissing(Bank->SuccHit) + CountMissing(Bank->Doubler) + CountMissing(Bank->Bomb);
    }
};
} // namespace

TEST_F(GameSoundLoaderTest, AfterTheFirstFrameTheEffectsComeAndThenOnlyThePickedTrackWhichPlays)
{
    StartSounds();
    // The track is picked while its clip is still null, so the index has to be remembered to check
    // later that this very track was rendered.
    const int picked = Bank->MusicIndex;
    ASSERT_GE(picked, 0);
    EXPECT_FALSE(Music->IsPlaying());

    TestEngine.Step(1.0f / 60.0f);
    EXPECT_FALSE(Loader->IsRendering()) << "the first frame has the machine to itself";

    StepAndWait();
    EXPECT_EQ(MissingEffects(), 0);
    // The manager plays from its own table, so it is not enough for the bank to be filled: the new
    // clips must have reached the table too.
    ASSERT_TRUE(Manager->TypeClipTable);
    for (const auto& [type, clips] : *Manager->TypeClipTable)
    {
        EXPECT_EQ(CountMissing(clips), 0) << "type " << type;
    }
    EXPECT_EQ(CountMissing(Bank->UIMusic), sound::MusicTrackCount) << "the music comes after the effects";

    StepAndWait();
    ASSERT_NE(Bank->UIMusic[static_cast<std::size_t>(picked)], nullptr);
    EXPECT_EQ(CountMissing(Bank->UIMusic), sound::MusicTrackCount - 1) << "only the track that plays";
    EXPECT_TRUE(Music->IsPlaying());
    EXPECT_EQ(Music->Clip->GetName(), "Track_" + std::to_string(picked));

    // The loader notices that it has finished in the frame after the music was handed over, and
    // disables itself there.
    TestEngine.Step(1.0f / 60.0f);
    EXPECT_FALSE(Loader->IsEnabled()) << "nothing is left to do";
}

TEST_F(GameSoundLoaderTest, EachSoundWaitsForItsSwitchAndTheMusicStartsWhenSwitchedOn)
{
    // Both volumes go to zero before the sounds start, so the loader never sees a frame with
    // either switched on.
    Manager->SetSFCVolume(0);
    Manager->SetBGMusicVolume(0);
    StartSounds();
    for (int frame = 0; frame < 5; ++frame)
    {
        StepAndWait();
    }
    // The sum of the full list lengths means that not a single effect was rendered in five frames,
    // which is more than the three that a complete load takes.
    EXPECT_EQ(MissingEffects(), sound::ClickClipCount + sound::LaunchClipCount + sound::HitClipCount +
                                    sound::MergeClipCount + sound::DoublerClipCount + sound::BombClipCount);
    EXPECT_EQ(CountMissing(Bank->UIMusic), sound::MusicTrackCount);

    // From volume zero the switch turns the music on. The loader must still be enabled at this
    // point, or the late request would go unanswered.
    Manager->SwitchMuteMusic();
    StepAndWait();
    EXPECT_EQ(CountMissing(Bank->UIMusic), sound::MusicTrackCount - 1);
    EXPECT_TRUE(Music->IsPlaying());
    EXPECT_GT(MissingEffects(), 0) << "effects stay off";

    Manager->SwitchMuteSFX();
    StepAndWait();
    EXPECT_EQ(MissingEffects(), 0);
}

namespace
{
struct SilentGameSoundLoaderTest : GameSoundLoaderTest
{
    SilentGameSoundLoaderTest() : GameSoundLoaderTest(false) {}
};
} // namespace

TEST_F(SilentGameSoundLoaderTest, WithoutAnOutputNothingIsEverRendered)
{
    StartSounds();
    for (int frame = 0; frame < 5; ++frame)
    {
        StepAndWait();
    }
    EXPECT_GT(MissingEffects(), 0);
    EXPECT_EQ(CountMissing(Bank->UIMusic), sound::MusicTrackCount);
    // With no output the loader gives up for good, unlike the muted case above, where it keeps
    // waiting for a switch.
    EXPECT_FALSE(Loader->IsEnabled());
}

TEST_F(GameSoundLoaderTest, PicksDrawTheSameRandomNumbersBeforeAndAfterTheClipsExist)
{
    // The draws of the music pick and of a run of sounds of every type, then the next
    // number the play would get.
    const auto playAndDraw = [this]
    {
        // Both runs begin from the same seed, so they can differ only in how many numbers they
        // draw or in what ranges.
        Random::Global().Seed(77);
        StartSounds();
        for (int round = 0; round < 3; ++round)
        {
            for (std::int32_t type = TesselSounds::UI_CLICK; type <= TesselSounds::BOMB; ++type)
            {
                Manager->PlaySound(type, -1);
            }
        }
        // This number serves as a fingerprint: one draw more or less during the sounds would shift
        // the sequence and give another value.
        return Random::Global().Range(0, 1 << 30);
    };
    const int pending = playAndDraw();
    // Three frames are needed: the first renders nothing, the second brings the effects and the
    // third the picked track.
    StepAndWait();
    StepAndWait();
    StepAndWait();
    ASSERT_EQ(MissingEffects(), 0);
    ASSERT_EQ(CountMissing(Bank->UIMusic), sound::MusicTrackCount - 1);
    EXPECT_EQ(playAndDraw(), pending);
}
