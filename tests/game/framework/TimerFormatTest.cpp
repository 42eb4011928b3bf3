#include "game/framework/TimerFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel::game;

namespace
{
struct TimerFormatTest : ::testing::Test
{
    void TearDown() override { TimerFormat::ResetTimePostfixes(); }
};

struct FormatCase
{
    double Seconds;
    const char* Short;
    const char* Long;
    const char* Clock;
};
} // namespace

TEST_F(TimerFormatTest, TheThreeFormsAcrossUnitsRoundingAndSigns)
{
    const FormatCase cases[] = {
        {0.0, "00m 00s", "00h 00m 00s", "00:00"},
        {65.0, "01m 05s", "00h 01m 05s", "01:05"},
        {3725.0, "01h 02m", "01h 02m 05s", "01:02:05"},
        {90000.0, "01d 01h", "01d 01h 00m 00s", "01:01:00:00"},
        {90061.0, "01d 01h", "01d 01h 01m 01s", "01:01:01:01"},
        {86400.0, "01d 00h", "01d 00h 00m 00s", "01:00:00:00"},
        {8640000.0, "100d 00h", "100d 00h 00m 00s", "100:00:00:00"},
        // Rounded to 60 000 ms first, so the minute is complete.
        {59.9996, "01m 00s", "00h 01m 00s", "01:00"},
        // 59.9994 s is 59 999 ms: the second is not complete.
        {59.9994, "00m 59s", "00h 00m 59s", "00:59"},
        // Halves of a millisecond go away from zero, on both sides.
        {0.9995, "00m 01s", "00h 00m 01s", "00:01"},
        {-0.9995, "00m -01s", "00h 00m -01s", "00:-01"}, // a zero part has no sign
        {-65.0, "-01m -05s", "00h -01m -05s", "-01:-05"},
        {-3725.0, "-01h -02m", "-01h -02m -05s", "-01:-02:-05"},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.Seconds);
        EXPECT_EQ(TimerFormat::ShortTime(c.Seconds), c.Short);
        EXPECT_EQ(TimerFormat::LongTime(c.Seconds), c.Long);
        EXPECT_EQ(TimerFormat::TimeWithoutLocale(c.Seconds), c.Clock);
    }
}

TEST_F(TimerFormatTest, PostfixesAreReplacedOnlyByFourOrMore)
{
    TimerFormat::SetTimePostfixes({"D", "H", "M"});
    EXPECT_EQ(TimerFormat::TimeIds(), (std::vector<std::string>{"d", "h", "m", "s"}));
    EXPECT_EQ(TimerFormat::ShortTime(65.0), "01m 05s");
    TimerFormat::SetTimePostfixes({});
    EXPECT_EQ(TimerFormat::ShortTime(65.0), "01m 05s");

    // Postfixes go in as they are, longer ones and extra entries included.
    TimerFormat::SetTimePostfixes({" days", " hrs", " min", " sec", "unused"});
    EXPECT_EQ(TimerFormat::ShortTime(90000.0), "01 days 01 hrs");
    EXPECT_EQ(TimerFormat::LongTime(65.0), "00 hrs 01 min 05 sec");
    EXPECT_EQ(TimerFormat::TimeWithoutLocale(65.0), "01:05"); // never uses them

    // The two-argument forms take their own postfixes and leave the current ones alone.
    EXPECT_EQ(TimerFormat::ShortTime(std::chrono::milliseconds(65'000), {"d", "h", "m", "s"}), "01m 05s");
    EXPECT_EQ(TimerFormat::LongTime(std::chrono::milliseconds(90'061'000), {"д", "ч", "м", "с"}), "01д 01ч 01м 01с");
    EXPECT_EQ(TimerFormat::TimeIds().front(), " days");
}
