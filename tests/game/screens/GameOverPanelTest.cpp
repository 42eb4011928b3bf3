/*
 * Takes a game-over panel through its opening, a tap on play-again, the closing and a reopening,
 * and checks each against a real-time schedule. The fixture builds the panel with its score label
 * and button, and gives the global game mode a touch control and a score. Tests step the engine to
 * chosen moments: IsShown() holds while the opening runs and turns false when it ends at 1.7 s,
 * which is also when the button starts to take taps and the game's own touch goes off.
 */
#include "tests/game/ui/PopupFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"
#include "game/screens/GameOverPanel.h"

using namespace tessel;
using namespace tessel::game;
using tessel::game::testing::PopupFixture;
using tessel::game::testing::PopupParts;

namespace
{
struct GameOverPanelTest : PopupFixture
{
    LogCapture Log; // a game mode without a field says so when it restarts
    GameOverPanel* Panel = nullptr;
    TouchControl* Touch = nullptr;

    GameOverPanelTest()
    {
        PopupParts parts;
        parts.bCloseButton = false; // the play-again button restarts first
        Panel = &MakePopup<GameOverPanel>("GameOver", parts);
        // The object has to outlive its closing: tests read its state afterwards and show the same
        // panel a second time.
        Panel->DeleteOnClose = false;
        RectTransform& score = AddRect(Panel->ScalableRect->GetTransform(), "Score");
        Panel->ScoreText = score.GetSceneObject().AddComponent<TextLabel>();
        Button& playAgain = PlayAgainButton();
        playAgain.Clicked.Subscribe(Panel, &GameOverPanel::OnGameOverClick);

        GameMode* mode = GameMode::I();
        Touch = TestEngine.CreateObject("Touch").AddComponent<TouchControl>();
        // Starts out true so that the switch to false at the end of the opening can be seen.
        Touch->CanPlay = true;
        mode->TouchControl = Touch;
        mode->IncreaseScore(50); // a restart brings it back to 0
    }
    Button& PlayAgainButton() const
    {
        return *Panel->ScalableRect->GetTransform().Find("GameOver.Button")->GetSceneObject().GetComponent<Button>();
    }
};
} // namespace

TEST_F(GameOverPanelTest, ShowsTheScoreAndTakesInputOnlyAfterTheContentHasFadedIn)
{
    Panel->Init(1234);
    Panel->Show();
    EXPECT_EQ(Panel->ScoreText->Text, "1234");
    EXPECT_EQ(ContentTransform(*Panel).GetLocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(BackgroundAlpha(*Panel), 0.0f);
    EXPECT_EQ(Panel->InnerCGroup->Alpha, 0.0f);

    RunReal(0.6);
    EXPECT_EQ(BackgroundAlpha(*Panel), 0.0f); // darkening waits 0.6 s
    RunReal(0.5);
    EXPECT_NEAR(BackgroundAlpha(*Panel), 0.9f, 1e-6f); // done at 1.1 s
    EXPECT_EQ(Panel->InnerCGroup->Alpha, 0.0f);        // content waits until 1.2 s
    EXPECT_EQ(ContentTransform(*Panel).GetLocalScale(), glm::vec3(1.0f)); // no punch
    RunReal(0.3);
    EXPECT_GT(Panel->InnerCGroup->Alpha, 0.0f);
    EXPECT_LT(Panel->InnerCGroup->Alpha, 1.0f);

    TapCentre(); // 1.4 s to 1.44 s: the tap passes through to the background
    RunReal(0.2);
    EXPECT_EQ(GameMode::I()->Score(), 50); // not restarted
    EXPECT_TRUE(Panel->IsShown());
    EXPECT_TRUE(Touch->CanPlay);
    // Stops one frame short of the end: 1.44 + 0.2 + 0.06 - 0.02 = 1.68, so the single step below
    // pins the end to its exact frame.
    RunReal(0.06 - Frame); // 1.68 s
    EXPECT_TRUE(Panel->IsShown());
    TestEngine.Step(Frame); // 1.7 s
    EXPECT_FALSE(Panel->IsShown());
    EXPECT_EQ(Panel->InnerCGroup->Alpha, 1.0f);
    EXPECT_TRUE(Panel->InnerCGroup->bBlocksRaycasts);
    EXPECT_FALSE(Touch->CanPlay); // the game's touch goes off when the content is ready

    // The same tap as before now lands on the button, because the content group blocks raycasts.
    TapCentre();
    EXPECT_EQ(GameMode::I()->Score(), 0); // restarted
    EXPECT_TRUE(Panel->IsClosing());
    RunReal(0.6);
    EXPECT_FALSE(Panel->IsClosing());
    EXPECT_FALSE(Panel->GetSceneObject().IsActiveSelf());
}

// The first round leaves the content opaque, blocking raycasts and scaled down, so Show() must put
// all of that back at once, before a frame has run.
TEST_F(GameOverPanelTest, AReopenedPanelStartsDarkeningAndFadingFromZeroAgain)
{
    Panel->Init(10);
    Panel->Show();
    RunReal(1.7);
    Panel->OnGameOverClick();
    RunReal(0.6);
    ASSERT_FALSE(Panel->GetSceneObject().IsActiveSelf());

    Panel->Init(20);
    Panel->Show();
    EXPECT_EQ(Panel->ScoreText->Text, "20");
    EXPECT_EQ(BackgroundAlpha(*Panel), 0.0f);
    EXPECT_EQ(Panel->InnerCGroup->Alpha, 0.0f);
    EXPECT_EQ(ContentTransform(*Panel).GetLocalScale(), glm::vec3(1.0f)); // from (0, 0, 1)
    EXPECT_FALSE(Panel->InnerCGroup->bBlocksRaycasts);
    RunReal(1.7);
    EXPECT_FALSE(Panel->IsShown());
}

TEST_F(GameOverPanelTest, ItsOpeningRunsInRealTimeWhileTheGameIsFrozen)
{
    Time::SetTimeScale(0.0f);
    Panel->Show();
    RunReal(1.7);
    EXPECT_FALSE(Panel->IsShown());
    EXPECT_NEAR(BackgroundAlpha(*Panel), 0.9f, 1e-6f);
    // Exactly 0 also means that the fixture's setup let no game time pass.
    EXPECT_EQ(TestEngine.GetClock().GameTime, 0.0);
}

// With no content to fade in, the schedule must still run its full length and not end early.
TEST_F(GameOverPanelTest, WithoutContentGroupTheOpeningStillEndsAtOnePointSevenSeconds)
{
    PopupParts parts;
    parts.bContentGroup = false;
    parts.bCloseButton = false;
    GameOverPanel& bare = MakePopup<GameOverPanel>("Bare", parts);
    bare.Show();
    RunReal(1.7 - Frame);
    EXPECT_TRUE(bare.IsShown());
    TestEngine.Step(Frame);
    EXPECT_FALSE(bare.IsShown());
    // The bare panel works on the same game mode, so it is the fixture's touch control that goes
    // off.
    EXPECT_FALSE(Touch->CanPlay);
}
