/*
 * Checks that a replaced wall clock is what Now returns, and that ending an override brings back
 * the one around it.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(WallClock, OverridesNestAndRestore)
{
    const DateTime first{2024, 5, 6, 7, 8, 9};
    const DateTime second{2030, 1, 1, 0, 0, 0};
    EXPECT_TRUE(WallClock::Now().IsValid());
    {
        WallClock::ScopedOverride outer(first);
        EXPECT_EQ(WallClock::Now(), first);
        {
            WallClock::ScopedOverride inner(second);
            EXPECT_EQ(WallClock::Now(), second);
            inner.AdvanceMinutes(90);
            // 90 minutes after midnight is 01:30.
            EXPECT_EQ(WallClock::Now(), (DateTime{2030, 1, 1, 1, 30, 0}));
        }
        EXPECT_EQ(WallClock::Now(), first);
    }
    int calls = 0;
    WallClock::SetOverride([&] {
        ++calls;
        return second;
    });
    EXPECT_EQ(WallClock::Now(), second);
    WallClock::ResetOverride();
    // This call must not reach the lambda any more, so the count stays at 1.
    WallClock::Now();
    EXPECT_EQ(calls, 1);
}
