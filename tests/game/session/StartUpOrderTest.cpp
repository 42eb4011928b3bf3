// The order in which the session starts the platform services, seen from the services:
// each probe notes its step in one journal as the session reaches it. The ad coordinator
// and analytics come before the haptics switch; when they exist, their probes note
// "analytics" and "ads" the same way and the expected lists below grow by those steps.
#include "ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/framework/SoundManager.h"
#include "game/platform/GameNotificationsManager.h"
#include "game/scenes/GameScenes.h"
#include "game/session/GameInst.h"
#include "game/ui/PopupPanel.h"
#include "sdk/gameservices/GameServices.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/notifications/RecordingNotificationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// The steps in the order they happened. The sound manager has no probe of its own: its
// step is noted at the first note after its instance appeared.
struct StartUpJournal
{
    std::vector<std::string> Steps;
    bool bSoundsSeen = false;

    void Note(const std::string& step)
    {
        NoteSounds();
        Steps.push_back(step);
    }
    void NoteSounds()
    {
        if (!bSoundsSeen && SoundManager::I())
        {
            bSoundsSeen = true;
            Steps.emplace_back("sounds");
        }
    }
};

class HapticsProbe final : public sdk::IHaptics
{
public:
    explicit HapticsProbe(StartUpJournal& journal) : Journal(journal) {}
    void LightImpulse() override {}
    void MediumImpulse() override {}
    void SetEnabled(bool bIsEnabled) override
    {
        bEnabled = bIsEnabled;
        Journal.Note("haptics");
    }
    bool IsEnabled() const override { return bEnabled; }

private:
    StartUpJournal& Journal;
    bool bEnabled = true;
};

class GameServicesProbe final : public sdk::IGameServicesClient
{
public:
    explicit GameServicesProbe(StartUpJournal& journal) : Journal(journal) {}
    void Initialize(const sdk::GameServicesConfiguration&) override { Journal.Note("gameservices"); }
    void EnableDebugLog(bool) override {}
    void Activate() override {}
    bool IsAuthenticated() const override { return false; }
    void Authenticate(AuthenticationCallback) override {}
    void SignOut() override {}
    void ReportScore(std::int64_t, std::string_view, ReportCallback) override {}
    void SetDefaultLeaderboardForUI(std::string_view) override {}
    void ShowLeaderboardUI() override {}

private:
    StartUpJournal& Journal;
};

struct StartUpOrderTest : ::testing::Test
{
    StartUpOrderTest()
    {
        sdk::Haptics::Install(&Haptics);
        sdk::GameServices::Install(&Services);
        sdk::Notifications::InstallFactory([this]() -> std::unique_ptr<sdk::INotificationService> {
            Journal.Note("notifications");
            return std::make_unique<sdk::RecordingNotificationService>(NotificationLog);
        });
    }
    ~StartUpOrderTest() override
    {
        sdk::Notifications::InstallFactory({});
        sdk::GameServices::Install(nullptr);
        sdk::Haptics::Install(nullptr);
    }

    // Opens the first scene and runs its first frame, in which the session starts.
    void Start()
    {
        RegisterGameScenes(TheEngine.GetScenes());
        TheEngine.GetScenes().SceneLoaded.Subscribe(this, 1, [this](Scene& scene, LoadSceneMode) {
            if (scene.GetName() == GameInst::MainScene)
            {
                Journal.Note("game scene");
            }
        });
        TheEngine.GetScenes().LoadScene(FirstSceneName);
        TheEngine.Step(1.0f / 60.0f);
        Journal.NoteSounds();
        if (GameInst::I()->TermsPanel && GameInst::I()->TermsPanel->IsPanelShown)
        {
            Journal.Note("terms panel");
        }
    }

    StartUpJournal Journal;
    ScopedInMemoryPrefs Prefs;
    HapticsProbe Haptics{Journal};
    GameServicesProbe Services{Journal};
    sdk::RecordingNotificationLog NotificationLog;
    Engine TheEngine;
};
} // namespace

TEST_F(StartUpOrderTest, AFirstRunStartsTheServicesInOrderThenShowsTheTermsPanel)
{
    Start();
    EXPECT_EQ(Journal.Steps,
              (std::vector<std::string>{"haptics", "notifications", "gameservices", "sounds", "terms panel"}));
    // The notifications manager had its channel and the session's ten texts.
    ASSERT_FALSE(NotificationLog.Channels.empty());
    EXPECT_EQ(NotificationLog.Channels[0].Id, "vexagleetessel");
    ASSERT_TRUE(GameInst::I()->GameNotificationsManager);
    EXPECT_EQ(GameInst::I()->GameNotificationsManager->NotificationTexts, GameInst::NotificationTexts());
    EXPECT_EQ(GameInst::NotificationTexts().size(), 10u);
}

TEST_F(StartUpOrderTest, ALaterRunStartsTheSameWayThenOpensTheGameScene)
{
    test::SeedReturningPlayer();
    Start();
    EXPECT_EQ(Journal.Steps,
              (std::vector<std::string>{"haptics", "notifications", "gameservices", "sounds", "game scene"}));
}

TEST_F(StartUpOrderTest, APlayerWhoSignedOutIsNotSignedInAtStart)
{
    Prefs::SetInt("UseGPGS", 0);
    Start();
    EXPECT_EQ(Journal.Steps, (std::vector<std::string>{"haptics", "notifications", "sounds", "terms panel"}));
}
