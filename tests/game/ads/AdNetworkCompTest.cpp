// The ad network adapter against a scripted network: start-up, loads and their retries,
// the outcome events of a shown video, other units, and a show the network never answers.
#include "game/ads/AdNetworkComp.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/ScriptedAdNetwork.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
constexpr float Frame = 1.0f / 60.0f;

// Notes every event of the adapter, in order.
struct EventNotes : Component
{
    std::vector<std::string> Seen;
    void Finish(bool bSuccess) { Seen.push_back(bSuccess ? "finish:true" : "finish:false"); }
    void Error(int code) { Seen.push_back("error:" + std::to_string(code)); }
    void Dismissed() { Seen.push_back("dismissed"); }
    void Loaded(bool bRewarded) { Seen.push_back(bRewarded ? "loaded:true" : "loaded:false"); }
};

// Members are built from top to bottom, so the scripted network is installed before the engine and
// the adapter exist. They are destroyed in reverse, so the engine goes first while the network is
// still there.
struct AdNetworkCompTest : ::testing::Test
{
    sdk::ScriptedAdNetwork Network;
    sdk::ScopedAdNetwork Install{Network};
    Engine TestEngine;
    const std::string Unit = std::string(BuildSettings::Get("RewardedID"));
    AdNetworkComp* Adapter = TestEngine.CreateObject("Ads").AddComponent<AdNetworkComp>();
    EventNotes* Notes = TestEngine.CreateObject("Notes").AddComponent<EventNotes>();

    AdNetworkCompTest()
    {
        Adapter->onFinishAdsEvent.Subscribe(Notes, &EventNotes::Finish);
        Adapter->onErrorEvent.Subscribe(Notes, &EventNotes::Error);
        Adapter->onRewardedDismissedEvent.Subscribe(Notes, &EventNotes::Dismissed);
        Adapter->onAdLoadedEvent.Subscribe(Notes, &EventNotes::Loaded);
    }
    // Started, initialised and with the rewarded video loaded.
    void StartLoaded()
    {
        Adapter->Init();
        Network.RaiseInitialized();
        Network.RaiseLoaded(Unit);
        // Start-up itself requested a load and raised a loaded event. Both records are emptied so
        // that a test sees just what happens from here on.
        Notes->Seen.clear();
        Network.Loads.clear();
    }
    // Sums the seven rewarded events of the network; a total of 7 stands for one subscription to
    // each. The SDK initialised event is left out and checked separately.
    int SdkSubscribers() const
    {
        return Network.OnRewardedAdLoadedEvent.SubscriberCount() + Network.OnRewardedAdLoadFailedEvent.SubscriberCount() +
               Network.OnRewardedAdFailedToDisplayEvent.SubscriberCount() +
               Network.OnRewardedAdDisplayedEvent.SubscriberCount() + Network.OnRewardedAdClickedEvent.SubscriberCount() +
               Network.OnRewardedAdHiddenEvent.SubscriberCount() +
               Network.OnRewardedAdReceivedRewardEvent.SubscriberCount();
    }
};
} // namespace

TEST_F(AdNetworkCompTest, StartsTheSdkAndWaitsForItsNotificationBeforeAnythingElse)
{
    LogCapture capture;
    // Init hands over the key and starts the SDK, but consent, the rewarded subscriptions and the
    // first load wait for the initialised event. A show asked for before then must not reach the
    // network.
    Adapter->Init();
    EXPECT_EQ(Network.SdkKeys, std::vector<std::string>{std::string(BuildSettings::Get("SdkKey"))});
    EXPECT_EQ(Network.InitializeCount, 1);
    EXPECT_FALSE(Network.Consent.has_value());
    EXPECT_TRUE(Network.Loads.empty());
    EXPECT_EQ(SdkSubscribers(), 0);
    EXPECT_FALSE(Adapter->IsReady(true));
    Adapter->ShowRewarded();
    EXPECT_TRUE(Network.Shows.empty());

    Network.RaiseInitialized();
    EXPECT_EQ(capture.Count(LogLevel::Info, "Ad SDK initialized"), 1);
    EXPECT_EQ(Network.Consent, std::optional<bool>(true));
    EXPECT_EQ(SdkSubscribers(), 7);
    EXPECT_EQ(Network.Loads, std::vector<std::string>{Unit});

    // The loaded event comes first; the unit becomes current after it.
    std::optional<std::string> currentWhenRaised = std::string("not raised");
    // The starting text "not raised" tells a handler that never ran apart from one that ran and
    // found CurrentAdID still empty.
    Adapter->onAdLoadedEvent.Subscribe(Adapter, 1, [&](bool) { currentWhenRaised = Adapter->CurrentAdID; });
    Network.RaiseLoaded(Unit);
    EXPECT_EQ(currentWhenRaised, std::nullopt);
    EXPECT_EQ(Adapter->CurrentAdID, std::optional<std::string>(Unit));
    EXPECT_EQ(Notes->Seen, std::vector<std::string>{"loaded:true"});
    EXPECT_TRUE(Adapter->IsReady(true));

    // Destroying the adapter must take back its subscriptions, or the network could go on calling
    // an object that is gone.
    TestEngine.DestroyImmediate(Adapter->GetSceneObject());
    EXPECT_EQ(SdkSubscribers(), 0);
    EXPECT_EQ(Network.OnSdkInitializedEvent.SubscriberCount(), 0);
}

TEST_F(AdNetworkCompTest, AFailedLoadIsTriedAgainThreeSecondsOfGameTimeLater)
{
    Adapter->Init();
    Network.RaiseInitialized();
    ASSERT_EQ(Network.Loads.size(), 1u);
    // Start-up made the first request, so after failure n the count stays at n until the retry
    // makes it n + 1. Three failures in a row show that a failed retry is itself retried.
    for (int failure = 1; failure <= 3; ++failure)
    {
        SCOPED_TRACE(failure);
        Network.RaiseLoadFailed(Unit, 204);
        const double failedAt = TestEngine.GetClock().GameTime;
        TestEngine.RunUntilGameTime(failedAt + 2.9, Frame);
        EXPECT_EQ(Network.Loads.size(), static_cast<std::size_t>(failure));
        Time::SetTimeScale(0.0f); // a frozen game holds the retry back
        // 120 frames are two real seconds. Added to the 2.9 already waited, they would pass the
        // three-second mark if the retry counted real time.
        TestEngine.RunFrames(120, Frame);
        EXPECT_EQ(Network.Loads.size(), static_cast<std::size_t>(failure));
        Time::SetTimeScale(1.0f);
        // The extra frame leaves room for the retry to run on the first step at or after its due
        // time.
        TestEngine.RunUntilGameTime(failedAt + 3.0 + Frame, Frame);
        EXPECT_EQ(Network.Loads.size(), static_cast<std::size_t>(failure + 1));
    }
    EXPECT_TRUE(Notes->Seen.empty());
}

TEST_F(AdNetworkCompTest, AShownVideoEndsInTheOutcomeEventsOfWhatHappened)
{
    struct Case
    {
        const char* Name;
        std::function<void(sdk::ScriptedAdNetwork&, const std::string&)> Script;
        std::vector<std::string> Events;
    };
    // A reward raises finish:true and the close still raises finish:false, so a watched video
    // reports both, and a listener that wants the result has to take the first. A failed display
    // reports its error and then finish:true. Events of another unit raise neither finish nor
    // error here, yet its close and its failed display each raise dismissed.
    const Case cases[] = {
        {"watched, then closed",
         [](sdk::ScriptedAdNetwork& n, const std::string& u) {
             n.RaiseDisplayed(u);
             n.RaiseReward(u);
             n.RaiseHidden(u);
         },
         {"finish:true", "finish:false", "dismissed"}},
        {"closed before the reward",
         [](sdk::ScriptedAdNetwork& n, const std::string& u) {
             n.RaiseDisplayed(u);
             n.RaiseClicked(u);
             n.RaiseHidden(u);
         },
         {"finish:false", "dismissed"}},
        {"failed to display", [](sdk::ScriptedAdNetwork& n, const std::string& u) { n.RaiseFailedToDisplay(u, 5); },
         {"error:5", "finish:true", "dismissed"}},
        {"another unit closed or failing",
         [](sdk::ScriptedAdNetwork& n, const std::string& u) {
             n.RaiseDisplayed(u);
             n.RaiseReward("another");
             n.RaiseHidden("another");
             n.RaiseFailedToDisplay("another", 7);
         },
         {"dismissed", "dismissed"}},
    };
    StartLoaded();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Notes->Seen.clear();
        Network.Loads.clear();
        // Showing a video leaves the unit not ready, and the script never answers the load that
        // follows, so each case sets readiness by hand.
        Network.SetReady(Unit, true);
        Adapter->ShowRewarded();
        EXPECT_EQ(Network.Shows.back(), Unit);
        EXPECT_FALSE(Adapter->IsReady(true));
        c.Script(Network, Unit);
        EXPECT_EQ(Notes->Seen, c.Events);
        EXPECT_FALSE(Network.Loads.empty()) << "a closed or failed video loads the next one at once";
        TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + 4.0, Frame); // no time-out follows
        EXPECT_EQ(Notes->Seen, c.Events);
    }

    LogCapture capture;
    Network.RaiseFailedToDisplay(Unit, -23);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "RewardedAd Failed To Display! Error -23"), 1);
    Network.RaiseHidden(Unit);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "REWARDED DISMISSED"), 1);
}

TEST_F(AdNetworkCompTest, ARewardAfterTheCloseReachesNobodyWhoLeftAtTheClose)
{
    StartLoaded();
    // Takes the first outcome and unsubscribes from inside its own handler, while the event is
    // still being raised, which the event has to allow.
    struct FirstOutcome : Component
    {
        AdNetworkComp* Adapter = nullptr;
        std::vector<bool> Outcomes;
        void OnFinish(bool bSuccess)
        {
            Outcomes.push_back(bSuccess);
            Adapter->onFinishAdsEvent.Unsubscribe(this, &FirstOutcome::OnFinish);
        }
    };
    FirstOutcome* panel = TestEngine.CreateObject("Panel").AddComponent<FirstOutcome>();
    panel->Adapter = Adapter;
    Adapter->onFinishAdsEvent.Subscribe(panel, &FirstOutcome::OnFinish);
    Adapter->ShowRewarded();
    Network.RaiseHidden(Unit);
    // The reward arrives after the close. The panel has already left with false, while Notes is
    // still subscribed and gets the late finish:true.
    Network.RaiseReward(Unit);
    EXPECT_EQ(panel->Outcomes, std::vector<bool>{false});
    EXPECT_EQ(Notes->Seen, (std::vector<std::string>{"finish:false", "dismissed", "finish:true"}));
}

TEST_F(AdNetworkCompTest, AShowTheNetworkNeverAnswersEndsAsAFailedDisplayAfterTheTimeOut)
{
    StartLoaded();
    // With this set the network raises nothing for the show, so the events seen below come from
    // the adapter's own time-out.
    Network.bRefuseShow = true;
    LogCapture capture;
    Time::SetTimeScale(0.0f); // the wait runs on real time: a frozen game does not hold it
    Adapter->ShowRewarded();
    TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + AdNetworkComp::ShowTimeoutSeconds - 0.1, Frame);
    EXPECT_TRUE(Notes->Seen.empty());
    // The first run stopped 0.1 s short of the limit; 0.2 s more goes 0.1 s past it.
    TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + 0.2, Frame);
    const std::string code = std::to_string(AdNetworkComp::ShowTimeoutErrorCode);
    EXPECT_EQ(Notes->Seen, (std::vector<std::string>{"error:" + code, "finish:true", "dismissed"}));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "RewardedAd Failed To Display! Error " + code), 1);
    EXPECT_EQ(Network.Loads, std::vector<std::string>{Unit});
    TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + 5.0, Frame);
    EXPECT_EQ(Notes->Seen.size(), 3u) << "once";
    // The time scale is set through a static call, so it is put back rather than left at zero for
    // whatever runs next.
    Time::SetTimeScale(1.0f);
}
