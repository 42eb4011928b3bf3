/*
 * Starts clips under numeric source keys, pulls interleaved stereo frames from a mixer and checks
 * the samples, the voice count and the playback state. Time passes only as frames are rendered:
 * stopping or removing a source changes its playback state at once, but its voices are gone only
 * after enough frames have been pulled for the fade. Constant clips make levels easy to read, and
 * tones show jumps between frames.
 */
#include "engine/audio/AudioMixer.h"

#include "tests/engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;
using tessel::test::ConstantClip;
using tessel::test::LargestStep;
using tessel::test::PeakOf;
using tessel::test::ToneClip;

namespace
{
constexpr std::uint64_t Effects = 1;
constexpr std::uint64_t Music = 2;

// Rendering advances the voices even when the caller drops the result. Frame f lies at 2 * f for
// the first channel and 2 * f + 1 for the second, so frame 999 starts at index 1998.
std::vector<float> Render(AudioMixer& mixer, int frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::OutputChannels);
    mixer.Render(out.data(), frames);
    return out;
}
} // namespace

TEST(AudioMixer, AOneShotComesOutAsItsSamplesTimesTheVolumesOnBothChannelsThenEnds)
{
    AudioMixer mixer(44100);
    const AudioClipPtr clip = ToneClip("tone", 0.01f, 440.0f, 0.5f);
    mixer.PlayOneShot(Effects, 0.5f, clip, 0.8f);
    EXPECT_EQ(mixer.GetVoiceCount(), 1);
    const std::vector<float> out = Render(mixer, clip->GetFrameCount() + 10);
    for (int f = 0; f < clip->GetFrameCount(); ++f)
    {
        // Dividing by 32768 brings the stored integer sample to a full scale of 1. The two volumes
        // multiply: 0.5 * 0.8 lets 0.4 of the clip through.
        const float expected = clip->GetSamples()[static_cast<std::size_t>(f)] / 32768.0f * 0.5f * 0.8f;
        ASSERT_NEAR(out[2 * static_cast<std::size_t>(f)], expected, 1e-6f) << f;
        ASSERT_EQ(out[2 * static_cast<std::size_t>(f)], out[2 * static_cast<std::size_t>(f) + 1]);
    }
    for (int f = clip->GetFrameCount(); f < clip->GetFrameCount() + 10; ++f)
    {
        EXPECT_EQ(out[2 * static_cast<std::size_t>(f)], 0.0f);
    }
    EXPECT_EQ(mixer.GetVoiceCount(), 0);
    EXPECT_EQ(mixer.GetRenderedFrames(), static_cast<std::uint64_t>(clip->GetFrameCount() + 10));
}

TEST(AudioMixer, AMutedSourceIsSilentAndItsVolumeChangesGlideWithoutAJump)
{
    AudioMixer mixer(44100);
    // The voice keeps running while muted: its 44100 frames outlast the 3000 rendered here, so the
    // later rise comes from this same voice.
    mixer.PlayOneShot(Effects, 0.0f, ConstantClip("level", 44100, 0.5f));
    EXPECT_EQ(PeakOf(Render(mixer, 1000)), 0.0f);

    mixer.SetSourceVolume(Effects, 1.0f);
    const std::vector<float> rising = Render(mixer, 2000);
    const int rampFrames = static_cast<int>(AudioMixer::RampSeconds * 44100.0f);
    // Half way through the glide the level is about half way up; after it, it is all there.
    EXPECT_NEAR(rising[2 * static_cast<std::size_t>(rampFrames / 2)], 0.25f, 0.02f);
    EXPECT_NEAR(rising[2 * static_cast<std::size_t>(rampFrames + 100)], 0.5f, 1e-3f);
    // A straight glide to 0.5 moves 0.5 / rampFrames per frame. Twice that leaves slack, yet a
    // volume applied in one go would step by 0.5 and fail.
    EXPECT_LT(LargestStep(rising), 0.5f / static_cast<float>(rampFrames) * 2.0f);
}

TEST(AudioMixer, PlayRestartsTheMainClipAndStopFadesItOut)
{
    AudioMixer mixer(44100);
    const AudioClipPtr track = ConstantClip("track", 44100, 0.4f);
    mixer.Play(Music, 1.0f, track, true);
    Render(mixer, 22050);
    EXPECT_TRUE(mixer.IsPlaying(Music));
    EXPECT_NEAR(mixer.GetPlaybackTime(Music), 0.5, 1e-6);

    mixer.Play(Music, 1.0f, track, true);
    EXPECT_EQ(mixer.GetPlaybackTime(Music), 0.0);
    // The old voice fades while the new one starts: the sum never jumps past one level.
    EXPECT_LE(PeakOf(Render(mixer, 4410)), 0.8f + 1e-4f);
    EXPECT_EQ(mixer.GetVoiceCount(), 1);

    mixer.StopMain(Music);
    EXPECT_FALSE(mixer.IsPlaying(Music));
    // The source already counts as stopped, but its voice still sounds: the first frame is above
    // 0.3 and the last of the thousand is silent.
    const std::vector<float> fading = Render(mixer, 1000);
    EXPECT_GT(fading[0], 0.3f);
    EXPECT_EQ(fading[2 * 999], 0.0f);
    EXPECT_EQ(mixer.GetVoiceCount(), 0);
}

TEST(AudioMixer, ALoopingClipWrapsAroundWithoutAGap)
{
    AudioMixer mixer(44100);
    // A whole number of periods: the wrapped signal is the same sine going on.
    const AudioClipPtr loop = ToneClip("loop", 0.1f, 100.0f, 0.5f);
    mixer.Play(Music, 1.0f, loop, true);
    const std::vector<float> out = Render(mixer, 3 * loop->GetFrameCount());
    // The steepest change of a sine is amplitude * 2 pi * frequency / rate, here about 0.0071 per
    // frame. A jump at a wrap would exceed it.
    const float sineStep = 0.5f * 2.0f * 3.14159265f * 100.0f / 44100.0f;
    EXPECT_LT(LargestStep(out), sineStep * 1.01f);
    EXPECT_TRUE(mixer.IsPlaying(Music));
}

TEST(AudioMixer, AClipOfAnotherRateIsResampled)
{
    AudioMixer mixer(44100);
    const AudioClipPtr slow = ConstantClip("slow", 1000, 0.25f, 22050);
    mixer.PlayOneShot(Effects, 1.0f, slow);
    // 1000 frames at 22050 Hz last 2000 frames at 44100 Hz, so frame 1990 is still inside the clip
    // and frame 2010 is past it.
    const std::vector<float> out = Render(mixer, 2100);
    EXPECT_NEAR(out[2 * 1990], 0.25f, 1e-3f);
    EXPECT_EQ(out[2 * 2010], 0.0f);
}

TEST(AudioMixer, ABurstOfLoudClipsStaysBelowFullScaleAndAQuietMixIsUntouched)
{
    AudioMixer mixer(44100);
    const AudioClipPtr loud = ToneClip("loud", 0.3f, 220.0f, 0.95f);
    for (int i = 0; i < 40; ++i)
    {
        mixer.PlayOneShot(Effects, 1.0f, loud);
    }
    // Voices pushed out by newer ones still count while they fade, hence the room above MaxVoices.
    EXPECT_LE(mixer.GetVoiceCount(), 2 * AudioMixer::MaxVoices);
    const std::vector<float> burst = Render(mixer, 44100 / 2);
    EXPECT_LE(PeakOf(burst), AudioMixer::LimiterCeiling + 1e-6f);
    EXPECT_GT(PeakOf(burst), 0.8f);

    AudioMixer quietMixer(44100);
    const AudioClipPtr quiet = ConstantClip("quiet", 100, 0.3f);
    quietMixer.PlayOneShot(Effects, 1.0f, quiet);
    const std::vector<float> out = Render(quietMixer, 50);
    // The stored sample is the reference, since turning 0.3 into an integer can round it by more
    // than the tolerance.
    EXPECT_NEAR(out[0], quiet->GetSamples()[0] / 32768.0f, 1e-6f);
}

TEST(AudioMixer, PastTheVoiceLimitTheOldestOneShotsMakeRoomButTheMusicStays)
{
    AudioMixer mixer(44100);
    mixer.Play(Music, 1.0f, ConstantClip("track", 44100, 0.01f), true);
    const AudioClipPtr hit = ConstantClip("hit", 44100, 0.001f);
    for (int i = 0; i < 3 * AudioMixer::MaxVoices; ++i)
    {
        // Each hit lasts 44100 frames, so none ends by itself within the 1000 rendered below; a
        // low count shows that older ones were pushed out.
        mixer.PlayOneShot(Effects, 1.0f, hit);
    }
    Render(mixer, 1000); // the fades finish
    EXPECT_LE(mixer.GetVoiceCount(), AudioMixer::MaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(Music));
}

TEST(AudioMixer, ARemovedSourceFadesOutAndIsForgotten)
{
    AudioMixer mixer(44100);
    mixer.PlayOneShot(Effects, 1.0f, ConstantClip("a", 44100, 0.5f));
    mixer.Play(Effects, 1.0f, ConstantClip("b", 44100, 0.5f), true);
    mixer.RemoveSource(Effects);
    EXPECT_TRUE(mixer.GetPlayingClips(Effects).empty());
    EXPECT_FALSE(mixer.IsPlaying(Effects));
    Render(mixer, 1000);
    EXPECT_EQ(mixer.GetVoiceCount(), 0);
}

TEST(AudioMixer, TheCurrentMixerIsClearedWhenItGoes)
{
    {
        // The mixer dies at the end of this scope while still current. Its destructor has to clear
        // the pointer, or Current() would dangle.
        AudioMixer mixer(44100);
        AudioMixer::SetCurrent(&mixer);
        EXPECT_EQ(AudioMixer::Current(), &mixer);
    }
    EXPECT_EQ(AudioMixer::Current(), nullptr);
}
