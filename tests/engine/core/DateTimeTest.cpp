/*
 * Checks calendar arithmetic against known second counts, a day-by-day walk through four centuries
 * and lists of valid and invalid moments. Seconds counted from the first moment of year 1 are the
 * common measure: moments are converted to them and back, and the order of values must agree with
 * theirs. Text is checked both ways in one fixed form without seconds.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tessel;

namespace
{
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    const std::optional<DateTime> value = DateTime::Make(year, month, day, hour, minute, second);
    // A bad date only marks the test as failed; the fallback below keeps it running with a valid
    // value instead of reading an empty optional.
    EXPECT_TRUE(value.has_value()) << year << "-" << month << "-" << day;
    return value.value_or(DateTime::MinValue());
}
} // namespace

TEST(DateTime, TotalSecondsOfKnownMoments)
{
    struct Case
    {
        DateTime Moment;
        std::int64_t Seconds;
    };
    // 1 March of year 1 comes after 31 + 28 = 59 whole days, since year 1 is not a leap year. The
    // last entry is the largest count, one second short of year 10000.
    const Case cases[] = {
        {DateTime::MinValue(), 0},
        {At(1, 1, 2), 86400},
        {At(1, 3, 1), 59 * 86400},
        {At(1970, 1, 1), 62135596800},        // the Unix epoch
        {At(2000, 3, 1), 63087465600},        // the day after a 400-year leap day
        {At(2023, 12, 31, 23, 5), 63839660700},
        {DateTime::MaxValue(), 315537897599},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.Moment.ToTotalSeconds(), c.Seconds) << c.Moment.FormatMonthDayYear();
        EXPECT_EQ(DateTime::FromTotalSeconds(c.Seconds), c.Moment) << c.Seconds;
    }
}

TEST(DateTime, EveryDayOfFourCenturiesFollowsTheDayBefore)
{
    // Four centuries hold every leap-year rule once (1700/1800/1900 not leap, 2000 leap).
    DateTime day = At(1699, 12, 31);
    std::int64_t seconds = day.ToTotalSeconds();
    int count = 0;
    while (day.Year < 2100)
    {
        const DateTime next = day.AddSeconds(86400);
        ASSERT_TRUE(next.IsValid());
        // The running total grows by plain addition, apart from the calendar code, so a drift in
        // the conversion shows on the day it occurs.
        ASSERT_EQ(next.ToTotalSeconds(), seconds + 86400);
        const bool bSameMonth = next.Month == day.Month && next.Year == day.Year;
        ASSERT_EQ(next.Day, bSameMonth ? day.Day + 1 : 1) << next.FormatMonthDayYear();
        if (!bSameMonth)
        {
            // A month may be left only from its last day, which also ties DaysInMonth to
            // AddSeconds.
            ASSERT_EQ(day.Day, DateTime::DaysInMonth(day.Year, day.Month));
        }
        day = next;
        seconds += 86400;
        ++count;
    }
    // The 400 years hold 97 leap days (100 less 1700, 1800 and 1900), and one more step leads from
    // 31 December 1699 into 1700: 146098 in all.
    EXPECT_EQ(count, 400 * 365 + 97 + 1);
}

TEST(DateTime, MakeRejectsMomentsThatDoNotExist)
{
    EXPECT_TRUE(DateTime::Make(2024, 2, 29));
    EXPECT_TRUE(DateTime::Make(2000, 2, 29));
    EXPECT_FALSE(DateTime::Make(2023, 2, 29));
    EXPECT_FALSE(DateTime::Make(1900, 2, 29));
    EXPECT_FALSE(DateTime::Make(2023, 4, 31));
    EXPECT_FALSE(DateTime::Make(2023, 0, 1));
    EXPECT_FALSE(DateTime::Make(2023, 13, 1));
    EXPECT_FALSE(DateTime::Make(2023, 1, 0));
    EXPECT_FALSE(DateTime::Make(0, 1, 1));
    EXPECT_FALSE(DateTime::Make(10000, 1, 1));
    EXPECT_FALSE(DateTime::Make(2023, 1, 1, 24));
    EXPECT_FALSE(DateTime::Make(2023, 1, 1, 0, 60));
    EXPECT_FALSE(DateTime::Make(2023, 1, 1, 0, 0, 60));
}

TEST(DateTime, AddingCrossesBoundariesAndClampsAtTheEnds)
{
    EXPECT_EQ(At(2023, 12, 31, 23, 50).AddMinutes(15), At(2024, 1, 1, 0, 5));
    EXPECT_EQ(At(2024, 2, 28, 23, 59, 30).AddSeconds(30), At(2024, 2, 29));
    EXPECT_EQ(At(2024, 3, 1).AddMinutes(-1), At(2024, 2, 29, 23, 59));
    EXPECT_EQ(At(2023, 3, 1).AddMinutes(-1), At(2023, 2, 28, 23, 59));
    EXPECT_EQ(DateTime::MinValue().AddMinutes(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(INT64_MAX), DateTime::MaxValue());
    // This many minutes times 60 does not fit in 64 bits, so the clamp has to hold even where
    // plain arithmetic would overflow.
    EXPECT_EQ(DateTime::MaxValue().AddMinutes(INT64_MIN), DateTime::MinValue());
}

TEST(DateTime, ComparesInTimeOrder)
{
    // A larger field must outweigh the smaller ones: the last second of 1999 has the higher month,
    // day and hour, yet comes before 1 January 2000.
    const DateTime ordered[] = {DateTime::MinValue(), At(1999, 12, 31, 23, 59, 59), At(2000, 1, 1),
                                At(2000, 1, 1, 0, 0, 1), At(2000, 1, 2),   At(2000, 2, 1),
                                At(2001, 1, 1),          DateTime::MaxValue()};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i)
    {
        EXPECT_LT(ordered[i], ordered[i + 1]) << i;
        EXPECT_LT(ordered[i].ToTotalSeconds(), ordered[i + 1].ToTotalSeconds()) << i;
        EXPECT_NE(ordered[i], ordered[i + 1]);
    }
    EXPECT_EQ(At(2000, 1, 1), At(2000, 1, 1));
}

TEST(DateTime, FormatsMonthDayYearWithFixedWidths)
{
    // The 59 seconds are cut off, not rounded up to 23:06.
    EXPECT_EQ(At(2023, 12, 31, 23, 5, 59).FormatMonthDayYear(), "12/31/2023 23:05");
    EXPECT_EQ(At(5, 1, 2, 3, 4).FormatMonthDayYear(), "01/02/0005 03:04");
    EXPECT_EQ(DateTime::MinValue().FormatMonthDayYear(), "01/01/0001 00:00");
}

TEST(DateTime, ParsesOnlyTheExactMonthDayYearForm)
{
    // An optional equals a plain value only if it holds one, so a text that is wrongly rejected
    // fails here too.
    EXPECT_EQ(DateTime::ParseMonthDayYear("12/31/2023 23:05"), At(2023, 12, 31, 23, 5));
    EXPECT_EQ(DateTime::ParseMonthDayYear("02/29/2024 00:00"), At(2024, 2, 29));
    EXPECT_EQ(DateTime::ParseMonthDayYear("01/01/0001 00:00"), DateTime::MinValue());

    // These are strings, not char pointers, because the last entry holds a zero character. It has
    // the 16 characters of the right form, so its length alone does not rule it out.
    const std::string rejected[] = {
        "",
        "12/31/2023",
        "12/31/2023 23:05:00",  // seconds
        "12/31/2023 23:05 ",    // trailing space
        " 12/31/2023 23:05",    // leading space
        "1/31/2023 23:05",      // one-digit month
        "12/1/2023 23:05",      // one-digit day
        "12/31/23 23:05",       // two-digit year
        "12/31/2023 9:05",      // one-digit hour
        "12/31/2023 24:00",     // hour past 23
        "12/31/2023 23:60",
        "13/01/2023 10:00",
        "00/10/2023 10:00",
        "02/30/2024 10:00",     // no such day
        "02/29/2023 10:00",
        "12/00/2023 10:00",
        "01/01/0000 10:00",     // no year 0
        "31/12/2023 23:05",     // day first
        "2023-12-31 23:05",
        "12-31-2023 23:05",
        "12/31/2023T23:05",
        "12/31/2023 23.05",
        "+2/31/2023 23:05",
        "12/31/2023 11:05 PM",
        std::string("12/31/2023 23:0\0", 16),
    };
    for (const std::string& text : rejected)
    {
        EXPECT_FALSE(DateTime::ParseMonthDayYear(text)) << '"' << text << '"';
    }
}
