// The ad coordinator against a scripted network, with the connectivity check answered by
// a server on 127.0.0.1 (or refused there): what each request reports to analytics, what
// its caller receives and in which order, and the sound around the video.
#include "tests/game/ads/AdsTestScene.h"

#include "engine/core/BuildSettings.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameMode.h"
#include "game/screens/GameUI.h"
#include "game/framework/Constants.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/ScriptedAdNetwork.h"
#include "sdk/analytics/RecordingEventAnalytics.h"
#include "sdk/attribution/RecordingAttribution.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;
using tessel::sdk::EventParams;
using tessel::test::AdCaller;

namespace
{
// Builds the expected parameters in the order ad_type, placement, result, connection. The
// video_ads_watch checks use it too, because that event carries the same four keys with the
// outcome as its result.
EventParams Available(const char* type, const std::string& placement, const char* result, int connection)
{
    return {{"ad_type", std::string(type)},
            {"placement", placement},
            {"result", std::string(result)},
            {"connection", std::int64_t{connection}}};
}

// Made before the scene and gone after it: the scene's components hold on to them.
struct ScriptedServices
{
    sdk::ScriptedAdNetwork Network;
    // Refers to Network, so it has to stay declared after it: members are made in this order and
    // destroyed in reverse.
    sdk::ScopedAdNetwork NetworkInstall{Network};
    sdk::ScopedRecordingEventAnalytics Metrics;
    sdk::ScopedRecordingAttribution Attribution;
    tessel::test::LocalPingServer Server;
    // Declared last so that it goes first: the check address is reset while the server still runs.
    // It is optional because one test swaps the address halfway.
    std::optional<tessel::test::ScopedPingUrl> PingUrl;
};

// Bases are built left to right and destroyed right to left, so the order of this list is what
// puts the services around the scene. Moving AdsTestScene forward would let its components outlive
// the network and recorders they use.
struct AdsTest : ::testing::Test, ScriptedServices, tessel::test::AdsTestScene
{
    const std::string Unit = std::string(BuildSettings::Get("RewardedID"));

    AdsTest()
    {
        // The address is set before anything can ask for a check. The two network events come
        // after Start because the adapter that has to hear them is only added there. Each test
        // therefore begins with one rewarded video loaded.
        PingUrl.emplace(Server.Url());
        Start();
        Network.RaiseInitialized();
        Network.RaiseLoaded(Unit);
    }
    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const sdk::ReportedEvent& event : Metrics.Reporter.Events)
        {
            names.push_back(event.Name);
        }
        return names;
    }
    // Asks for a video as `caller` and waits until the check has been answered.
    bool AskAndCheck(AdCaller& caller, std::string_view placement)
    {
        const std::size_t before = Metrics.Reporter.Events.size();
        const bool bAccepted = caller.Ask(placement);
        // An accepted request reports video_ads_available twice, once when asked and once when the
        // check is answered, so two more events mean the check is over. A refused request reports
        // only the first and would run into the frame limit, so tests of a refusal call Ask
        // directly.
        EXPECT_TRUE(RunUntil([&] { return Metrics.Reporter.Events.size() >= before + 2; }));
        return bAccepted;
    }
};
} // namespace

TEST_F(AdsTest, TheRestartRequestIsReportedNotAvailableAndChangesNothingElse)
{
    // The last argument asks for an interstitial rather than a rewarded video. The callbacks are
    // empty because nobody waits for an outcome.
    EXPECT_FALSE(TheAds->TryShowAd({}, {}, AdPlacement::Restart, false));
    ASSERT_EQ(Metrics.Reporter.Events.size(), 1u);
    EXPECT_EQ(Metrics.Reporter.Events[0].Name, "video_ads_available");
    EXPECT_EQ(Metrics.Reporter.Events[0].Parameters, Available("interstitial", "Restart", "not_available", 1));
    EXPECT_FALSE(TheAds->AnalyticsInfo.has_value());
    // The condition never holds, so this runs 30 frames and gives a stray connectivity check time
    // to show up as a second event.
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(Metrics.Reporter.Events.size(), 1u) << "no check runs";
    EXPECT_TRUE(Network.Shows.empty());
    EXPECT_TRUE(Attribution.Sdk.Events.empty());
    EXPECT_FALSE(TheAds->HasLoadedAd(false));
}

TEST_F(AdsTest, WithNoVideoLoadedARequestIsRefusedAndSubscribesNothing)
{
    // Takes back the video that the fixture's constructor loaded.
    Network.SetReady(Unit, false);
    AdCaller& caller = MakeCaller("caller");
    EXPECT_FALSE(TheAds->HasLoadedAd(true));
    EXPECT_TRUE(Metrics.Reporter.Events.empty()) << "asking whether one is loaded reports nothing";
    EXPECT_FALSE(caller.Ask(AdPlacement::WowPanel));
    ASSERT_EQ(Metrics.Reporter.Events.size(), 1u);
    EXPECT_EQ(Metrics.Reporter.Events[0].Parameters, Available("rewarded", "WowPanel", "not_available", 1));
    // A refused caller must leave no subscription behind, or it would hear the outcome of somebody
    // else's video later. Only the count tells, since nothing is raised here.
    EXPECT_EQ(Adapter().onFinishAdsEvent.SubscriberCount(), 1) << "the coordinator's own";
    EXPECT_EQ(Adapter().onRewardedDismissedEvent.SubscriberCount(), 0);
    EXPECT_FALSE(TheAds->AnalyticsInfo.has_value());
}

TEST_F(AdsTest, ARequestIsCheckedShownAndRecordedOnceBeforeItsCallerActs)
{
    // One way for a video to end: the network events that play it out, the result expected in
    // analytics and the calls the caller should see.
    struct Case
    {
        const char* Name;
        std::string Placement;
        std::function<void(sdk::ScriptedAdNetwork&, const std::string&)> Script;
        std::string Result;
        std::vector<std::string> Caller;
    };
    // A failed display still counts as a reward for the caller, while analytics gets "error"
    // followed by the code: -23 gives "error-23" and 5 gives "error5". In the first row
    // RaiseHidden adds nothing to the trace, because the caller unsubscribed when the reward came.
    const Case cases[] = {
        {"watched, then closed", "Revive",
         [](sdk::ScriptedAdNetwork& n, const std::string& u) {
             n.RaiseDisplayed(u);
             n.RaiseReward(u);
             n.RaiseHidden(u);
         },
         "watched", {"caller:reward", "caller:dismissed"}},
        {"closed before the reward", "WowPanel",
         [](sdk::ScriptedAdNetwork& n, const std::string& u) {
             n.RaiseDisplayed(u);
             n.RaiseHidden(u);
         },
         "canceled", {"caller:no-reward", "caller:dismissed"}},
        {"failed to display with -23", "BuyPerksPanel",
         [](sdk::ScriptedAdNetwork& n, const std::string& u) { n.RaiseFailedToDisplay(u, -23); }, "error-23",
         {"caller:reward", "caller:dismissed"}},
        {"failed to display with 5", "Revive",
         [](sdk::ScriptedAdNetwork& n, const std::string& u) { n.RaiseFailedToDisplay(u, 5); }, "error5",
         {"caller:reward", "caller:dismissed"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // All rounds share one fixture, so the recorders and the trace are emptied here; the exact
        // counts below would otherwise include the round before.
        Metrics.Reporter.Events.clear();
        Metrics.Reporter.SendBufferCount = 0;
        Attribution.Sdk.Events.clear();
        Trace.clear();
        Network.SetReady(Unit, true);
        AdCaller& caller = MakeCaller("caller");
        std::vector<std::string> recordedBeforeCaller;
        // Copies the event names at the moment the caller hears its outcome. Four names at that
        // point show that video_ads_watch was already reported, which a look after the script
        // could not prove.
        caller.AtOutcome = [&](bool) { recordedBeforeCaller = EventNames(); };

        ASSERT_TRUE(AskAndCheck(caller, c.Placement));
        ASSERT_EQ(Network.Shows.size(), 1u);
        // Emptied so that the next round can again expect exactly one show.
        Network.Shows.clear();
        // The script has not run yet, so the silence starts with the show itself and does not wait
        // for the network to say the video is displayed.
        EXPECT_EQ(Effects->GetVolume(), 0.0f) << "silenced while the video plays";
        EXPECT_EQ(Music->GetVolume(), 0.0f);
        c.Script(Network, Unit);
        EXPECT_EQ(Trace, c.Caller);
        EXPECT_EQ(Effects->GetVolume(), 1.0f) << "back once the outcome is recorded";
        EXPECT_EQ(Music->GetVolume(), 1.0f);

        // The four events are the request, the answered check, the start and the outcome, in that
        // order.
        ASSERT_EQ(Metrics.Reporter.Events.size(), 4u);
        EXPECT_EQ(EventNames(), (std::vector<std::string>{"video_ads_available", "video_ads_available",
                                                           "video_ads_started", "video_ads_watch"}));
        EXPECT_EQ(Metrics.Reporter.Events[0].Parameters, Available("rewarded", c.Placement, "available", 1));
        EXPECT_EQ(Metrics.Reporter.Events[1].Parameters, Available("rewarded", c.Placement, "available", 1));
        // There are just three parameters here: no seconds_since_last is sent, in the later rounds
        // either.
        EXPECT_EQ(Metrics.Reporter.Events[2].Parameters,
                  (EventParams{{"ad_type", std::string("rewarded")},
                               {"placement", c.Placement},
                               {"connection", std::int64_t{1}}}));
        EXPECT_EQ(Metrics.Reporter.Events[3].Parameters, Available("rewarded", c.Placement, c.Result.c_str(), 1));
        EXPECT_EQ(Metrics.Reporter.SendBufferCount, 1) << "the start is sent at once";
        ASSERT_EQ(Attribution.Sdk.Events.size(), 1u);
        EXPECT_EQ(Attribution.Sdk.Events[0].Name, "RV_finish");
        EXPECT_EQ(Attribution.Sdk.Events[0].Parameters, (EventParams{{"Placement", c.Placement}}));
        EXPECT_EQ(recordedBeforeCaller.size(), 4u) << "the record is made before the caller grants anything";
        // The state of a request must be gone once it ends. A leftover error code could otherwise
        // colour the next round, where -23 is followed by 5.
        EXPECT_FALSE(TheAds->AnalyticsInfo.has_value());
        EXPECT_EQ(TheAds->ErrorCode, 0);
        EXPECT_EQ(Adapter().onRewardedDismissedEvent.SubscriberCount(), 0) << "the caller left";
        // AtOutcome holds a reference to recordedBeforeCaller, which ends with this round, so the
        // caller is destroyed before that.
        TestEngine.DestroyImmediate(caller.GetSceneObject());
    }
}

TEST_F(AdsTest, WithTheNetworkDownAHeldVideoIsShownAndLabelledOffline)
{
    const tessel::test::RefusedAddress refused;
    // emplace destroys the old ScopedPingUrl first, which clears the address, and only then makes
    // the new one, which sets it. In the opposite order the refused address would be wiped at
    // once.
    PingUrl.emplace(refused.Url());
    AdCaller& caller = MakeCaller("caller");
    ASSERT_TRUE(AskAndCheck(caller, AdPlacement::Revive));
    EXPECT_EQ(Network.Shows, std::vector<std::string>{Unit});
    // Neither displayed nor hidden is raised: the reward alone is enough to settle the outcome and
    // record it.
    Network.RaiseReward(Unit);
    const auto& events = Metrics.Reporter.Events;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].Parameters, Available("rewarded", "Revive", "available", 1)) << "assumed at the request";
    EXPECT_EQ(events[1].Parameters, Available("rewarded", "Revive", "available", 0));
    // Only the connection matters here. It is 0 because the start is reported after the refused
    // check, unlike the first event.
    EXPECT_EQ(*events[2].Parameters.Find("connection"), sdk::EventValue(std::int64_t{0}));
    EXPECT_EQ(events[3].Parameters, Available("rewarded", "Revive", "watched", 0));
}

TEST_F(AdsTest, AVideoGoneDuringTheCheckSaysSoAndEndsTheRequestWithNoReward)
{
    GameMode* mode = GameMode::I();
    // There is no info panel behind this GameUI, so asking it for the no-ads message leaves a log
    // line that can be counted.
    mode->GameUI = TestEngine.CreateObject("GameUI").AddComponent<GameUI>();
    AdCaller& caller = MakeCaller("caller");
    LogCapture capture;
    // Ask steps no frames, which leaves room to take the video away before the answer is handled.
    // AskAndCheck would run the check to its end first.
    ASSERT_TRUE(caller.Ask(AdPlacement::WowPanel));
    Network.SetReady(Unit, false); // expired while the check ran
    ASSERT_TRUE(RunUntil([&] { return Metrics.Reporter.Events.size() >= 2; }));
    EXPECT_EQ(Metrics.Reporter.Events[1].Parameters, Available("rewarded", "WowPanel", "not_available", 1));
    EXPECT_EQ(capture.Count(LogLevel::Info, "GameUI: no info panel in the scene"), 1) << "the no-ads message";
    // The caller was accepted, so it must still be told that the request is over; without this it
    // would wait for good.
    EXPECT_EQ(Trace, (std::vector<std::string>{"caller:no-reward", "caller:dismissed"}));
    EXPECT_EQ(Metrics.Reporter.Events.size(), 2u) << "no outcome is recorded";
    EXPECT_TRUE(Attribution.Sdk.Events.empty());
    EXPECT_TRUE(Network.Shows.empty());
    EXPECT_FALSE(TheAds->AnalyticsInfo.has_value());
    EXPECT_EQ(Music->GetVolume(), 1.0f) << "never silenced";
}

TEST_F(AdsTest, ACallerThatNeverUnsubscribesHearsTheVideosOfOthers)
{
    AdCaller& stays = MakeCaller("stays");
    stays.bKeepSubscription = true;
    ASSERT_TRUE(AskAndCheck(stays, AdPlacement::Revive));
    Network.RaiseReward(Unit);
    Network.RaiseHidden(Unit);
    // RaiseHidden after a reward still calls the finish callback with false and then the
    // dismissal. A caller that unsubscribes at its first outcome never sees these two.
    EXPECT_EQ(Trace, (std::vector<std::string>{"stays:reward", "stays:no-reward", "stays:dismissed"}));

    Trace.clear();
    Network.RaiseLoaded(Unit);
    AdCaller& other = MakeCaller("other");
    ASSERT_TRUE(AskAndCheck(other, AdPlacement::WowPanel));
    Network.RaiseHidden(Unit);
    // Hiding reaches the finish subscribers in the order they joined. The second caller ends its
    // own subscription inside that call, which is why its dismissal comes before the one sent to
    // the first caller, and why it gets only one.
    EXPECT_EQ(Trace, (std::vector<std::string>{"stays:no-reward", "other:no-reward", "other:dismissed",
                                               "stays:dismissed"}));
    // Each video has one outcome in analytics, under its own placement.
    std::vector<std::string> watched;
    for (const sdk::ReportedEvent& event : Metrics.Reporter.Events)
    {
        if (event.Name == "video_ads_watch")
        {
            watched.push_back(std::get<std::string>(*event.Parameters.Find("placement")) + ":" +
                              std::get<std::string>(*event.Parameters.Find("result")));
        }
    }
    // The hide that followed the reward added no second Revive entry, although the staying caller
    // heard it as a second outcome.
    EXPECT_EQ(watched, (std::vector<std::string>{"Revive:watched", "WowPanel:canceled"}));
}

TEST_F(AdsTest, WithEffectsOffTheMusicStillGoesQuietAndComesBackOnlyWithTheOutcome)
{
    Prefs::SetInt(Constants::PrefKeys::SoundVolume, 0);
    // Start has already run Init once, so it is called again to pick up the changed preference.
    Sounds->Init();
    ASSERT_EQ(Effects->GetVolume(), 0.0f);
    ASSERT_EQ(Music->GetVolume(), 1.0f);
    AdCaller& caller = MakeCaller("caller");
    ASSERT_TRUE(AskAndCheck(caller, AdPlacement::Revive));
    EXPECT_EQ(Music->GetVolume(), 0.0f);
    // Once the video is reported as displayed, passing time alone must not bring the sound back.
    Network.RaiseDisplayed(Unit);
    RunRealSeconds(5.0);
    EXPECT_EQ(Music->GetVolume(), 0.0f) << "still playing";
    Network.RaiseReward(Unit);
    // Restoring follows the player's setting and does not simply set both sources to 1.
    EXPECT_EQ(Effects->GetVolume(), 0.0f);
    EXPECT_EQ(Music->GetVolume(), 1.0f);
    // Silencing for a video must not write to the preferences. The default of -1 would show a key
    // that had gone missing.
    EXPECT_EQ(Prefs::GetInt(Constants::PrefKeys::SoundVolume, -1), 0);
}

TEST_F(AdsTest, AVideoTheNetworkRefusesToShowEndsAsAFailedDisplayAndTheSoundComesBack)
{
    // The request is still accepted and the sound still goes quiet, but no event ever comes from
    // the network. Only the adapter's own timeout can end the request.
    Network.bRefuseShow = true;
    AdCaller& caller = MakeCaller("caller");
    ASSERT_TRUE(AskAndCheck(caller, AdPlacement::Revive));
    EXPECT_EQ(Music->GetVolume(), 0.0f);
    // Runs just past the limit, so that the timeout has fired whatever the frame boundaries are.
    RunRealSeconds(AdNetworkComp::ShowTimeoutSeconds + 0.1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"caller:reward", "caller:dismissed"}));
    ASSERT_EQ(Metrics.Reporter.Events.size(), 4u);
    // The timeout is reported like any failed display, with its own code behind "error", and the
    // caller is rewarded as in the other failures.
    EXPECT_EQ(Metrics.Reporter.Events[3].Parameters,
              Available("rewarded", "Revive", ("error" + std::to_string(AdNetworkComp::ShowTimeoutErrorCode)).c_str(), 1));
    EXPECT_EQ(Music->GetVolume(), 1.0f);
}

TEST_F(AdsTest, EachRewardedLoadIsAnnounced)
{
    int announced = 0;
    // A load that is not rewarded would add 100, so a total of 2 can only mean two rewarded
    // announcements. The load raised by the constructor came before this subscription and is not
    // counted.
    TheAds->OnNewAdLoadedEvent.Subscribe(this, 1, [&](bool bRewarded) { announced += bRewarded ? 1 : 100; });
    Network.RaiseLoaded(Unit);
    Network.RaiseLoaded(Unit);
    EXPECT_EQ(announced, 2);
}
