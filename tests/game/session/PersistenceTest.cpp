/*
 * Checks the visit statistics, stored times and language kept in the preferences. A visit adds one
 * to the counter of its hour and stores the current time, which then holds back further counting
 * for 30 minutes; the most visited hour is read from those counters. Each test has its own
 * in-memory store and a fixed clock that moves only when it is set. Many cases feed damaged or
 * unusual stored text, which must lead to a default and not to a failure.
 */
#include "game/session/Persistence.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/framework/Constants.h"
#include "game/session/VisitedTimesWrapper.h"
#include "tests/game/session/SessionTestAccess.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
using Keys = Constants::UserPrefKeys;

// Gives an empty list when the stored text cannot be read, so a comparison fails plainly instead
// of reading a missing value.
std::vector<std::int32_t> StoredCounters()
{
    const std::optional<VisitedTimesWrapper> wrapper =
        VisitedTimesWrapper::FromJson(Prefs::GetString(Keys::VisitedTime));
    return wrapper ? wrapper->VisitedTimes : std::vector<std::int32_t>{};
}

// Builds the expected counters from hour and count pairs, with zero elsewhere. A size above 24
// makes a record longer than a day.
std::vector<std::int32_t> Day(std::initializer_list<std::pair<int, std::int32_t>> counts, std::size_t size = 24)
{
    std::vector<std::int32_t> counters(size, 0);
    for (const auto& [hour, count] : counts)
    {
        counters[static_cast<std::size_t>(hour)] = count;
    }
    return counters;
}

std::string Json(const std::vector<std::int32_t>& counters)
{
    VisitedTimesWrapper wrapper;
    wrapper.VisitedTimes = counters;
    return wrapper.ToJson();
}

class PersistenceTest : public testing::Test
{
protected:
    ScopedInMemoryPrefs Store;
    // The clock starts at 10:00, which the tests that never set it rely on.
    WallClock::ScopedOverride Clock{DateTime{2024, 3, 10, 10, 0, 0}};
};
} // namespace

TEST_F(PersistenceTest, VisitCountsOnlyWhenThirtyMinutesPassedSinceTheLastCountedOne)
{
    struct Visit
    {
        int MinutesAfterStart;
        bool bCounted;
    };
    // The gap is measured from the last counted visit, not the last call: 45 counts because it is
    // 45 minutes after 0, whatever happened at 10. Exactly 30 minutes is enough, so 30 counts and
    // 29 does not; 59 is only 29 after 30, and 60 counts again.
    const std::vector<std::vector<Visit>> sequences = {
        {{0, true}, {10, false}, {45, true}},
        {{0, true}, {29, false}, {30, true}, {59, false}, {60, true}, {24 * 60, true}},
    };
    const DateTime start{2024, 3, 10, 10, 0, 0};
    for (const std::vector<Visit>& sequence : sequences)
    {
        // Hides the fixture's store for one sequence, so each starts without an earlier visit.
        ScopedInMemoryPrefs fresh;
        int expectedCount = 0;
        DateTime lastCounted = DateTime::MinValue();
        for (const Visit& visit : sequence)
        {
            SCOPED_TRACE(visit.MinutesAfterStart);
            Clock.Set(start.AddMinutes(visit.MinutesAfterStart));
            Persistence::AddVisitedTime(WallClock::Now());
            if (visit.bCounted)
            {
                ++expectedCount;
                lastCounted = WallClock::Now();
            }
            const std::vector<std::int32_t> counters = StoredCounters();
            ASSERT_EQ(counters.size(), 24u);
            // Offsets from 0 to 60 minutes fall into hours 10 and 11, and the one a day later into
            // 10 again, so these two counters hold the full total.
            EXPECT_EQ(counters[10] + counters[11], expectedCount);
            // A visit that is not counted must leave the stored time alone, or frequent short
            // visits would keep pushing the limit ahead.
            EXPECT_EQ(PersistenceTestAccess::LastActiveTime(), lastCounted);
        }
    }
}

TEST_F(PersistenceTest, CountsTheHourOfTheGivenTimeAndStoresTheVisitNow)
{
    // Far more than 30 minutes apart, so all three count: one at hour 9 and two at hour 21.
    const DateTime visits[] = {{2024, 3, 1, 9, 10, 0}, {2024, 3, 2, 21, 30, 0}, {2024, 3, 3, 21, 50, 0}};
    for (const DateTime& visit : visits)
    {
        Clock.Set(visit);
        Persistence::AddVisitedTime(visit);
    }
    EXPECT_EQ(StoredCounters(), Day({{9, 1}, {21, 2}}));
    // The exact text matters, as records already saved in this form have to stay readable.
    EXPECT_EQ(Prefs::GetString(Keys::VisitedTime),
              R"({"visitedTimes":[0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,2,0,0]})");
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 21);

    // The hour counted is the one passed in; the 30-minute rule and the stored time use now.
    Clock.Set(DateTime{2024, 3, 4, 12, 0, 0});
    Persistence::AddVisitedTime(DateTime{2024, 3, 4, 3, 0, 0});
    EXPECT_EQ(StoredCounters(), Day({{3, 1}, {9, 1}, {21, 2}}));
    EXPECT_EQ(Prefs::GetString(Keys::LastActiveTime), "03/04/2024 12:00");
}

TEST_F(PersistenceTest, MostVisitedHourOfWhatIsStored)
{
    struct Case
    {
        const char* Name;
        std::optional<std::string> Stored; // nothing: no entry
        std::int32_t Expected;
    };
    // Hour 27 holds the largest count of all, yet the answer has to be 2, because only the first
    // 24 counters are searched.
    std::vector<std::int32_t> longRecord = Day({{2, 1}}, 30);
    longRecord[27] = 9;
    // Text that cannot be read as a record gives 11, while a readable record without any visits
    // gives 0. On equal counts the earliest hour wins, so 8 and 20 with three visits each give 8.
    // 4294967296 is 2^32, and one such counter makes the whole record unreadable.
    const Case cases[] = {
        {"nothing stored", std::nullopt, 11},
        {"empty text", "", 11},
        {"not JSON", "visits: 3", 11},
        {"JSON but no object", "[1,2,3]", 11},
        {"counters not an array", R"({"visitedTimes":"3"})", 11},
        {"a counter not an integer", R"({"visitedTimes":[0,1.5]})", 11},
        {"a counter beyond int32", R"({"visitedTimes":[0,4294967296]})", 11},
        {"object without counters", "{}", 0},
        {"no counters", R"({"visitedTimes":[]})", 0},
        {"one counter", R"({"visitedTimes":[7]})", 0},
        {"two counters", R"({"visitedTimes":[0,7]})", 1},
        {"all zero", Json(Day({})), 0},
        {"equal counts: earliest hour", Json(Day({{8, 3}, {20, 3}})), 8},
        {"later hour strictly greater", Json(Day({{8, 3}, {20, 4}})), 20},
        {"last hour", Json(Day({{23, 1}})), 23},
        {"counters past hour 23 are ignored", Json(longRecord), 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ScopedInMemoryPrefs fresh;
        if (c.Stored)
        {
            Prefs::SetString(Keys::VisitedTime, *c.Stored);
        }
        EXPECT_EQ(Persistence::GetMostVisitedTime(), c.Expected);
    }
    // An entry of another type reads as no text.
    Prefs::SetInt(Keys::VisitedTime, 5);
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 11);
}

TEST_F(PersistenceTest, VisitOnTopOfAnOddRecordIsCountedWithoutLosingCounters)
{
    struct Case
    {
        const char* Name;
        std::string Stored;
        int Hour;
        std::vector<std::int32_t> Expected;
    };
    std::vector<std::int32_t> longRecord = Day({{2, 1}}, 30);
    longRecord[29] = 4;
    std::vector<std::int32_t> longAfter = longRecord;
    longAfter[5] = 1;
    // A record is lengthened only when the hour lies beyond its end: [5,0,2] grows to 24 counters
    // for hour 20 but keeps its three for hour 1. A counter at the int32 maximum stays there,
    // since adding one would overflow.
    const Case cases[] = {
        {"unreadable record starts anew", "{broken", 7, Day({{7, 1}})},
        {"empty record starts anew", "", 7, Day({{7, 1}})},
        {"short record is filled up to a day", R"({"visitedTimes":[5,0,2]})", 20, Day({{0, 5}, {2, 2}, {20, 1}})},
        {"short record that reaches the hour stays short", R"({"visitedTimes":[5,0,2]})", 1, {5, 1, 2}},
        {"long record keeps its tail", Json(longRecord), 5, longAfter},
        {"full counter stays full", Json(Day({{4, std::numeric_limits<std::int32_t>::max()}})), 4,
         Day({{4, std::numeric_limits<std::int32_t>::max()}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The clock stands still in this test, so without a new store the visit of the previous
        // case would keep this one from being counted.
        ScopedInMemoryPrefs fresh;
        Prefs::SetString(Keys::VisitedTime, c.Stored);
        Persistence::AddVisitedTime(DateTime{2024, 3, 10, c.Hour, 0, 0});
        EXPECT_EQ(StoredCounters(), c.Expected);
    }
}

TEST_F(PersistenceTest, StoredTimeTextsParseOnlyInTheirOneForm)
{
    {
        LogCapture capture;
        EXPECT_EQ(Persistence::GetTimeFromPersist("12/31/2023 23:05"), (DateTime{2023, 12, 31, 23, 5, 0}));
        // Empty text means that no time was stored: the same result as unreadable text, but
        // without a log entry.
        EXPECT_EQ(Persistence::GetTimeFromPersist(""), DateTime::MinValue());
        EXPECT_EQ(capture.Records().size(), 0u);
    }
    // Each differs from the accepted form in one way: another layout, added seconds, the day
    // first, a date that does not exist, a PM mark, a leading space.
    for (const char* text : {"2023-12-31 23:05", "12/31/2023 23:05:00", "31/12/2023 23:05", "02/30/2024 10:00",
                             "12/31/2023 11:05 PM", " 12/31/2023 23:05"})
    {
        SCOPED_TRACE(text);
        LogCapture capture;
        EXPECT_EQ(Persistence::GetTimeFromPersist(text), DateTime::MinValue());
        ASSERT_EQ(capture.Records().size(), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Info, "Error parsing Time!"), 1);
    }

    Persistence::SaveTimeToPersist("SomeTime", DateTime{2024, 2, 29, 7, 8, 59});
    // Seconds are cut off, not rounded: 07:08:59 is stored as 07:08.
    EXPECT_EQ(Prefs::GetString("SomeTime"), "02/29/2024 07:08");
}

TEST_F(PersistenceTest, LastActiveTimeInAnotherFormCountsAsNeverActive)
{
    Clock.Set(DateTime{2023, 12, 31, 23, 20, 0});
    Prefs::SetString(Keys::LastActiveTime, "12/31/2023 23:05");
    Persistence::AddVisitedTime(WallClock::Now());
    EXPECT_FALSE(Prefs::HasKey(Keys::VisitedTime)) << "15 minutes after a readable last visit";

    // The same moment in another form. It reads as the minimum time, so the visit refused above is
    // now counted with the clock unchanged.
    Prefs::SetString(Keys::LastActiveTime, "2023-12-31 23:05");
    LogCapture capture;
    Persistence::AddVisitedTime(WallClock::Now());
    EXPECT_TRUE(capture.Has(LogLevel::Info, "Error parsing Time!"));
    EXPECT_EQ(StoredCounters(), Day({{23, 1}}));
    // Counting also replaces the unreadable text with one in the accepted form, so the 30-minute
    // limit works again from here.
    EXPECT_EQ(Prefs::GetString(Keys::LastActiveTime), "12/31/2023 23:20");
}

TEST_F(PersistenceTest, LanguageIsStoredAsItsNumber)
{
    EXPECT_FALSE(Persistence::IsHasSavedLang());
    // English is the answer when nothing is stored, and IsHasSavedLang is what tells that apart
    // from a saved choice.
    EXPECT_EQ(Persistence::GetLang(), Lang::en);
    Persistence::SetLang(Lang::ru);
    EXPECT_TRUE(Persistence::IsHasSavedLang());
    EXPECT_EQ(Persistence::GetLang(), Lang::ru);
    EXPECT_EQ(Prefs::GetInt(Keys::Lang, -1), 1);
    // Numbers that belong to no language fall back to English instead of being cast to an invalid
    // value.
    for (const std::int32_t outside : {2, -1, 1000})
    {
        Prefs::SetInt(Keys::Lang, outside);
        EXPECT_EQ(Persistence::GetLang(), Lang::en) << outside;
    }
}
