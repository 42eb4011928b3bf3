/*
 * Checks that a LogCapture records the text and level of what is logged during its life, also when
 * captures are nested.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(Log, CaptureRecordsExactMessagesAndLevels)
{
    LogCapture capture;
    Log::Info("Error parsing Time!");
    Log::Warning("Null user!");
    Log::Error("[ERROR] Trying to return NULL Object to the pool!");
    ASSERT_EQ(capture.Records().size(), 3u);
    EXPECT_TRUE(capture.Has(LogLevel::Info, "Error parsing Time!"));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Null user!"));
    // Has matches level and text together, so the right text at another level does not count.
    EXPECT_FALSE(capture.Has(LogLevel::Error, "Null user!"));
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Records()[0].Context.empty());
}

TEST(Log, NestedCapturesBothSeeLines)
{
    LogCapture outer;
    {
        LogCapture inner;
        Log::Error("x");
        EXPECT_EQ(inner.Records().size(), 1u);
    }
    Log::Error("y");
    // "x" went to both captures and "y" to the outer one alone, which makes two.
    EXPECT_EQ(outer.Records().size(), 2u);
}
