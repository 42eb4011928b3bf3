// The settings, info and rate-us dialogs in the game scene as the application builds it,
// reached the way a player reaches them: taps on the header and on the dialogs' buttons,
// and the keys (back, M).
#include "ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"
#include "game/core/Vibro.h"
#include "game/framework/SoundManager.h"
#include "game/scenes/FieldLook.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/GameUI.h"
#include "game/screens/InfoPanel.h"
#include "game/screens/PanelKeys.h"
#include "game/screens/SettingsPanel.h"
#include "game/framework/Constants.h"
#include "game/session/GameInst.h"
#include "game/ui/PopupPanel.h"
#include "sdk/gameservices/RecordingGameServices.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/links/RecordingLinks.h"
#include "sdk/notifications/RecordingNotificationService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tessel;
using namespace tessel::game;

namespace
{
constexpr float Frame = 1.0f / 60.0f;
using Keys = Constants::PrefKeys;

// One run of the application; a second one over the same preferences is a restart.
struct GameRun
{
    GameRun()
    {
        ConfigureFieldRenderer(Renderer.GetScene());
        RegisterGameScenes(TheEngine.GetScenes());
        TheEngine.GetScenes().LoadScene(FirstSceneName); // a returning player: on to the game
        TheEngine.RunUntilGameTime(2.0, Frame);
    }
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    Input TouchInput{TheEngine};
    PointerEventSystem Pointers{TouchInput};
    FrameRenderer Renderer;
};

struct SettingsAndInfoPanelsTest : ::testing::Test
{
    ScopedInMemoryPrefs Prefs;
    sdk::ScopedRecordingHaptics Haptics;
    sdk::ScopedRecordingNotifications Notifications;
    sdk::ScopedRecordingGameServices Services;
    sdk::ScopedRecordingLinks Links;
    std::optional<GameRun> Run;

    SettingsAndInfoPanelsTest()
    {
        Vibro::LastVibroTime = 0.0f; // game time starts again with each run's engine
        test::SeedReturningPlayer();
        Start();
    }
    ~SettingsAndInfoPanelsTest() override { Time::SetTimeScale(1.0f); }

    void Start()
    {
        Run.reset();
        Time::SetTimeScale(1.0f);
        Run.emplace();
    }
    Engine& TheEngine() { return Run->TheEngine; }
    GameUI& Ui() { return *TheEngine().FindObjectOfType<GameUI>(); }
    SettingsPanel& Settings() { return *Ui().SettingsPanel; }
    InfoPanel& Info() { return *Ui().InfoPanel; }
    bool CanPlay() { return GameMode::I()->TouchControl->CanPlay; }

    void RunReal(double seconds) { TheEngine().RunUntilRealTime(TheEngine().GetClock().RealTime + seconds, Frame); }
    void Tap(const std::string& name)
    {
        SceneObject* object = TheEngine().FindObjectByName(name);
        ASSERT_NE(object, nullptr) << name;
        const glm::vec2 centre = object->GetComponent<RectTransform>()->GetScreenRect().Center();
        Run->TouchInput.InjectTouch(3, TouchPhase::Began, centre);
        TheEngine().Step(Frame);
        Run->TouchInput.InjectTouch(3, TouchPhase::Ended, centre);
        TheEngine().Step(Frame);
    }
    void Back()
    {
        Run->TouchInput.FeedBackKey();
        TheEngine().Step(Frame);
    }
    void PressM()
    {
        Run->TouchInput.FeedKeyPress('m');
        TheEngine().Step(Frame);
    }
    // Opens the settings panel from the header and waits for its opening.
    void OpenSettings()
    {
        Tap("Settings");
        ASSERT_TRUE(Settings().IsPanelShown);
        RunReal(0.6);
        ASSERT_FALSE(Settings().IsShown());
    }
    static char32_t Glyph(const Handle<Image>& image) { return image->IconGlyph; }
};
} // namespace

TEST_F(SettingsAndInfoPanelsTest, TheSwitchesAreStoredAndComeBackAfterARestart)
{
    ASSERT_NE(SoundManager::I(), nullptr);
    ASSERT_TRUE(Haptics.Service.IsEnabled());
    OpenSettings();
    SettingsPanel& panel = Settings();
    EXPECT_TRUE(panel.bVibroOn && panel.bMusicOn && panel.bSfxOn);
    EXPECT_EQ(Glyph(panel.VibroImage), panel.VibroSprites[1].IconGlyph);
    EXPECT_NE(panel.VibroSprites[0], panel.VibroSprites[1]);

    Tap("VibroSwitch");
    Tap("MusicSwitch");
    Tap("SfxSwitch");
    EXPECT_FALSE(panel.bVibroOn || panel.bMusicOn || panel.bSfxOn);
    EXPECT_FALSE(Haptics.Service.IsEnabled());
    EXPECT_EQ(Prefs::GetInt(Keys::Vibration, -1), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::SoundVolume, -1), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::MusicVolume, -1), 0);
    for (const auto* icon : {&panel.VibroImage, &panel.MusicImage, &panel.SFXImage})
    {
        EXPECT_EQ(Glyph(*icon), panel.VibroSprites[0].IconGlyph);
        // Frozen: the shrink to 0.8 waits for game time.
        EXPECT_EQ((*icon)->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    }
    Back(); // closes it
    RunReal(0.7);
    ASSERT_FALSE(panel.IsPanelShown);
    TheEngine().RunUntilGameTime(TheEngine().GetClock().GameTime + 0.6, Frame);
    EXPECT_NEAR(panel.MusicImage->GetTransform().GetLocalScale().x, SettingsPanel::OffIconScale, 1e-4f);

    Haptics.Service.SetEnabled(true); // the service forgets; the preference does not
    Start();
    EXPECT_FALSE(Haptics.Service.IsEnabled());
    ASSERT_NE(SoundManager::I(), nullptr);
    EXPECT_EQ(SoundManager::I()->SFCVolume(), 0);
    EXPECT_EQ(SoundManager::I()->BGMusicVolume(), 0);
    OpenSettings();
    EXPECT_FALSE(Settings().bVibroOn || Settings().bMusicOn || Settings().bSfxOn);
    EXPECT_EQ(Glyph(Settings().SFXImage), Settings().SFXSprites[0].IconGlyph);

    // Vibration back on: one light impulse (the game has been running well past the cooldown).
    Haptics.Service.Played.clear();
    Tap("VibroSwitch");
    EXPECT_EQ(Haptics.Service.Played.size(), 1u);
    EXPECT_EQ(Prefs::GetInt(Keys::Vibration, -1), 1);
}

TEST_F(SettingsAndInfoPanelsTest, TheGameIsFrozenFromTheOpeningToTheEndOfTheClose)
{
    ASSERT_TRUE(CanPlay());
    Tap("Settings");
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_FALSE(CanPlay());
    RunReal(0.6);
    Tap("SettingsClose");
    ASSERT_TRUE(Settings().IsClosing());
    RunReal(0.5);
    EXPECT_EQ(Time::GetTimeScale(), 0.0f) << "still closing";
    EXPECT_FALSE(CanPlay());
    RunReal(0.2);
    EXPECT_FALSE(Settings().IsPanelShown);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    TheEngine().RunUntilGameTime(TheEngine().GetClock().GameTime + 0.6, Frame);
    EXPECT_TRUE(CanPlay());
}

TEST_F(SettingsAndInfoPanelsTest, RestartTermsAndTheLogInButton)
{
    GameMode::I()->IncreaseScore(64);
    // The sign-in of the start-up failed.
    ASSERT_EQ(Services.Client.PendingAuthentications.size(), 1u);
    Services.Client.CompleteAuthentication(false, "offline");
    OpenSettings();
    EXPECT_EQ(Settings().ServicesLoginText->Text, "Log in");

    // Log in: a sign-in starts and the label says so at once; log out signs out.
    Tap("LogInOut");
    EXPECT_EQ(Settings().ServicesLoginText->Text, "Log out");
    ASSERT_EQ(Services.Client.PendingAuthentications.size(), 1u);
    Services.Client.CompleteAuthentication(true, "ok");
    EXPECT_EQ(Prefs::GetInt("UseGPGS", -1), 1);
    Tap("LogInOut");
    EXPECT_EQ(Settings().ServicesLoginText->Text, "Log in");
    EXPECT_EQ(Prefs::GetInt("UseGPGS", -1), 0);
    EXPECT_EQ(Services.Client.Calls.back(), "SignOut");

    Tap("Restart");
    EXPECT_TRUE(Settings().IsClosing());
    EXPECT_EQ(GameMode::I()->Score(), 0);
    EXPECT_EQ(Time::GetTimeScale(), 0.0f) << "the restart runs while frozen";
    RunReal(0.7);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);

    OpenSettings();
    EXPECT_EQ(Settings().ServicesLoginText->Text, "Log in");
    Tap("SettingsTerms");
    EXPECT_TRUE(Settings().IsClosing());
    ASSERT_EQ(Links.Service.Opened.size(), 1u);
    RunReal(0.7);
    EXPECT_FALSE(Settings().IsPanelShown);
}

TEST_F(SettingsAndInfoPanelsTest, TheInfoPanelShowsTheMessageItIsAskedFor)
{
    const SceneObject& noAds = *Info().NoAdsPanel;
    const SceneObject& error = *Info().ErrorPanel;
    struct Case
    {
        InfoPanelType Type;
        bool bNoAdsShown;
        bool bErrorShown;
    };
    // Each step starts from the one before: the kinds without a message keep the last one.
    const Case steps[] = {{InfoPanelType::ERROR, false, true},       {InfoPanelType::NO_INTERNET, false, true},
                          {InfoPanelType::NO_ADS, true, false},      {InfoPanelType::COMING_SOON, true, false},
                          {InfoPanelType::NO_LEVELS, true, false}};
    int callbacks = 0;
    Info().SetCallback([&] { ++callbacks; });
    for (const Case& step : steps)
    {
        SCOPED_TRACE(static_cast<int>(step.Type));
        Ui().ShowInfoPanel(step.Type);
        EXPECT_FALSE(CanPlay());
        RunReal(0.6);
        EXPECT_EQ(noAds.IsActiveSelf(), step.bNoAdsShown);
        EXPECT_EQ(error.IsActiveSelf(), step.bErrorShown);
        Tap("InfoOk");
        RunReal(0.7);
        EXPECT_FALSE(Info().IsPanelShown);
        EXPECT_TRUE(CanPlay());
    }
    EXPECT_EQ(callbacks, 5);
}

TEST_F(SettingsAndInfoPanelsTest, TheBackKeyClosesTheTopPanelWhenItCanOtherwiseOpensTheSettings)
{
    Back(); // nothing open: the settings panel
    ASSERT_TRUE(Settings().IsPanelShown);
    Back(); // still opening: its close cannot be pressed yet
    EXPECT_TRUE(Settings().IsShown());
    RunReal(0.6);
    // An info panel over it: the back key closes the top one only.
    Ui().ShowInfoPanel(InfoPanelType::NO_ADS);
    RunReal(0.6);
    Back();
    EXPECT_TRUE(Info().IsClosing());
    EXPECT_FALSE(Settings().IsClosing());
    Back(); // the info panel is closing, still on top: nothing
    EXPECT_FALSE(Settings().IsClosing());
    RunReal(0.7);
    EXPECT_FALSE(CanPlay()) << "the settings panel still holds touch";
    Back();
    EXPECT_TRUE(Settings().IsClosing());
    RunReal(0.7);
    EXPECT_FALSE(Settings().IsPanelShown);

    // The game-over panel has no close: the key does nothing there, and opens nothing.
    Ui().InitGameOverUI();
    GameOverPanel& gameOver = *Ui().GameOverPanel;
    RunReal(2.0);
    Back();
    EXPECT_TRUE(gameOver.IsPanelShown);
    EXPECT_FALSE(gameOver.IsClosing());
    EXPECT_FALSE(Settings().IsPanelShown);
}

TEST_F(SettingsAndInfoPanelsTest, MSwitchesMusicAndEffectsTogetherAndAnOpenSettingsPanelFollows)
{
    SoundManager& sound = *SoundManager::I();
    struct Case
    {
        int Sfx;
        int Music;
        int Expected; // both switches after M
    };
    const Case cases[] = {{1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Sfx << c.Music);
        sound.SetSFCVolume(c.Sfx);
        sound.SetBGMusicVolume(c.Music);
        PressM();
        EXPECT_EQ(sound.SFCVolume(), c.Expected);
        EXPECT_EQ(sound.BGMusicVolume(), c.Expected);
    }
    // Both on now; with the panel open, M turns both off on the panel too.
    OpenSettings();
    ASSERT_TRUE(Settings().bMusicOn && Settings().bSfxOn);
    PressM();
    EXPECT_FALSE(Settings().bMusicOn || Settings().bSfxOn);
    EXPECT_EQ(Glyph(Settings().MusicImage), Settings().MusicSprites[0].IconGlyph);
    EXPECT_EQ(Glyph(Settings().SFXImage), Settings().SFXSprites[0].IconGlyph);
    Tap("MusicSwitch"); // and the panel's own switch goes on from there
    EXPECT_EQ(sound.BGMusicVolume(), 1);
    EXPECT_EQ(sound.SFCVolume(), 0);
}

TEST(FirstRunTermsPanel, StaysThroughTheBackKeyUntilAccepted)
{
    ScopedInMemoryPrefs prefs;
    sdk::ScopedRecordingHaptics haptics;
    sdk::ScopedRecordingNotifications notifications;
    sdk::ScopedRecordingGameServices services;
    GameRun run; // no saved record: a first run
    ASSERT_TRUE(GameInst::Exist());
    PopupPanel* terms = GameInst::I()->TermsPanel.Get();
    ASSERT_NE(terms, nullptr);
    ASSERT_TRUE(terms->IsPanelShown);
    for (int i = 0; i < 3; ++i)
    {
        run.TouchInput.FeedBackKey();
        run.TheEngine.RunUntilRealTime(run.TheEngine.GetClock().RealTime + 0.5, Frame);
    }
    EXPECT_TRUE(terms->IsPanelShown);
    EXPECT_FALSE(terms->IsClosing());
    EXPECT_FALSE(GameMode::Exist());
    EXPECT_EQ(run.TheEngine.FindObjectOfType<SettingsPanel>(true), nullptr);
}
