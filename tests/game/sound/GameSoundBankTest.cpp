// The built-in clips, rendered once for the whole suite.
#include "game/sound/GameSoundBank.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "game/framework/TesselSounds.h"
#include "game/sound/SoundRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// Clips belongs to the suite: it is created before the first test, deleted after the last and null
// outside that span. All tests share it, so they must only read it; a changed clip would affect
// the tests that run later.
struct GameSoundBankTest : ::testing::Test
{
    static inline GameSoundClips* Clips = nullptr;
    static void SetUpTestSuite() { Clips = new GameSoundClips(RenderGameSounds(44100)); }
    static void TearDownTestSuite()
    {
        delete Clips;
        Clips = nullptr;
    }

    static std::vector<const AudioClipList*> EffectLists()
    {
        // The effect lists without the music, which the burst test plays separately as a loop. The
        // pointers lead into Clips and are valid until the suite is torn down.
        return {&Clips->UIClick, &Clips->Launch, &Clips->SimpleHit, &Clips->SuccHit, &Clips->Doubler, &Clips->Bomb};
    }
};

float Sample(const AudioClip& clip, int frame, int channel)
{
    // Samples are interleaved by channel: in a stereo clip, frame 10 of channel 1 is at index 10 *
    // 2 + 1 = 21. Dividing by 32767 maps the largest positive sample to 1.
    return clip.GetSamples()[static_cast<std::size_t>(frame * clip.GetChannels() + channel)] / 32767.0f;
}

// The largest change between successive frames, including the one from the last frame
// back to the first when `bLoop` is set.
float LargestStep(const AudioClip& clip, bool bLoop, float* seamStep = nullptr)
{
    float largest = 0.0f;
    const int frames = clip.GetFrameCount();
    // Channels are measured separately, since neighbouring samples in a stereo clip belong to
    // different channels and their difference says nothing about a jump in the sound.
    for (int c = 0; c < clip.GetChannels(); ++c)
    {
        for (int f = 1; f < frames; ++f)
        {
            largest = std::max(largest, std::fabs(Sample(clip, f, c) - Sample(clip, f - 1, c)));
        }
        if (bLoop)
        {
            // A looping voice goes from the last frame straight to the first, so this pair counts
            // as a step like the others. seamStep is only ever raised here, so the caller has to
            // start it at 0.
            const float seam = std::fabs(Sample(clip, 0, c) - Sample(clip, frames - 1, c));
            if (seamStep)
            {
                *seamStep = std::max(*seamStep, seam);
            }
            largest = std::max(largest, seam);
        }
    }
    return largest;
}

// The pitch of a mono clip between two times, from its upward zero crossings.
float Pitch(const AudioClip& clip, float from, float to)
{
    const int begin = static_cast<int>(from * clip.GetSampleRate());
    const int end = static_cast<int>(to * clip.GetSampleRate());
    int crossings = 0;
    for (int f = begin + 1; f < end; ++f)
    {
        // A periodic tone passes from below zero to zero or above once per period. The strict test
        // on one side and the inclusive one on the other count a sample of exactly 0 just once.
        crossings += (Sample(clip, f - 1, 0) < 0.0f && Sample(clip, f, 0) >= 0.0f) ? 1 : 0;
    }
    // Crossings are whole numbers, so the window sets the resolution: from 0.08 to 0.3 s one
    // crossing is worth 1 / 0.22, about 4.5 Hz. A tone of 523 Hz gives about 115 crossings, which
    // reads as 522.7 Hz.
    return static_cast<float>(crossings) / (to - from);
}
} // namespace

TEST_F(GameSoundBankTest, EveryTypeHasSeveralShortMonoClipsThatEndSilent)
{
    struct Expect
    {
        const AudioClipList* List;
        std::size_t AtLeast;
        float LongestSeconds;
    };
    // The fewest clips and the greatest length for each effect. The lower limit on length is
    // shared: 0.02 s is 882 frames at 44100 Hz.
    const Expect expectations[] = {
        {&Clips->UIClick, 2, 0.1f},  {&Clips->Launch, 3, 0.6f},  {&Clips->SimpleHit, 4, 0.3f},
        {&Clips->SuccHit, 6, 0.6f},  {&Clips->Doubler, 2, 1.0f}, {&Clips->Bomb, 2, 2.0f},
    };
    for (const Expect& e : expectations)
    {
        ASSERT_GE(e.List->size(), e.AtLeast);
        for (const AudioClipPtr& clip : *e.List)
        {
            ASSERT_TRUE(clip);
            // With a single channel, the silence checks on channel 0 below cover the whole clip.
            EXPECT_EQ(clip->GetChannels(), 1) << clip->GetName();
            EXPECT_EQ(clip->GetSampleRate(), 44100) << clip->GetName();
            EXPECT_GT(clip->GetLength(), 0.02f) << clip->GetName();
            EXPECT_LE(clip->GetLength(), e.LongestSeconds) << clip->GetName();
            // Headroom for the mixer, and loud enough to hear.
            EXPECT_LE(clip->GetPeak(), 0.75f) << clip->GetName();
            EXPECT_GE(clip->GetPeak(), 0.3f) << clip->GetName();
            // Starts and ends at silence: nothing clicks when a voice begins or ends.
            EXPECT_LT(std::fabs(Sample(*clip, 0, 0)), 0.01f) << clip->GetName();
            EXPECT_LT(std::fabs(Sample(*clip, clip->GetFrameCount() - 1, 0)), 0.01f) << clip->GetName();
        }
    }
}

TEST_F(GameSoundBankTest, MergePopsRiseInPitchAlongTheList)
{
    // Zero lets the first clip pass with whatever pitch it has; its actual note is checked after
    // the loop.
    float previous = 0.0f;
    for (const AudioClipPtr& clip : Clips->SuccHit)
    {
        // After the bubble's glide, the pop rings at its note.
        const float pitch = Pitch(*clip, 0.08f, 0.3f);
        // Each pop must be more than 5% higher than the one before, just under a semitone of about
        // 5.9%. After 523 Hz the next has to exceed 549 Hz, which the semitone above, 554 Hz,
        // does.
        EXPECT_GT(pitch, previous * 1.05f) << clip->GetName();
        previous = pitch;
    }
    EXPECT_NEAR(Pitch(*Clips->SuccHit.front(), 0.08f, 0.3f), 523.0f, 15.0f); // C5
}

TEST_F(GameSoundBankTest, MusicTracksAreLongCalmStereoLoopsWithoutASeam)
{
    // Stops the test if there are fewer than two tracks, because the last check indexes tracks 0
    // and 1.
    ASSERT_GE(Clips->Music.size(), 2u);
    for (const AudioClipPtr& track : Clips->Music)
    {
        EXPECT_EQ(track->GetChannels(), 2) << track->GetName();
        EXPECT_GE(track->GetLength(), 30.0f) << track->GetName();
        EXPECT_LE(track->GetPeak(), 0.35f) << track->GetName();
        // Made at half the device's rate (the mixer interpolates): nothing lies higher.
        EXPECT_EQ(track->GetSampleRate(), 22050) << track->GetName();
        // Reset for each track, since LargestStep only raises it; otherwise one track's seam would
        // count against the next.
        float seam = 0.0f;
        // Soft material: no sample jumps far from the previous one, and the jump from the
        // end back to the start is an ordinary step of the music; steps at the device's
        // rate, which the mixer's interpolation halves.
        const float largest = LargestStep(*track, true, &seam) / 2.0f;
        // Both limits apply after halving, so the stored samples may change by up to 0.1 from
        // frame to frame and by up to 0.02 at the seam.
        EXPECT_LT(largest, 0.05f) << track->GetName();
        EXPECT_LT(seam / 2.0f, 0.01f) << track->GetName();
        // A track of 30 s has at least 22050 * 2 * 30 = 1,323,000 samples, and a square can be
        // about a billion, so the sum needs a double.
        double sum = 0.0;
        for (std::int16_t s : track->GetSamples())
        {
            sum += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(sum / static_cast<double>(track->GetSamples().size())) / 32767.0;
        // The average level over both channels has to lie in a band: a nearly silent track would
        // pass the peak and step checks above, and this lower limit catches it.
        EXPECT_GT(rms, 0.03) << track->GetName();
        EXPECT_LT(rms, 0.2) << track->GetName();
    }
    EXPECT_NE(Clips->Music[0]->GetSamples(), Clips->Music[1]->GetSamples());
}

TEST_F(GameSoundBankTest, TheLoudestBurstStaysBelowFullScale)
{
    // The music, every effect clip and then every hit and merge again, all in one frame.
    AudioMixer mixer(44100);
    mixer.Play(1, 1.0f, Clips->Music[0], true);
    for (const AudioClipList* list : EffectLists())
    {
        for (const AudioClipPtr& clip : *list)
        {
            mixer.PlayOneShot(2, 1.0f, clip);
        }
    }
    for (const AudioClipPtr& clip : Clips->SimpleHit)
    {
        mixer.PlayOneShot(2, 1.0f, clip);
    }
    // One second of interleaved stereo: 44100 frames of two floats each. All the voices were
    // started before this single render, so their beginnings fall together.
    std::vector<float> out(2 * 44100);
    mixer.Render(out.data(), 44100);
    float peak = 0.0f;
    for (float v : out)
    {
        peak = std::max(peak, std::fabs(v));
    }
    // The small allowance is for float rounding at the limiter's ceiling.
    EXPECT_LE(peak, AudioMixer::LimiterCeiling + 1e-6f);
    EXPECT_LT(peak, 1.0f);
    // Shows that the burst was really heard; a silent mix would meet both upper limits.
    EXPECT_GT(peak, 0.5f);
}

TEST_F(GameSoundBankTest, RenderingIsDeterministic)
{
    // Renders the hit clips a second time at the suite's rate and compares them sample by sample,
    // so a recipe that used an unseeded random source would fail here.
    const AudioClipList again = sound::MakeHitClips(44100);
    ASSERT_EQ(again.size(), Clips->SimpleHit.size());
    for (std::size_t i = 0; i < again.size(); ++i)
    {
        EXPECT_EQ(again[i]->GetSamples(), Clips->SimpleHit[i]->GetSamples());
        EXPECT_EQ(again[i]->GetName(), Clips->SimpleHit[i]->GetName());
    }
}

TEST_F(GameSoundBankTest, FillSoundBankPutsEveryListInItsField)
{
    Engine engine;
    TesselSounds* bank = engine.CreateObject("Bank").AddComponent<TesselSounds>();
    FillSoundBank(*bank, *Clips);
    // The one list whose field has a different name; the others go to the field of the same name.
    EXPECT_EQ(bank->UIMusic, Clips->Music);
    EXPECT_EQ(bank->UIClick, Clips->UIClick);
    EXPECT_EQ(bank->Launch, Clips->Launch);
    EXPECT_EQ(bank->SimpleHit, Clips->SimpleHit);
    EXPECT_EQ(bank->SuccHit, Clips->SuccHit);
    EXPECT_EQ(bank->Doubler, Clips->Doubler);
    EXPECT_EQ(bank->Bomb, Clips->Bomb);
    EXPECT_EQ(bank->UIClick.front()->GetName(), "UIClick_01");
}

TEST_F(GameSoundBankTest, ThePendingListsHaveTheRenderedListsSizesWithEveryClipMissing)
{
    const GameSoundClips pending = PendingGameSounds();
    const std::vector<std::pair<const AudioClipList*, const AudioClipList*>> lists = {
        {&pending.Music, &Clips->Music},         {&pending.UIClick, &Clips->UIClick}, {&pending.Launch, &Clips->Launch},
        {&pending.SimpleHit, &Clips->SimpleHit}, {&pending.SuccHit, &Clips->SuccHit}, {&pending.Doubler, &Clips->Doubler},
        {&pending.Bomb, &Clips->Bomb}};
    for (const auto& [waiting, rendered] : lists)
    {
        EXPECT_EQ(waiting->size(), rendered->size());
        // As many null entries as the list has entries means that every clip is missing. The cast
        // is there because std::count returns a signed number.
        EXPECT_EQ(std::count(waiting->begin(), waiting->end(), nullptr), static_cast<std::ptrdiff_t>(waiting->size()));
    }
}
