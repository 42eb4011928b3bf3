// The pacer's schedule, on made-up time points.
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace std::chrono_literals;

namespace
{
using Clock = FramePacer::Clock;
const Clock::time_point T0{};
} // namespace

TEST(FramePacer, FramesAreDueAtStepsOfTheRateFromEachOther)
{
    FramePacer pacer(50.0); // 20 ms steps
    pacer.BeginFrame(T0);
    EXPECT_EQ(pacer.Delay(T0 + 5ms), 15ms) << "a 5 ms frame waits out the step";
    // Woken 1 ms late: the next frame is still due 20 ms after the one before it.
    pacer.BeginFrame(T0 + 21ms);
    EXPECT_EQ(pacer.Delay(T0 + 30ms), 10ms);
    // A frame that took longer than its step: the next is due at once.
    pacer.BeginFrame(T0 + 40ms);
    EXPECT_EQ(pacer.Delay(T0 + 75ms), 0ms);
    // Less than a step behind: the schedule holds.
    pacer.BeginFrame(T0 + 75ms);
    EXPECT_EQ(pacer.Delay(T0 + 78ms), 2ms);
    // Far behind (a stall): a new schedule from the late frame, not a burst to catch up.
    pacer.BeginFrame(T0 + 200ms);
    EXPECT_EQ(pacer.Delay(T0 + 205ms), 15ms);
}

TEST(FramePacer, NoRateNoWaitAndAResetStartsAfresh)
{
    FramePacer unpaced(0.0);
    unpaced.BeginFrame(T0);
    EXPECT_EQ(unpaced.Delay(T0), Clock::duration::zero());

    FramePacer pacer(100.0); // 10 ms steps
    pacer.BeginFrame(T0);
    pacer.Reset();
    EXPECT_EQ(pacer.Delay(T0 + 1ms), Clock::duration::zero()) << "nothing is due after a reset";
    pacer.BeginFrame(T0 + 500ms);
    EXPECT_EQ(pacer.Delay(T0 + 502ms), 8ms);
}
