// How the windowed loop chooses its frame rate and what it does between frames.
#include "app/FramePacing.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tessel;
using namespace std::chrono_literals;

// Checks the frame-rate choice as a table of plain inputs, and the choice of wait at hand-made
// time points, so that no test here reads the real clock or sleeps.
TEST(FramePacing, TheRateIsAskedForOrTheDisplays)
{
    struct Case
    {
        const char* Name;
        std::optional<double> Asked;
        bool bVsync;
        int DisplayHz;
        double Want;
    };
    // An asked rate wins over the display's, and an asked 0 stays 0, while an empty one falls
    // back. The vsync backstop is 60 * 1.1 = 66, also when the display reports 0.
    const Case cases[] = {
        {"vsync paces, a backstop a little above the display's rate", std::nullopt, true, 60, 66.0},
        {"vsync paces, the display does not say", std::nullopt, true, 0, 66.0},
        {"no vsync: the display's rate", std::nullopt, false, 144, 144.0},
        {"no vsync, the display does not say: 60", std::nullopt, false, 0, 60.0},
        {"--fps 30", 30.0, false, 144, 30.0},
        {"--fps 0: as fast as possible", 0.0, false, 60, 0.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(ChooseFrameRate(c.Asked, c.bVsync, c.DisplayHz), c.Want, 1e-9) << c.Name;
    }
}

TEST(FramePacing, InTheBackgroundTheLoopBlocksOnEventsAndRunsNoFrame)
{
    FramePacer pacer(60.0);
    const FramePacer::Clock::time_point start{};
    pacer.BeginFrame(start);
    const LoopWait hidden = ChooseLoopWait(true, pacer, start);
    EXPECT_EQ(hidden.What, LoopWait::Kind::Events);
    EXPECT_EQ(hidden.For, BackgroundWait);
    EXPECT_GE(BackgroundWait, 250ms) << "a few wake-ups a second at most";

    const LoopWait shown = ChooseLoopWait(false, pacer, start + 4ms);
    EXPECT_EQ(shown.What, LoopWait::Kind::Sleep);
    // A frame at 60 Hz lasts about 16.67 ms, so 4 ms in about 12.67 ms are left; at 20 ms none
    // are.
    EXPECT_NEAR(std::chrono::duration<double>(shown.For).count(), 1.0 / 60.0 - 0.004, 1e-6);
    EXPECT_EQ(ChooseLoopWait(false, pacer, start + 20ms).What, LoopWait::Kind::None) << "late: the next frame at once";
}
