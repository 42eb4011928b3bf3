// The analytics fan-out and its two services: the events and their parameters, a service
// that is missing, the game-over report, the attribution start and its callbacks.
#include "game/ads/Analytics.h"
#include "game/ads/AttributionComp.h"
#include "game/ads/MetricsComp.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "sdk/analytics/RecordingEventAnalytics.h"
#include "sdk/attribution/RecordingAttribution.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessel;
using namespace tessel::game;
using tessel::sdk::EventParams;

namespace
{
// Kept in a base so that the recorders are installed before the fixture's engine is made and
// removed after it is gone.
struct Services
{
    sdk::ScopedRecordingEventAnalytics Metrics;
    sdk::ScopedRecordingAttribution Attribution;
};

struct AnalyticsTest : ::testing::Test, Services
{
    // The order matters: the object comes from the engine and the component from the object. Init
    // is left to the tests, because it looks for the services and each test first decides which
    // ones are there.
    Engine TestEngine;
    SceneObject& Object = TestEngine.CreateObject("Analytics");
    Analytics* Fanout = Object.AddComponent<Analytics>();

    // Returns the live list, so a count read after a further event includes that event.
    const std::vector<sdk::ReportedEvent>& Reported() const { return Metrics.Reporter.Events; }
};
} // namespace

TEST_F(AnalyticsTest, AdEventsCarryTheirParametersInOrder)
{
    Object.AddComponent<MetricsComp>();
    Object.AddComponent<AttributionComp>();
    Fanout->Init();

    // One call with the single event it should report, and the number of times the reporter should
    // be told to send its buffer.
    struct Case
    {
        std::function<void()> Send;
        const char* Name;
        EventParams Parameters;
        int Flushes;
    };
    // These two wrap plain literals in the value types that the events carry, text as std::string
    // and numbers as 64-bit integers, so that the entries compare equal.
    const auto text = [](const char* s) { return sdk::EventValue(std::string(s)); };
    const auto number = [](int n) { return sdk::EventValue(std::int64_t{n}); };
    // The last argument of AdStarted decides whether seconds_since_last is sent: -2 leaves it out,
    // while -1 and 42 go out as they are. AdStarted is also the only call here that flushes, hence
    // the 1 in its rows.
    const Case cases[] = {
        {[&] { Fanout->AdAvailable(true, true, "Revive", true); }, "video_ads_available",
         {{"ad_type", text("rewarded")}, {"placement", text("Revive")}, {"result", text("available")},
          {"connection", number(1)}},
         0},
        {[&] { Fanout->AdAvailable(false, false, "Restart", false); }, "video_ads_available",
         {{"ad_type", text("interstitial")}, {"placement", text("Restart")}, {"result", text("not_available")},
          {"connection", number(0)}},
         0},
        {[&] { Fanout->AdStarted("rewarded", "WowPanel", true, -2); }, "video_ads_started",
         {{"ad_type", text("rewarded")}, {"placement", text("WowPanel")}, {"connection", number(1)}}, 1},
        {[&] { Fanout->AdStarted("rewarded", "WowPanel", false, -1); }, "video_ads_started",
         {{"ad_type", text("rewarded")}, {"placement", text("WowPanel")}, {"connection", number(0)},
          {"seconds_since_last", number(-1)}},
         1},
        {[&] { Fanout->AdStarted("rewarded", "BuyPerksPanel", true, 42); }, "video_ads_started",
         {{"ad_type", text("rewarded")}, {"placement", text("BuyPerksPanel")}, {"connection", number(1)},
          {"seconds_since_last", number(42)}},
         1},
        {[&] { Fanout->VideoAdWatched(true, "error-23", "Revive", false); }, "video_ads_watch",
         {{"ad_type", text("rewarded")}, {"placement", text("Revive")}, {"result", text("error-23")},
          {"connection", number(0)}},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each row expects exactly one event and its own flush count, so both are reset before the
        // call.
        Metrics.Reporter.Events.clear();
        Metrics.Reporter.SendBufferCount = 0;
        c.Send();
        ASSERT_EQ(Reported().size(), 1u);
        EXPECT_EQ(Reported()[0].Name, c.Name);
        // Compares the entry lists themselves, so a changed order of the parameters fails as well
        // as a changed value.
        EXPECT_EQ(Reported()[0].Parameters.GetEntries(), c.Parameters.GetEntries());
        EXPECT_EQ(Metrics.Reporter.SendBufferCount, c.Flushes);
    }
}

TEST_F(AnalyticsTest, EveryRewardedOutcomeAndGameOverReachesAttribution)
{
    Object.AddComponent<MetricsComp>();
    Object.AddComponent<AttributionComp>();
    // Has to exist before Init, whose log line is checked next.
    LogCapture capture;
    Fanout->Init();
    EXPECT_EQ(capture.Count(LogLevel::Info, "Event analytics initialized"), 1);
    EXPECT_EQ(Attribution.Sdk.DevKey, BuildSettings::Get("AttributionDevKey"));
    // The cast yields the address of the listener part of the component, which is the pointer the
    // SDK was given.
    EXPECT_EQ(Attribution.Sdk.Listener, static_cast<sdk::IConversionListener*>(Fanout->AttributionComp.Get()));
    EXPECT_EQ(Attribution.Sdk.StartCount, 1);

    // A canceled video also counts as finished for attribution: the event depends on the video
    // being rewarded, not on its result.
    Fanout->VideoAdWatched(true, "canceled", "Revive", true);
    Fanout->VideoAdWatched(false, "watched", "Restart", true); // not rewarded: no attribution event
    Fanout->SendGameOver(11);
    EXPECT_EQ(capture.Count(LogLevel::Info, "Game Over! 11"), 1);
    ASSERT_EQ(Attribution.Sdk.Events.size(), 2u);
    EXPECT_EQ(Attribution.Sdk.Events[0].Name, "RV_finish");
    EXPECT_EQ(Attribution.Sdk.Events[0].Parameters, (EventParams{{"Placement", std::string("Revive")}}));
    EXPECT_EQ(Attribution.Sdk.Events[1].Name, "Progress");
    // The power goes out as text, "11", not as a number.
    EXPECT_EQ(Attribution.Sdk.Events[1].Parameters, (EventParams{{"MaxPower", std::string("11")}}));
    // Both come from the two VideoAdWatched calls, as event analytics takes interstitials too. The
    // game-over report adds nothing there.
    EXPECT_EQ(Reported().size(), 2u);
}

TEST_F(AnalyticsTest, AMissingServiceIsReportedOnceAndTheOtherStillGetsItsEvents)
{
    {
        // The inner block ends this capture before the second half starts its own, so each half
        // counts its own errors.
        LogCapture capture;
        Object.AddComponent<MetricsComp>();
        Fanout->Init(); // no attribution component
        EXPECT_EQ(capture.Count(LogLevel::Error, "AttributionComp not found"), 1);
        Fanout->AdAvailable(true, false, "Revive", true);
        Fanout->VideoAdWatched(true, "watched", "Revive", true);
        Fanout->SendGameOver(11);
        // One event for the offer and one for the outcome; SendGameOver goes only to attribution
        // and the log.
        EXPECT_EQ(Reported().size(), 2u);
        EXPECT_TRUE(Attribution.Sdk.Events.empty());
        EXPECT_EQ(capture.Count(LogLevel::Info, "Game Over! 11"), 1);
        // Two of the calls above needed the missing service, yet the one error is from Init. Later
        // calls skip it quietly.
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    }
    // The first object in this engine does have a MetricsComp, and this one still reports none, so
    // a service is only looked for on the fan-out's own object.
    SceneObject& bare = TestEngine.CreateObject("Bare");
    Analytics* alone = bare.AddComponent<Analytics>();
    bare.AddComponent<AttributionComp>();
    LogCapture capture;
    alone->Init();
    EXPECT_EQ(capture.Count(LogLevel::Error, "Event analytics is not initialized: no MetricsComp"), 1);
    // Drops the two events of the first half, so that an empty list speaks for this fan-out alone.
    Metrics.Reporter.Events.clear();
    alone->AdStarted("rewarded", "Revive", true, -2);
    alone->VideoAdWatched(true, "watched", "Revive", true);
    EXPECT_TRUE(Reported().empty());
    // The total is 1 because the first half had no attribution component and sent nothing.
    EXPECT_EQ(Attribution.Sdk.Events.size(), 1u) << "RV_finish still goes out";
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1) << "once, at Init";
}

TEST_F(AnalyticsTest, WithoutAReporterEveryEventLogsAnErrorAndNothingIsSent)
{
    MetricsComp* metrics = Object.AddComponent<MetricsComp>(); // never initialised
    LogCapture capture;
    metrics->AdAvailable(true, true, "Revive", true);
    metrics->AdStarted("rewarded", "Revive", true, -2);
    metrics->SendCustomEvent("custom", nullptr);
    // One error for each of the three calls: unlike a missing service, a missing reporter is
    // logged every time.
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 3);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Event analytics reporter is missing; custom is not sent"), 1);
    EXPECT_TRUE(Reported().empty());
    // AdStarted normally flushes, so this shows that it stops before that step as well.
    EXPECT_EQ(Metrics.Reporter.SendBufferCount, 0);

    // The same component starts to send once Init has run; the failed calls before it are not made
    // up for, since only the new event arrives.
    metrics->Init();
    metrics->SendCustomEvent("custom", nullptr); // a missing map goes as an empty one
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_TRUE(Reported()[0].Parameters.Empty());
}

TEST_F(AnalyticsTest, ConversionDataIsReadAndFailuresAreLogged)
{
    // Init is not called, as the callbacks can be driven directly and need no started SDK.
    AttributionComp* attribution = Object.AddComponent<AttributionComp>();
    LogCapture capture;
    attribution->onConversionDataSuccess(R"({"status":"Organic","first":true})");
    attribution->onAppOpenAttribution(R"({"link":"tessel://open"})");
    // Readable data leaves no log record at all, which keeps the counts below to the four bad
    // calls.
    EXPECT_TRUE(capture.Records().empty());
    attribution->onConversionDataSuccess("no json");
    // "[1]" is valid JSON but an array, and gets the same warning as text that is no JSON.
    attribution->onAppOpenAttribution("[1]");
    attribution->onConversionDataFail("no network");
    attribution->onAppOpenAttributionFailure("timeout");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "onConversionDataSuccess: the data is not a JSON object"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "onAppOpenAttribution: the data is not a JSON object"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "onConversionDataFail: no network"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "onAppOpenAttributionFailure: timeout"), 1);
}
