// The event-analytics stand-in: one line per event, in the form readers rely on.
#include "sdk/analytics/DesktopEventAnalytics.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/analytics/RecordingEventAnalytics.h"

#include "engine/core/WallClock.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::sdk;
using tessel::test::ReadFile;
using tessel::test::TempFolder;

// Checks the exact text the desktop analytics writes, and which reporter the static entry point
// hands out. Events are held until SendEventsBuffer writes them to analytics.jsonl in the folder
// given to Open, so the file is compared as a whole after that call. The wall clock is overridden
// to a fixed moment, which makes the time in each line predictable, while the session id is read
// back from the object.
TEST(DesktopEventAnalytics, WritesEachEventAsOneLineWithTimeSessionNameAndOrderedParameters)
{
    TempFolder folder;
    WallClock::ScopedOverride clock(*DateTime::Make(2025, 3, 1, 14, 5, 9));
    DesktopEventAnalytics analytics;
    // Reported before Open, so it is dropped and must be absent from the file text compared below.
    analytics.ReportEvent("video_ads_available", {{"ad_type", std::string("rewarded")}}); // not open: nowhere to go
    analytics.Open(folder.Path());
    const std::string session = analytics.GetSessionId();
    ASSERT_EQ(session.size(), 16u);
    EXPECT_EQ(session.find_first_not_of("0123456789abcdef"), std::string::npos);

    // Keys in the order entered, not sorted; integers as numbers; texts escaped.
    analytics.ReportEvent("video_ads_watch", {{"result", std::string("error-23")},
                                              {"ad_type", std::string("rewarded")},
                                              {"connection", std::int64_t{1}},
                                              {"placement", std::string("Re\"vive")}});
    analytics.ReportEvent("empty", {});
    // The two events are still buffered, so no file exists yet.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "analytics.jsonl"));
    analytics.SendEventsBuffer();
    const std::string start = "{\"time\":\"2025-03-01T14:05:09\",\"session\":\"" + session + "\",";
    // Open adds the session_start line itself. It uses the key "sdk_event" instead of "event", so
    // readers can tell it from reported events.
    EXPECT_EQ(ReadFile(folder.Path() / "analytics.jsonl"),
              start + "\"sdk_event\":\"session_start\"}\n" + start +
                  "\"event\":\"video_ads_watch\",\"params\":{\"result\":\"error-23\",\"ad_type\":\"rewarded\","
                  "\"connection\":1,\"placement\":\"Re\\\"vive\"}}\n" +
                  start + "\"event\":\"empty\",\"params\":{}}\n");
    analytics.Close();

    DesktopEventAnalytics next; // a new run is a new session
    next.Open(folder.Path());
    EXPECT_NE(next.GetSessionId(), session);
}

TEST(EventAnalytics, TheInstalledReporterIsUsedAndTheDesktopOneOtherwise)
{
    EXPECT_EQ(EventAnalytics::GetReporter(), &EventAnalytics::Desktop());
    {
        // Installs its own reporter for the length of this block; leaving the block puts the
        // desktop one back.
        ScopedRecordingEventAnalytics recording;
        EXPECT_EQ(EventAnalytics::GetReporter(), &recording.Reporter);
    }
    EXPECT_EQ(EventAnalytics::GetReporter(), &EventAnalytics::Desktop());
}
