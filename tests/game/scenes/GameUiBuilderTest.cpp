/*
 * Loads the game's UI into a test engine, drives it with injected touches and stepped time, and
 * checks its wiring, layout, legibility, press animation and click sounds. Load sizes the screen,
 * builds the scene and leaves the built pieces in Parts, and the tests then work through those
 * pointers. A later Load replaces them, so nothing taken from Parts may be kept across two loads.
 * Header and panels are animated, so a test has to run time before it measures or taps them: game
 * time for the header, real time for the panels.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRaycast.h"
#include "game/core/GameMode.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"
#include "game/scenes/GameUiBuilder.h"
#include "game/screens/GameUI.h"
#include "game/screens/InfoPanel.h"
#include "game/screens/RateUsPanel.h"
#include "game/screens/SettingsPanel.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/UISafeArea.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "tests/game/framework/TestSoundManager.h"

#include "sdk/gameservices/RecordingGameServices.h"
#include "tests/game/scenes/UiLayoutChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;
using tessel::test::Graphics;
using tessel::test::Inside;
using tessel::test::IsHitAtItsCentre;
using tessel::test::ScreenCase;

namespace
{
// Seconds per engine step. The waits below advance in steps of this size too, so a tap of two
// steps takes 0.04 s.
constexpr float Frame = 0.02f;

// The order of the members matters. C++ builds them from the top down and destroys them in
// reverse, so the in-memory preferences and the recording haptics are in place before the engine
// and outlive it, and the input and the pointer system go before the objects they are bound to.
struct GameUiBuilderTest : ::testing::Test
{
    ScopedInMemoryPrefs Prefs;
    sdk::ScopedRecordingHaptics Haptics;
    Engine TestEngine;
    Input TestInput{TestEngine};
    PointerEventSystem Pointer{TestInput};
    GameUiParts Parts;
    // Null until Load has run. Like SafeArea below, it points into the loaded scene and is set
    // anew by each load.
    Canvas* MainCanvas = nullptr;
    RectTransform* SafeArea = nullptr;

    // The screen settings are static, so without this reset the last size and safe area of one
    // test would carry over into the next.
    ~GameUiBuilderTest() override { Screen::ResetToDefault(); }

    // The screen is set up before the scene loads, so that the canvas, the safe area and the UI
    // are built for the right size from their first frame.
    void Load(const ScreenCase& screen = {"reference", 1080, 1920, {}})
    {
        Screen::SetSize(screen.Width, screen.Height);
        // Needed when one test loads several screens: the safe area of the tall case would
        // otherwise still hold for the tablet case after it, which sets none.
        Screen::ClearSafeArea();
        // An empty rectangle in the tables has width 0 and means a screen without cut-outs. The
        // tall case starts at 90 and is 2130 high, so it ends at 2220 and leaves 120 of the 2340
        // pixels free at the other end.
        if (screen.Safe.Width > 0.0f)
        {
            Screen::SetSafeArea(screen.Safe);
        }
        TestEngine.GetScenes().Register("Game", [this](Scene& scene) {
            SceneObject& canvas = scene.CreateObject("MainCanvas");
            canvas.SetTag("MainCanvas");
            MainCanvas = canvas.AddComponent<Canvas>();
            SceneObject& safe = scene.CreateObject("SafeArea");
            safe.GetTransform().SetParent(&canvas.GetTransform(), false);
            SafeArea = safe.AddComponent<RectTransform>();
            SafeArea->FillParent();
            safe.AddComponent<UISafeArea>();
            // Comes last because the UI is built under the safe area, which by now has its parent,
            // its full-size rectangle and its component.
            Parts = BuildGameUi(scene, safe.GetTransform());
        });
        ASSERT_TRUE(TestEngine.GetScenes().LoadScene("Game"));
        GameMode::I();
        TestEngine.Step(Frame);
    }
    // The target is counted from the current clock, so successive calls add up.
    void RunReal(double seconds)
    {
        TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + seconds, Frame);
    }
    // Sends a real touch through the input instead of raising Clicked, so a covered or misplaced
    // button fails its test. The centre is read once, before the press, so the release lands on
    // the same point even while the button shrinks. The target needs a RectTransform.
    void Tap(const Component& target)
    {
        const glm::vec2 centre = target.GetComponent<RectTransform>()->GetScreenRect().Center();
        TestInput.InjectTouch(1, TouchPhase::Began, centre);
        TestEngine.Step(Frame);
        TestInput.InjectTouch(1, TouchPhase::Ended, centre);
        TestEngine.Step(Frame);
    }
    // Finds the button by its place in the tree: the first direct child of the panel's scaled
    // rectangle that has a Button. One nested deeper is not found, and the result is then null,
    // which the callers assert against.
    Button* PlayAgainButton() const
    {
        for (Transform* child : Parts.GameOver->ScalableRect->GetTransform().GetChildren())
        {
            if (Button* button = child->GetSceneObject().GetComponent<Button>())
            {
                return button;
            }
        }
        return nullptr;
    }
};

// True only if the spans cross on both axes. The comparisons are strict, so neighbours that share
// an edge pass: with x spans 0 to 10 and 10 to 20, 10 < 10 is false and there is no overlap.
bool Overlap(const UiRect& a, const UiRect& b)
{
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}
} // namespace

TEST_F(GameUiBuilderTest, BuildsTheHeaderAndAnInactiveGameOverPanelWithEveryReferenceSet)
{
    Load();
    ASSERT_NE(Parts.Ui, nullptr);
    GameUI& ui = *Parts.Ui;
    EXPECT_EQ(ui.CurrentScore->Text, "SCORE: 0");
    EXPECT_EQ(ui.BestScore->Text, "BEST SCORE: 0");
    EXPECT_EQ(ui.BombsText->Text, "0");
    EXPECT_EQ(ui.DoublersText->Text, "0");
    ASSERT_TRUE(ui.HeaderObject);
    EXPECT_NE(ui.HeaderObject->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(ui.PerksSprites[0].IconGlyph, 0xF1E2u);
    EXPECT_NE(ui.PerksSprites[1].IconGlyph, 0u);
    EXPECT_TRUE(ui.BombsText->GetTransform().IsChildOf(Parts.BombButton->GetTransform()));
    EXPECT_TRUE(ui.DoublersText->GetTransform().IsChildOf(Parts.DoublerButton->GetTransform()));

    ASSERT_NE(Parts.GameOver, nullptr);
    EXPECT_EQ(ui.GameOverPanel.Get(), Parts.GameOver);
    const GameOverPanel& panel = *Parts.GameOver;
    EXPECT_FALSE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(panel.Background && panel.ScalableRect && panel.InnerCGroup && panel.ScoreText);
    // Closing must leave the panel in the scene, only inactive; the play-again test still reads it
    // after the close.
    EXPECT_FALSE(panel.DeleteOnClose);
    EXPECT_EQ(TestEngine.FindWithTag("PopupsContainer"), &Parts.Popups->GetSceneObject());
    EXPECT_TRUE(panel.GetTransform().IsChildOf(*Parts.Popups));

    // The header's own buttons are wired; the perk buttons are the scene's to wire.
    LogCapture log;
    // Stands in for the game services while in scope and notes the calls made. It is set up and
    // marked as signed in before the leaderboard button is tapped.
    sdk::ScopedRecordingGameServices services;
    services.Client.bAuthenticated = true;
    TestEngine.RunUntilGameTime(1.1, Frame); // the header has slid in
    ASSERT_NE(Parts.Settings, nullptr);
    EXPECT_EQ(ui.SettingsPanel.Get(), Parts.Settings);
    ASSERT_NE(Parts.Info, nullptr);
    EXPECT_EQ(ui.InfoPanel.Get(), Parts.Info);
    Tap(*Parts.SettingsButton);
    EXPECT_TRUE(Parts.Settings->IsPanelShown);
    // Its dimmer covers the header until it has closed.
    TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + 0.6, Frame);
    Parts.Settings->Close();
    TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + 0.7, Frame);
    ASSERT_FALSE(Parts.Settings->IsPanelShown);
    Tap(*Parts.LeaderboardButton);
    ASSERT_FALSE(services.Client.Calls.empty());
    EXPECT_EQ(services.Client.Calls.back(), "ShowLeaderboardUI");
    // One counter for each button, so a tap that reached the wrong one, or counted twice, would
    // show.
    int bombs = 0, doublers = 0;
    Parts.BombButton->Clicked.Subscribe(&bombs, 0, [&] { ++bombs; });
    Parts.DoublerButton->Clicked.Subscribe(&doublers, 0, [&] { ++doublers; });
    Tap(*Parts.BombButton);
    Tap(*Parts.DoublerButton);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(doublers, 1);
}

// The header is checked first, while no panel is up. The game-over panel is opened at the end of
// each round because its dimmer then covers the header's buttons.
TEST_F(GameUiBuilderTest, HeaderAndGameOverPanelFitTheSafeAreaAndStayLegible)
{
    const ScreenCase screens[] = {
        {"reference", 1080, 1920, {}},
        {"half size", 540, 960, {}},
        {"tall with cut-outs", 1080, 2340, {0.0f, 90.0f, 1080.0f, 2130.0f}},
        {"wide tablet", 1536, 2048, {}},
        {"landscape screen: the portrait play area in its middle", 1920, 1080, {}},
    };
    for (const ScreenCase& screen : screens)
    {
        SCOPED_TRACE(screen.Name);
        Load(screen);
        // Counted from now, because the same engine serves all the screens: a fixed target of 1.1
        // would already have passed in the second round, and the header would be measured before
        // it had slid in.
        TestEngine.RunUntilGameTime(TestEngine.GetClock().GameTime + 1.1, Frame);
        const UiRect safe = SafeArea->GetScreenRect();
        // Converts font sizes from canvas units to screen pixels. With a factor of 0.5, for
        // example, a font size of 40 gives 20 pixels, the smallest that passes.
        const float pixelsPerUnit = MainCanvas->GetScaleFactor();

        std::vector<Graphic*> header;
        Graphics(Parts.Ui->HeaderObject->GetTransform(), header);
        // Guards the loop below, which would pass without checking anything if the list were
        // empty.
        ASSERT_GE(header.size(), 10u);
        for (const Graphic* graphic : header)
        {
            SCOPED_TRACE(std::string(graphic->GetName()));
            EXPECT_TRUE(Inside(graphic->GetRectTransform()->GetScreenRect(), safe));
            if (const auto* label = dynamic_cast<const TextLabel*>(graphic))
            {
                EXPECT_GE(label->FontSize * pixelsPerUnit, 20.0f);
            }
        }
        const Component* blocks[] = {Parts.SettingsButton, Parts.LeaderboardButton, Parts.BombButton,
                                     Parts.DoublerButton,  Parts.Ui->CurrentScore.Get(), Parts.Ui->BestScore.Get()};
        // Compares by pointer to leave out a block with itself. Each pair comes up in both orders,
        // so 6 blocks give 30 checks.
        for (const Component* a : blocks)
        {
            for (const Component* b : blocks)
            {
                if (a != b)
                {
                    EXPECT_FALSE(Overlap(a->GetComponent<RectTransform>()->GetScreenRect(),
                                         b->GetComponent<RectTransform>()->GetScreenRect()))
                        << a->GetName() << " / " << b->GetName();
                }
            }
        }
        // A button may lie within the safe area and still be covered by another graphic, so the
        // hit test is asked as well.
        for (const Button* button :
             {Parts.SettingsButton, Parts.LeaderboardButton, Parts.BombButton, Parts.DoublerButton})
        {
            EXPECT_TRUE(IsHitAtItsCentre(*button)) << button->GetName();
        }

        Parts.Ui->InitGameOverUI();
        // At 1.0 s the panel still ignores taps, as the play-again test shows, so its content is
        // measured well after that.
        RunReal(1.8);
        std::vector<Graphic*> content;
        Graphics(Parts.GameOver->ScalableRect->GetTransform(), content);
        for (const Graphic* graphic : content)
        {
            SCOPED_TRACE(std::string(graphic->GetName()));
            EXPECT_TRUE(Inside(graphic->GetRectTransform()->GetScreenRect(), safe));
            if (const auto* label = dynamic_cast<const TextLabel*>(graphic))
            {
                EXPECT_GE(label->FontSize * pixelsPerUnit, 20.0f);
            }
        }
        // The dimmer covers the whole screen, cut-outs included.
        EXPECT_TRUE(Inside(UiRect{{0.0f, 0.0f}, {float(screen.Width), float(screen.Height)}},
                           Parts.GameOver->Background->GetRectTransform()->GetScreenRect()));
        EXPECT_FALSE(IsHitAtItsCentre(*Parts.SettingsButton)); // under the dimmer
    }
}

// Each dialog is opened, measured and fully closed before the next one, so that no other dialog's
// dimmer affects the hit tests.
TEST_F(GameUiBuilderTest, TheDialogsFitTheSafeAreaStayLegibleAndEveryButtonTakesItsTap)
{
    const ScreenCase screens[] = {
        {"reference", 1080, 1920, {}},
        {"half size", 540, 960, {}},
        {"narrow", 444, 960, {}},
        {"tall with cut-outs", 1080, 2340, {0.0f, 90.0f, 1080.0f, 2130.0f}},
        {"landscape screen", 1920, 1080, {}},
    };
    for (const ScreenCase& screen : screens)
    {
        SCOPED_TRACE(screen.Name);
        Load(screen);
        ASSERT_TRUE(Parts.Settings && Parts.Info && Parts.RateUs);
        PopupPanel* dialogs[] = {Parts.Settings, Parts.Info, Parts.RateUs};
        for (PopupPanel* dialog : dialogs)
        {
            SCOPED_TRACE(std::string(dialog->GetName()));
            dialog->Show();
            RunReal(0.6);
            // The dialog is open here and its buttons are about to pass the hit test, yet IsShown
            // is expected to be false. Do not use it to ask whether a panel is open.
            ASSERT_FALSE(dialog->IsShown());
            const UiRect safe = SafeArea->GetScreenRect();
            const float pixelsPerUnit = MainCanvas->GetScaleFactor();
            std::vector<Graphic*> content;
            Graphics(dialog->ScalableRect->GetTransform(), content);
            ASSERT_GE(content.size(), 4u);
            std::vector<const Button*> buttons;
            for (const Graphic* graphic : content)
            {
                // A graphic that is switched off cannot be seen or tapped, so neither its place
                // nor its button is checked.
                if (!graphic->IsActiveAndEnabled())
                {
                    continue;
                }
                SCOPED_TRACE(std::string(graphic->GetName()));
                EXPECT_TRUE(Inside(graphic->GetRectTransform()->GetScreenRect(), safe));
                if (const auto* label = dynamic_cast<const TextLabel*>(graphic))
                {
                    EXPECT_GE(label->FontSize * pixelsPerUnit, 20.0f);
                }
                // Collects buttons through their graphics, so only a button with an active graphic
                // on its own object is tested below.
                if (const Button* button = graphic->GetComponent<Button>())
                {
                    buttons.push_back(button);
                }
            }
            EXPECT_NE(dialog->CloseButton.Get(), nullptr);
            for (const Button* a : buttons)
            {
                EXPECT_TRUE(IsHitAtItsCentre(*a)) << a->GetName();
                for (const Button* b : buttons)
                {
                    if (a != b)
                    {
                        EXPECT_FALSE(Overlap(a->GetComponent<RectTransform>()->GetScreenRect(),
                                             b->GetComponent<RectTransform>()->GetScreenRect()))
                            << a->GetName() << " / " << b->GetName();
                    }
                }
            }
            // The roles are swapped compared with the checks above: the screen is the inner
            // rectangle and the dimmer the outer one, so the dimmer may be larger than the screen
            // but may not leave an edge bare.
            EXPECT_TRUE(Inside(UiRect{{0.0f, 0.0f}, {float(screen.Width), float(screen.Height)}},
                               dialog->Background->GetRectTransform()->GetScreenRect()));
            dialog->Close();
            RunReal(0.7);
            EXPECT_FALSE(dialog->GetSceneObject().IsActiveSelf());
        }
    }
}

// Follows the panel from opening to closed. The first tap comes after 1.0 s and must do nothing;
// the second comes after 1.0 + 0.04 + 0.7 = 1.74 s and must restart the game.
TEST_F(GameUiBuilderTest, PlayAgainRestartsTheGameAndClosesThePanel)
{
    Load();
    // A score other than zero makes the restart visible: 300 has to survive the early tap and
    // become 0 with the second one.
    GameMode::I()->IncreaseScore(300);
    Parts.Ui->InitGameOverUI();
    EXPECT_EQ(Parts.GameOver->ScoreText->Text, "300");
    Button* playAgain = PlayAgainButton();
    ASSERT_NE(playAgain, nullptr);
    RunReal(1.0);
    Tap(*playAgain); // content not ready: nothing
    EXPECT_EQ(GameMode::I()->Score(), 300);
    RunReal(0.7);
    ASSERT_FALSE(Parts.GameOver->IsShown());
    EXPECT_TRUE(IsHitAtItsCentre(*playAgain));
    LogCapture log; // a game mode without a field says so when it restarts
    Tap(*playAgain);
    EXPECT_EQ(GameMode::I()->Score(), 0);
    EXPECT_TRUE(Parts.GameOver->IsClosing());
    RunReal(0.6);
    EXPECT_FALSE(Parts.GameOver->GetSceneObject().IsActiveSelf());
}

// Checks the settings of the buttons first, then follows the bomb button through a press and a
// release, and last counts the clicks of further taps.
TEST_F(GameUiBuilderTest, EveryButtonSquashesWhilePressedAndClicks)
{
    Load();
    Button* playAgain = PlayAgainButton();
    ASSERT_NE(playAgain, nullptr);
    const Button* buttons[] = {Parts.SettingsButton, Parts.LeaderboardButton, Parts.BombButton,
                               Parts.DoublerButton, playAgain};
    for (const Button* button : buttons)
    {
        SCOPED_TRACE(std::string(button->GetName()));
        const auto* animation = button->GetComponent<ButtonAnimation>();
        ASSERT_NE(animation, nullptr);
        EXPECT_FALSE(animation->bSetStartScale);
        EXPECT_LT(animation->pressScalePerc, 1.0f);
        EXPECT_GT(animation->releaseScalePerc, 1.0f);
        EXPECT_TRUE(animation->isScaleUp);
        EXPECT_NE(button->GetComponent<ButtonClickSound>(), nullptr);
    }
    // And every button of every panel.
    std::vector<Button*> panelButtons;
    // The panels are closed at this point, so the search has to include inactive objects to find
    // their buttons.
    TestEngine.FindObjectsOfType<Button>(panelButtons, true);
    // Drops the buttons outside the popups container; the header's own were checked above.
    std::erase_if(panelButtons, [this](const Button* button) { return !button->GetTransform().IsChildOf(*Parts.Popups); });
    EXPECT_GE(panelButtons.size(), 9u); // play again; settings: close, 3 switches, restart, log in, terms; info: ok
    for (const Button* button : panelButtons)
    {
        SCOPED_TRACE(std::string(button->GetName()));
        const auto* animation = button->GetComponent<ButtonAnimation>();
        ASSERT_NE(animation, nullptr);
        EXPECT_LT(animation->pressScalePerc, 1.0f);
        EXPECT_GT(animation->releaseScalePerc, 1.0f);
        EXPECT_NE(button->GetComponent<ButtonClickSound>(), nullptr);
    }

    AudioMixer mixer(44100);
    AudioMixer::SetCurrent(&mixer);
    AudioSource* sfx = &test::StartTestSoundManager(TestEngine, {{TesselSounds::UI_CLICK, "Click"}});
    auto clicks = [&] { return mixer.GetPlayingClips(sfx->GetMixerKey()).size(); };

    TestEngine.RunUntilGameTime(1.1, Frame); // the header has slid in
    Transform& bomb = Parts.BombButton->GetTransform();
    const float pressed = Parts.BombButton->GetComponent<ButtonAnimation>()->pressScalePerc;
    const glm::vec2 centre = Parts.BombButton->GetComponent<RectTransform>()->GetScreenRect().Center();
    TestInput.InjectTouch(1, TouchPhase::Began, centre);
    // Holds the touch long enough for the shrinking to finish, so the scale can be compared with
    // its end value.
    RunReal(0.3);
    EXPECT_NEAR(bomb.GetLocalScale().x, pressed, 1e-3f);
    EXPECT_EQ(clicks(), 0u) << "a press is not a click";
    TestInput.InjectTouch(1, TouchPhase::Ended, centre);
    TestEngine.Step(Frame);
    EXPECT_EQ(clicks(), 1u);
    // The peak falls on no fixed frame, so the largest scale over 30 frames, 0.6 s, is kept. By
    // then the button must also be back at its rest size.
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i)
    {
        TestEngine.Step(Frame);
        largest = std::max(largest, bomb.GetLocalScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "the release springs past the rest size";
    EXPECT_NEAR(bomb.GetLocalScale().x, 1.0f, 1e-4f);

    // The settings button has to be last: it opens a panel whose dimmer would keep the taps from
    // the other two.
    for (const Button* button : {Parts.LeaderboardButton, Parts.DoublerButton, Parts.SettingsButton})
    {
        RunReal(0.25); // past the click's gap
        Tap(*button);
    }
    // The expected counts add up over the test: 1 from the bomb button and 3 from this loop make
    // 4, and the play-again tap makes 5.
    EXPECT_EQ(clicks(), 4u);
    RunReal(0.6); // the settings panel that the last tap opened
    Parts.Settings->Close();
    RunReal(0.7);

    // The play-again button clicks too once its panel is up.
    Parts.Ui->InitGameOverUI();
    RunReal(1.8);
    EXPECT_EQ(playAgain->GetComponent<ButtonAnimation>()->transformToScale.Get(), &playAgain->GetTransform());
    Tap(*playAgain);
    EXPECT_EQ(clicks(), 5u);
    // The mixer is a local and goes before the fixture's engine does, so the global pointer to it
    // is cleared first.
    AudioMixer::SetCurrent(nullptr);
}

TEST_F(GameUiBuilderTest, TurningTheEffectsOnClicksOnceAndTurningThemOffIsSilent)
{
    Load();
    AudioMixer mixer(44100);
    AudioMixer::SetCurrent(&mixer);
    AudioSource* sfx = &test::StartTestSoundManager(TestEngine, {{TesselSounds::UI_CLICK, "Click"}});
    // The clicks still sounding (a clip lasts 0.1 s, longer than a tap's two frames).
    const auto clicks = [&] { return mixer.GetPlayingClips(sfx->GetMixerKey()).size(); };
    TestEngine.RunUntilGameTime(1.1, Frame);
    // Calls the handler instead of tapping the button, whose own click would otherwise be in the
    // count that must start at 0.
    Parts.Ui->OnSettingsClick();
    RunReal(0.6);
    SettingsPanel& settings = *Parts.Settings;
    // The steps below, first off and then on, rely on the effects being on at the start.
    ASSERT_TRUE(settings.bSfxOn);
    // The switch is looked up by its object name, so renaming it in the builder breaks this test.
    SceneObject* row = TestEngine.FindObjectByName("SfxSwitch");
    ASSERT_NE(row, nullptr);
    const Button& effects = *row->GetComponent<Button>();
    ASSERT_EQ(clicks(), 0u);

    Tap(effects); // off: no click, neither the panel's nor the button's own
    EXPECT_FALSE(settings.bSfxOn);
    EXPECT_EQ(clicks(), 0u);
    // Keeps the two taps well apart, so the gap can only hold back the second click of the same
    // tap.
    RunReal(0.5);
    Tap(effects); // on: the panel's click; the button's own falls within the gap
    EXPECT_TRUE(settings.bSfxOn);
    EXPECT_EQ(clicks(), 1u);
    AudioMixer::SetCurrent(nullptr);
}
