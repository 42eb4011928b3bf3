/*
 * Plays clips through AudioSource components and reads the outcome from the mixer they feed, by
 * playing clips and rendered samples. The fixture makes its mixer the current one before it adds
 * the source, and its tests then drive that pair by hand. The last test runs with no current
 * mixer, where the source has to keep its playing state itself.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>

using namespace tessel;
using tessel::test::ConstantClip;

namespace
{
struct AudioSourceTest : ::testing::Test
{
    Engine TestEngine;
    AudioMixer Mixer{44100};
    AudioSource* Source = nullptr;
    AudioClipPtr Clip = ConstantClip("clip", 4410, 0.5f);

    AudioSourceTest()
    {
        AudioMixer::SetCurrent(&Mixer);
        Source = TestEngine.CreateObject("Speaker").AddComponent<AudioSource>();
    }
    // The members are destroyed after this body, Mixer before TestEngine, so the pointer is reset
    // while the mixer still lives and the engine is torn down without a current mixer.
    ~AudioSourceTest() override { AudioMixer::SetCurrent(nullptr); }
};
} // namespace

TEST_F(AudioSourceTest, OneShotsAndTheMainClipPlayIntoTheMixerAtTheSourcesVolume)
{
    Source->SetVolume(0.5f);
    Source->PlayOneShot(Clip);
    Source->Clip = Clip;
    Source->bLoop = true;
    Source->Play();
    EXPECT_EQ(Mixer.GetPlayingClips(Source->GetMixerKey()).size(), 2u);
    EXPECT_TRUE(Source->IsPlaying());
    std::vector<float> out(2 * 100);
    Mixer.Render(out.data(), 100);
    // Two voices, each at level 0.5 times volume 0.5, add up to 0.5.
    EXPECT_NEAR(out[0], 2.0f * 0.5f * 0.5f, 1e-3f);
    EXPECT_NEAR(Source->GetTime(), 100.0f / 44100.0f, 1e-6f);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndAppliesToWhatAlreadyPlays)
{
    Source->SetVolume(3.0f);
    EXPECT_EQ(Source->GetVolume(), 1.0f);
    Source->PlayOneShot(Clip);
    std::vector<float> out(2 * 1000);
    Mixer.Render(out.data(), 100);
    EXPECT_NEAR(out[0], 0.5f, 1e-3f);
    Source->SetVolume(-1.0f);
    EXPECT_EQ(Source->GetVolume(), 0.0f);
    Mixer.Render(out.data(), 1000);
    EXPECT_GT(out[0], 0.0f); // gliding down
    // The 4410-frame clip has not ended after 1100 frames, so this silence comes from the volume.
    EXPECT_EQ(out[2 * 999], 0.0f);
}

TEST_F(AudioSourceTest, ADisabledOrDestroyedSourceStopsAndStartsNothing)
{
    Source->Clip = Clip;
    Source->Play();
    Source->SetEnabled(false);
    EXPECT_FALSE(Source->IsPlaying());
    Source->PlayOneShot(Clip);
    Source->Play();
    EXPECT_TRUE(Mixer.GetPlayingClips(Source->GetMixerKey()).empty());

    Source->SetEnabled(true);
    Source->PlayOneShot(Clip);
    // Taken before the source is destroyed, as the key is needed afterwards to ask the mixer.
    const std::uint64_t key = Source->GetMixerKey();
    TestEngine.DestroyImmediate(Source->GetSceneObject());
    EXPECT_TRUE(Mixer.GetPlayingClips(key).empty());
}

TEST(AudioSourceWithoutOutput, KeepsItsOwnPlayingState)
{
    Engine engine;
    ASSERT_EQ(AudioMixer::Current(), nullptr);
    AudioSource* source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying()); // no clip
    source->Clip = ConstantClip("clip", 10, 0.5f);
    source->Play();
    source->PlayOneShot(source->Clip);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}
