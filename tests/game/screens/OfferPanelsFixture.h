#pragma once
// The game's header and panels as the game scene builds them (BuildGameUi), at 1080 x 1920,
// with a game mode and its touch control, the session, and the ad coordinator on a
// scripted ad network whose connectivity check a server on 127.0.0.1 answers. Taps go
// through touch input to the buttons' centres. Frames are 1/60 s; the network moves
// between frames.
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdNetworkComp.h"
#include "game/ads/Ads.h"
#include "game/ads/Analytics.h"
#include "game/ads/AttributionComp.h"
#include "game/ads/MetricsComp.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"
#include "game/scenes/GameUiBuilder.h"
#include "game/screens/GameUI.h"
#include "game/session/GameInst.h"
#include "game/ui/PanelOpenCounts.h"
#include "game/ui/UISafeArea.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/ScriptedAdNetwork.h"
#include "sdk/analytics/RecordingEventAnalytics.h"
#include "sdk/attribution/RecordingAttribution.h"
#include "sdk/gameservices/RecordingGameServices.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "tests/game/ads/AdsTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace tessel::game::testing
{
// Made before the engine and gone after it: the scene's components hold on to them.
struct OfferServices
{
    sdk::ScriptedAdNetwork Network;
    sdk::ScopedAdNetwork NetworkInstall{Network};
    sdk::ScopedRecordingEventAnalytics Metrics;
    sdk::ScopedRecordingAttribution Attribution;
    sdk::ScopedRecordingGameServices Services;
    sdk::ScopedRecordingHaptics Haptics;
    ScopedInMemoryPrefs Prefs;
    tessel::test::LocalPingServer Server;
    tessel::test::ScopedPingUrl PingUrl{Server.Url()};
};

struct OfferPanelsFixture : ::testing::Test, OfferServices
{
    static constexpr float Frame = 1.0f / 60.0f;

    LogCapture Logs; // the session asks for a game scene this test has not
    Engine TestEngine;
    Input TestInput{TestEngine};
    PointerEventSystem Pointer{TestInput};
    GameUiParts Parts;
    GameUI* Ui = nullptr;
    GameMode* Mode = nullptr;
    TouchControl* Touch = nullptr;
    Ads* TheAds = nullptr;
    const std::string Unit = std::string(BuildSettings::Get("RewardedID"));

    OfferPanelsFixture()
    {
        Screen::SetSize(1080, 1920);
        PanelOpenCounts::Reset();
        TestEngine.GetScenes().Register("Game", [this](Scene& scene) {
            SceneObject& canvas = scene.CreateObject("MainCanvas");
            canvas.SetTag("MainCanvas");
            canvas.AddComponent<Canvas>();
            SceneObject& safe = scene.CreateObject("SafeArea");
            safe.GetTransform().SetParent(&canvas.GetTransform(), false);
            safe.AddComponent<RectTransform>()->FillParent();
            safe.AddComponent<UISafeArea>();
            Parts = BuildGameUi(scene, safe.GetTransform());
        });
        EXPECT_TRUE(TestEngine.GetScenes().LoadScene("Game"));
        Ui = Parts.Ui;
        Mode = GameMode::I();
        Mode->GameUI = Ui;
        Touch = TestEngine.CreateObject("Touch").AddComponent<TouchControl>();
        Touch->GameMode = Mode;
        Mode->TouchControl = Touch;
        // Wired as the game scene wires them.
        Parts.BombButton->Clicked.Subscribe(Mode, 1, [mode = Mode] { mode->OnPerkClick(true); });
        Parts.DoublerButton->Clicked.Subscribe(Mode, 2, [mode = Mode] { mode->OnPerkClick(false); });
        TestEngine.Step(Frame); // the game mode starts without a session: no start layout

        SceneObject& analytics = TestEngine.CreateObject("Analytics");
        game::Analytics* fanOut = analytics.AddComponent<game::Analytics>();
        analytics.AddComponent<MetricsComp>();
        analytics.AddComponent<AttributionComp>();
        TheAds = TestEngine.CreateObject("Ads").AddComponent<Ads>();
        fanOut->Init();
        TheAds->Init(fanOut);
        Network.RaiseInitialized();
        Network.RaiseLoaded(Unit);
        GameInst::I();
        TestEngine.Step(Frame); // the session starts
        GameInst::I()->Ads = TheAds;
        Touch->CanPlay = true;
        RunRealSeconds(1.1); // the header has slid in
    }
    ~OfferPanelsFixture() override
    {
        Time::SetTimeScale(1.0f);
        Screen::ResetToDefault();
    }

    void Step()
    {
        TestEngine.GetHttp().WaitForNetwork(5);
        TestEngine.Step(Frame);
    }
    void RunRealSeconds(double seconds)
    {
        const double target = TestEngine.GetClock().RealTime + seconds - 1e-6;
        while (TestEngine.GetClock().RealTime < target)
        {
            Step();
        }
    }
    void RunGameSeconds(double seconds)
    {
        const double target = TestEngine.GetClock().GameTime + seconds - 1e-6;
        while (TestEngine.GetClock().GameTime < target)
        {
            Step();
        }
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames && !done(); ++i)
        {
            Step();
        }
        return done();
    }
    // A press and a release at the centre of the named object, one frame each.
    void Tap(std::string_view name)
    {
        SceneObject* object = TestEngine.FindObjectByName(name);
        ASSERT_NE(object, nullptr) << name;
        const glm::vec2 centre = object->GetComponent<RectTransform>()->GetScreenRect().Center();
        TestInput.InjectTouch(1, TouchPhase::Began, centre);
        Step();
        TestInput.InjectTouch(1, TouchPhase::Ended, centre);
        Step();
    }
    // The video was asked for and its connectivity check answered: it is on screen.
    bool VideoShown(std::size_t shows = 1)
    {
        return RunUntil([&] { return Network.Shows.size() >= shows; });
    }
    // Callbacks on the adapter's outcome events besides the coordinator's own.
    int PanelSubscriptions() const
    {
        const AdNetworkComp& adapter = *TheAds->Adapter.Get();
        return static_cast<int>(adapter.onFinishAdsEvent.SubscriberCount()) - 1 +
               static_cast<int>(adapter.onRewardedDismissedEvent.SubscriberCount());
    }
    static bool IsOpen(const Panel& panel) { return panel.GetSceneObject().IsActiveSelf(); }
};
} // namespace tessel::game::testing
