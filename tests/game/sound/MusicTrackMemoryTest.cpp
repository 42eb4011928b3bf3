// The working memory of a music track: the mix and the room must not be held in floats
// beside the finished 16-bit track (a 32 s stereo loop at half the device's rate is about
// 3 MB finished, a float mix twice that, and the room's output on top); the track is
// written over the mix.
#include "AllocationCounter.h"
#include "game/sound/SoundRecipes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tessel;

TEST(MusicTrackMemory, AtMostHalfATrackOfWorkingMemoryBesidesTheTrackAtEachRate)
{
    for (const int rate : {44100, 48000})
    {
        for (int index = 0; index < game::sound::MusicTrackCount; ++index)
        {
            const std::string what = "track " + std::to_string(index) + " at " + std::to_string(rate) + " Hz";
            tessel::testing::AllocationCounter counter;
            const AudioClipPtr track = game::sound::MakeMusicTrack(rate, index);
            const long peak = counter.PeakBytes();
            ASSERT_NE(track, nullptr) << what;
            EXPECT_EQ(track->GetSampleRate(), rate / 2) << what << ": nothing in the music lies above half the rate";
            const auto trackBytes = static_cast<long>(track->GetSamples().size() * sizeof(std::int16_t));
            // Only the layers, made one at a time, add to the track's own memory; a float mix
            // beside it would add at least the track's size again.
            EXPECT_LE(peak - trackBytes, trackBytes / 2) << what << ": peak " << peak << " bytes";
            EXPECT_GE(peak, trackBytes) << what;
        }
    }
}
