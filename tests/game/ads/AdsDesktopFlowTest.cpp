// The rewarded flow end to end on the desktop services: a request, the video card shown
// over the scene, watched or closed early through touches as a person would, the outcome
// at its caller, and the lines written to the data folder's event files.
#include "tests/game/ads/AdsTestScene.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/ads/DesktopAdVideo.h"
#include "sdk/analytics/DesktopEventAnalytics.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/attribution/DesktopAttribution.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/sdk/analytics/EventFileLines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;
using tessel::test::AdCaller;

namespace
{
sdk::DesktopAdSettings QuickLoads()
{
    sdk::DesktopAdSettings settings;
    settings.LoadSeconds = 0.5f;
    return settings;
}

// The desktop services, writing into a folder of the test; made before the scene.
struct DesktopServices
{
    // Declared first and so destroyed last: the two event writers below open their files in this
    // folder.
    tessel::test::TempFolder Folder;
    sdk::DesktopAdNetwork Network{QuickLoads(), 5};
    sdk::ScopedAdNetwork NetworkInstall{Network};
    sdk::DesktopEventAnalytics Events;
    sdk::DesktopAttribution Attribution;
    // The connectivity check before a video asks this local server. PingUrl takes the server's
    // address, so the server has to be built first.
    tessel::test::LocalPingServer Server;
    tessel::test::ScopedPingUrl PingUrl{Server.Url()};

    DesktopServices()
    {
        Events.Open(Folder.Path());
        Attribution.Open(Folder.Path());
        sdk::EventAnalytics::Install(&Events);
        sdk::Attribution::Install(&Attribution);
    }
    // The installed pointers are cleared before the members they point to are destroyed.
    ~DesktopServices()
    {
        sdk::Attribution::Install(nullptr);
        sdk::EventAnalytics::Install(nullptr);
    }
    std::vector<nlohmann::json> Lines(const char* file) const { return tessel::test::EventLines(Folder.Path() / file); }
};

// Bases are built from left to right, so the services are installed before the scene that uses
// them, and the scene is torn down while they still exist.
struct AdsDesktopFlowTest : ::testing::Test, DesktopServices, tessel::test::AdsTestScene
{
    Input TouchInput{TestEngine};
    PointerEventSystem Pointers{TouchInput};

    SceneObject* Card() const { return TestEngine.FindObjectByName(sdk::DesktopAdVideo::ObjectName); }
    // Both touch phases are injected without a step between them, so the test has to run frames
    // afterwards for the tap to take effect. The button is looked up without a null check, so a
    // card must be showing.
    void TapClose()
    {
        const glm::vec2 at = TestEngine.FindObjectByName(sdk::DesktopAdVideo::CloseButtonName)
                                 ->GetComponent<RectTransform>()
                                 ->GetScreenRect()
                                 .Center();
        TouchInput.InjectTouch(1, TouchPhase::Began, at);
        TouchInput.InjectTouch(1, TouchPhase::Ended, at);
    }
};
} // namespace

TEST_F(AdsDesktopFlowTest, AVideoWatchedOrClosedEarlyReachesItsCallerAndTheEventFiles)
{
    struct Case
    {
        const char* Placement;
        double CloseAfter; // real seconds of video before the player taps close
        bool bRewardBeforeClose;
        std::vector<std::string> Caller;
    };
    // The end of the video lies between the two times: by 5.5 s the reward has been granted, while
    // at 2.5 s it has not, and closing there gives no-reward.
    const Case cases[] = {
        {"Revive", 5.5, true, {"caller:reward", "caller:dismissed"}},
        {"WowPanel", 2.5, false, {"caller:no-reward", "caller:dismissed"}},
    };
    Start();
    EXPECT_FALSE(TheAds->HasLoadedAd(true)) << "not before the SDK has started and loaded";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Placement);
        Trace.clear();
        ASSERT_TRUE(RunUntil([&] { return TheAds->HasLoadedAd(true); }, 200));
        AdCaller& caller = MakeCaller("caller");
        ASSERT_TRUE(caller.Ask(c.Placement));
        ASSERT_TRUE(RunUntil([&] { return Card() != nullptr; }));
        EXPECT_EQ(Music->GetVolume(), 0.0f);
        RunRealSeconds(c.CloseAfter);
        // A reward is granted at the end of the video, while its card still shows; the
        // caller takes it and leaves. Before the end nothing has happened yet.
        EXPECT_EQ(Trace.size(), c.bRewardBeforeClose ? 2u : 0u);
        ASSERT_NE(Card(), nullptr);
        TapClose();
        // In the reward case the trace is already complete and this waits for the card to go.
        // After an early close it waits for both caller lines as well.
        ASSERT_TRUE(RunUntil([&] { return Card() == nullptr && Trace.size() == 2; }, 10));
        EXPECT_EQ(Trace, c.Caller);
        EXPECT_EQ(Music->GetVolume(), 1.0f);
        TestEngine.DestroyImmediate(caller.GetSceneObject());
    }

    // Both files are closed before they are read back, so that no written line is still waiting in
    // a buffer.
    Events.Close();
    Attribution.Close();
    std::vector<std::string> analytics;
    for (const nlohmann::json& line : Lines(sdk::DesktopEventAnalytics::FileName))
    {
        const nlohmann::json& params = line["params"];
        // A line is flattened to one string, such as "video_ads_watch Revive watched". The started
        // event has no result and ends after the placement.
        std::string text = line["event"].get<std::string>() + " " + params["placement"].get<std::string>();
        if (params.contains("result"))
        {
            text += " " + params["result"].get<std::string>();
        }
        EXPECT_EQ(params["connection"], 1);
        EXPECT_FALSE(params.contains("seconds_since_last"));
        analytics.push_back(text);
    }
    // The order matters as well as the content: for each placement two availability lines come
    // before the start, and the watch line with the outcome comes last.
    EXPECT_EQ(analytics, (std::vector<std::string>{
                             "video_ads_available Revive available", "video_ads_available Revive available",
                             "video_ads_started Revive", "video_ads_watch Revive watched",
                             "video_ads_available WowPanel available", "video_ads_available WowPanel available",
                             "video_ads_started WowPanel", "video_ads_watch WowPanel canceled"}));
    std::vector<std::string> attribution;
    for (const nlohmann::json& line : Lines(sdk::DesktopAttribution::FileName))
    {
        attribution.push_back(line["event"].get<std::string>() + " " + line["params"]["Placement"].get<std::string>());
    }
    // RV_finish is written for the video closed early too, so it marks the end of a show and not a
    // granted reward.
    EXPECT_EQ(attribution, (std::vector<std::string>{"RV_finish Revive", "RV_finish WowPanel"}));
}
