/*
 * Checks how the sound bank hands its clip lists to the sound manager and starts the background
 * music. The fixture builds one object with two audio sources, a manager and a bank of short
 * constant clips, with a mixer of its own as the current one. Each test then calls InitSounds and
 * looks at the manager's clip table or at the music source.
 */
#include "game/framework/TesselSounds.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/framework/SoundManager.h"
#include "tests/engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>

#include <set>

using namespace tessel;
using namespace tessel::game;
using tessel::test::ConstantClip;

namespace
{
struct TesselSoundsTest : ::testing::Test
{
    ScopedInMemoryPrefs Preferences;
    Engine TestEngine;
    AudioMixer Mixer{44100};
    TesselSounds* Bank = nullptr;
    SoundManager* Manager = nullptr;
    AudioSource* Music = nullptr;

    // The sources are set on the manager before its Init runs. InitSounds is left to the tests, so
    // that each can first change the bank's lists or the random seed.
    TesselSoundsTest()
    {
        AudioMixer::SetCurrent(&Mixer);
        SceneObject& object = TestEngine.CreateObject("Sounds");
        AudioSource* sfx = object.AddComponent<AudioSource>();
        Music = object.AddComponent<AudioSource>();
        Manager = object.AddComponent<SoundManager>();
        Manager->SFXSource = sfx;
        Manager->MusicSource = Music;
        Bank = object.AddComponent<TesselSounds>();
        Bank->UIMusic = {ConstantClip("Music_A", 441, 0.1f), ConstantClip("Music_B", 441, 0.1f)};
        Bank->UIClick = {ConstantClip("UIClick", 10, 0.1f)};
        Bank->Launch = {ConstantClip("Launch", 10, 0.1f)};
        Bank->SimpleHit = {ConstantClip("SimpleHit", 10, 0.1f)};
        Bank->SuccHit = {ConstantClip("SuccHit_1", 10, 0.1f), ConstantClip("SuccHit_2", 10, 0.1f)};
        Bank->Doubler = {ConstantClip("Doubler", 10, 0.1f)};
        Bank->Bomb = {ConstantClip("Bomb", 10, 0.1f)};
        Manager->Init();
    }
    // The mixer is a member and dies after this body, so the current pointer has to be cleared
    // here or it would dangle.
    ~TesselSoundsTest() override { AudioMixer::SetCurrent(nullptr); }
};
} // namespace

TEST_F(TesselSoundsTest, TheTableHoldsTheSixTypesWithTheBanksLists)
{
    // Checked at compile time, so a renumbered sound type stops the build.
    static_assert(TesselSounds::UI_CLICK == 0 && TesselSounds::LAUNCH == 1 && TesselSounds::SIMPLE_HIT == 2 &&
                  TesselSounds::SUCCESS_HIT == 3 && TesselSounds::DOUBLER == 4 && TesselSounds::BOMB == 5);
    Bank->InitSounds(*Manager);
    ASSERT_TRUE(Manager->TypeClipTable);
    const SoundManager::SoundTable& table = *Manager->TypeClipTable;
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table.at(ESoundType::UI_CLICK), Bank->UIClick);
    EXPECT_EQ(table.at(ESoundType::LAUNCH), Bank->Launch);
    EXPECT_EQ(table.at(ESoundType::SIMPLE_HIT), Bank->SimpleHit);
    EXPECT_EQ(table.at(ESoundType::SUCCESS_HIT), Bank->SuccHit);
    EXPECT_EQ(table.at(ESoundType::DOUBLER), Bank->Doubler);
    EXPECT_EQ(table.at(ESoundType::BOMB), Bank->Bomb);
    EXPECT_TRUE(Manager->PlaySound(ESoundType::SUCCESS_HIT, 1));
}

TEST_F(TesselSoundsTest, TheMusicIsAnyTrackOfTheList)
{
    std::set<std::string> started;
    // The set keeps distinct names over sixteen seeded starts, so both tracks must come up at
    // least once and no other clip may.
    for (std::uint64_t seed = 1; seed <= 16; ++seed)
    {
        Random::Global().Seed(seed);
        Bank->InitSounds(*Manager);
        ASSERT_TRUE(Music->IsPlaying());
        started.insert(Music->Clip->GetName());
    }
    EXPECT_EQ(started, (std::set<std::string>{"Music_A", "Music_B"}));
}

TEST_F(TesselSoundsTest, WithoutTracksTheTableIsInstalledAndNoMusicStarts)
{
    // Only the music list is emptied; the effect lists must still reach the table.
    Bank->UIMusic.clear();
    Bank->InitSounds(*Manager);
    EXPECT_TRUE(Manager->TypeClipTable);
    EXPECT_FALSE(Music->IsPlaying());
}
