// The working memory of a music track: the mix and the room must not be held at the
// device's rate in floats beside the finished 16-bit track (a 32 s stereo loop is 5-6 MB
// finished, three times that as a float mix with its room).
#include "AllocationCounter.h"
#include "game/sound/SoundRecipes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tessel;

TEST(MusicTrackMemory, AtMostOneTrackSizeOfWorkingMemoryBesidesTheTrackAtEachRate)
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
            EXPECT_EQ(track->GetSampleRate(), rate) << what;
            const auto trackBytes = static_cast<long>(track->GetSamples().size() * sizeof(std::int16_t));
            // The half-rate float mix is as large as the track; the layers, made one at a
            // time, add a little. A full-rate float mix alone would be twice the track.
            EXPECT_LE(peak - trackBytes, trackBytes * 5 / 4) << what << ": peak " << peak << " bytes";
            EXPECT_GE(peak, trackBytes) << what;
        }
    }
}
