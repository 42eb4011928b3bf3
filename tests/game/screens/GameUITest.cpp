/*
 * Exercises the game header: its score labels and the punch on the score, the perk counters, the
 * slide-in, and the panels it opens or has to do without. The fixture fills a GameUI's fields
 * while its object is inactive, then activates it and steps one frame, in which it subscribes to
 * the game mode's game-over event. The tests call the GameUI directly or raise that event, then
 * read labels, tweens, panels and the time scale. The game-over panel is the one panel supplied.
 */
#include "tests/game/ui/PopupFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "game/core/GameMode.h"
#include "game/screens/GameUI.h"
#include "game/session/GameInst.h"

#include <functional>

using namespace tessel;
using namespace tessel::game;
using tessel::game::testing::PopupFixture;
using tessel::game::testing::PopupParts;

namespace
{
// The header's resting height: with anchors and pivot at the top, its upper edge lies 20 units
// below its parent's. The slide has to end on exactly this value.
constexpr float HeaderLayoutY = -20.0f;

struct GameUITest : PopupFixture
{
    GameUI* Ui = nullptr;
    GameOverPanel* GameOver = nullptr;

    GameUITest()
    {
        SceneObject& object = TestEngine.CreateObject("GameUI");
        object.GetTransform().SetParent(&Root->GetTransform(), false);
        object.SetActive(false); // fields first, as a scene sets them
        Ui = object.AddComponent<GameUI>();

        RectTransform& header = AddRect(object.GetTransform(), "Header");
        header.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        header.Pivot = {0.5f, 1.0f};
        header.SizeDelta = {0.0f, 300.0f};
        header.AnchoredPosition = {0.0f, HeaderLayoutY};
        Ui->HeaderObject = &header.GetSceneObject();
        Ui->CurrentScore = Label(header, "Score");
        Ui->BestScore = Label(header, "Best");
        Ui->BombsText = Label(header, "Bombs");
        Ui->DoublersText = Label(header, "Doublers");

        PopupParts parts;
        parts.bCloseButton = false;
        GameOver = &MakePopup<GameOverPanel>("GameOver", parts);
        // Keeps the panel's object after it closes, since the game-over test still asks it
        // IsShown() then.
        GameOver->DeleteOnClose = false;
        GameOver->ScoreText = Label(*GameOver->ScalableRect, "FinalScore");
        Ui->GameOverPanel = GameOver;

        // Called for its effect alone: the game mode has to be there when the GameUI starts and
        // subscribes to it.
        GameMode::I();
        object.SetActive(true);
        TestEngine.Step(Frame); // Start: the game-over subscription
    }

    TextLabel* Label(Component& parent, const std::string& name)
    {
        return AddRect(parent.GetTransform(), name).GetSceneObject().AddComponent<TextLabel>();
    }
    Transform& ScoreTransform() const { return Ui->CurrentScore->GetTransform(); }
    RectTransform& Header() const { return *Ui->HeaderObject->GetComponent<RectTransform>(); }
    // Advances by game time, which stands still at time scale 0; a test that has frozen the game
    // uses RunReal instead.
    void RunGame(double seconds)
    {
        TestEngine.RunUntilGameTime(TestEngine.GetClock().GameTime + seconds, Frame);
    }
};
} // namespace

TEST_F(GameUITest, SetScoreWritesBothLabelsAndPunchesOnlyTheScoreInGameTime)
{
    Ui->SetScore(12, 40);
    EXPECT_EQ(Ui->CurrentScore->Text, "SCORE: 12");
    EXPECT_EQ(Ui->BestScore->Text, "BEST SCORE: 40");
    EXPECT_TRUE(Tweens::IsTweening(ScoreTransform()));
    EXPECT_FALSE(Tweens::IsTweening(Ui->BestScore->GetTransform()));

    // Frozen before a single frame of the punch has run. The 0.5 s exceed its 0.2 s, so a scale of
    // 1 could also mean that it is over; the growth in the first frame after unfreezing shows that
    // it was waiting.
    Time::SetTimeScale(0.0f);
    RunReal(0.5);
    EXPECT_EQ(ScoreTransform().GetLocalScale(), glm::vec3(1.0f)); // game time stands still
    Time::SetTimeScale(1.0f);
    TestEngine.Step(Frame);
    // One swing within 0.2 s: toward 1 + 1.05 on every axis, then back past the start.
    EXPECT_GT(ScoreTransform().GetLocalScale().x, 1.5f);
    EXPECT_EQ(ScoreTransform().GetLocalScale().x, ScoreTransform().GetLocalScale().z);
    // One frame of the punch has already run in the step above, so this completes 0.2 s.
    RunGame(0.2 - Frame);
    EXPECT_EQ(ScoreTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(Tweens::IsTweening(ScoreTransform()));
    EXPECT_EQ(Ui->BestScore->GetTransform().GetLocalScale(), glm::vec3(1.0f));
}

TEST_F(GameUITest, AQuickSeriesOfScoresRestartsThePunchFromRest)
{
    Ui->SetScore(4, 40);
    RunGame(0.06);
    // Makes sure the first punch is under way; from an unchanged scale the restart below would
    // prove nothing.
    ASSERT_NE(ScoreTransform().GetLocalScale(), glm::vec3(1.0f));
    Ui->SetScore(12, 40);
    EXPECT_EQ(ScoreTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(Ui->CurrentScore->Text, "SCORE: 12");
    // Kill returns how many tweens it ended, so two here would mean that punches pile up. It also
    // stops the running punch, which is why it comes last.
    EXPECT_EQ(Tweens::Kill(ScoreTransform()), 1); // the earlier punch is gone
}

TEST_F(GameUITest, RestartResetsTheScoreAndKeepsTheBestScore)
{
    Ui->SetScore(96, 96);
    // Lets the punch from SetScore finish, or the last check would see that one instead of what
    // Restart does.
    RunGame(0.2);
    Ui->Restart();
    EXPECT_EQ(Ui->CurrentScore->Text, "SCORE: 0");
    EXPECT_EQ(Ui->BestScore->Text, "BEST SCORE: 96");
    EXPECT_FALSE(Tweens::IsTweening(ScoreTransform())); // no animation
}

TEST_F(GameUITest, PerkCountersFollowEveryWayTheGameModeSetsThem)
{
    Transform& point = TestEngine.CreateObject("Point").GetTransform();
    struct Case
    {
        const char* Name;
        // A std::function rather than a plain function pointer, because one of the lambdas
        // captures the point.
        std::function<void(GameUI&)> Call;
        const char* Doublers;
        const char* Bombs;
        // Null where the call leaves the scores alone; Best is compared only when this is set.
        const char* Score;
        const char* Best;
    };
    // Doublers come before bombs in the arguments: UpdateTexts(5, 0) shows 5 doublers and 0 bombs.
    // The rows run on one GameUI, and each changes both counters, so text left by the row before
    // cannot pass.
    const Case cases[] = {
        {"InitAll",
         [](GameUI& ui) {
             AllSaveInfo info;
             info.Score = 1234;
             info.BestScore = 98765;
             info.UserBombs = 7;
             info.UserDoublers = 11;
             ui.InitAll(info);
         },
         "11", "7", "SCORE: 1234", "BEST SCORE: 98765"},
        {"UpdateTexts", [](GameUI& ui) { ui.UpdateTexts(5, 0); }, "5", "0", nullptr, nullptr},
        {"AnimateAdding bomb", [&](GameUI& ui) { ui.AnimateAdding(true, &point, 2, 3); }, "2", "3", nullptr, nullptr},
        {"AnimateAdding doubler", [](GameUI& ui) { ui.AnimateAdding(false, nullptr, 10, 1); }, "10", "1", nullptr,
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Call(*Ui);
        // No frame has run since the call, so the counters have to change at once, not when an
        // animation ends.
        EXPECT_EQ(Ui->DoublersText->Text, c.Doublers);
        EXPECT_EQ(Ui->BombsText->Text, c.Bombs);
        if (c.Score)
        {
            EXPECT_EQ(Ui->CurrentScore->Text, c.Score);
            EXPECT_EQ(Ui->BestScore->Text, c.Best);
        }
    }
}

TEST_F(GameUITest, PanelsThatAreNotInTheSceneNeverLeaveTheGameFrozen)
{
    EXPECT_FALSE(Ui->ShowWowPanel(7, 6));

    LogCapture log;
    // The caller freezes the game before asking for the panel. With no panel there is no closing
    // to unfreeze it, so ShowBuyPanel itself has to bring the time scale back to 1.
    GameMode::I()->FreezeGame(true); // as OnPerkClick does with no perk left
    Ui->ShowBuyPanel(true);
    EXPECT_EQ(log.Count(LogLevel::Info, "GameUI: no perk panel in the scene; the game goes on"), 1);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);

    Ui->OnSettingsClick();
    Ui->ShowInfoPanel(InfoPanelType::NO_ADS);
    EXPECT_TRUE(log.Has(LogLevel::Info, "GameUI: no settings panel in the scene"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "GameUI: no info panel in the scene"));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_FALSE(GameOver->GetSceneObject().IsActiveSelf());
}

TEST_F(GameUITest, GameOverOpensTheGameOverPanelWithTheFinalScore)
{
    GameMode* mode = GameMode::I();
    mode->IncreaseScore(96);
    mode->OnGameOverEvent.Raise(); // no session: nothing
    EXPECT_FALSE(GameOver->GetSceneObject().IsActiveSelf());

    LogCapture log; // the session starts by asking for the game scene, which this test has not
    GameInst::I();
    mode->OnGameOverEvent.Raise();
    EXPECT_TRUE(GameOver->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(GameOver->IsShown());
    EXPECT_EQ(GameOver->ScoreText->Text, "96");
    // Nothing taps the panel, which was built without a close button: it has to leave by itself
    // within this real time.
    RunReal(1.7);
    EXPECT_FALSE(GameOver->IsShown());
}

TEST_F(GameUITest, ADestroyedHeaderNoLongerFollowsTheGameMode)
{
    GameMode* mode = GameMode::I();
    ASSERT_EQ(mode->OnGameOverEvent.SubscriberCount(), 1);
    TestEngine.DestroyImmediate(Ui->GetSceneObject());
    EXPECT_EQ(mode->OnGameOverEvent.SubscriberCount(), 0);
    GameInst::I();
    // With a session present, a callback left behind would go on to use the destroyed GameUI.
    // There is no expectation here; the raise just has to return.
    mode->OnGameOverEvent.Raise();
}

TEST_F(GameUITest, TheHeaderSlidesInFromAboveEachTimeTheHeaderIsEnabled)
{
    // The fixture enabled it one frame ago.
    EXPECT_GT(Header().AnchoredPosition.y, HeaderLayoutY);
    // The slide lasts 1 s and the fixture's step has used one frame of it. Stopping two frames
    // short of 1 s leaves exactly one, so the header is still above its place here and reaches it
    // with the next step.
    RunGame(1.0 - 2 * Frame);
    EXPECT_GT(Header().AnchoredPosition.y, HeaderLayoutY);
    TestEngine.Step(Frame);
    EXPECT_EQ(Header().AnchoredPosition.y, HeaderLayoutY);

    Ui->SetEnabled(false);
    Ui->SetEnabled(true);
    EXPECT_EQ(Header().AnchoredPosition.y, GameUI::HeaderHiddenY);
    RunGame(0.5);
    const float midway = Header().AnchoredPosition.y;
    EXPECT_LT(midway, GameUI::HeaderHiddenY);
    EXPECT_GT(midway, HeaderLayoutY);
    // Enabled again mid-slide: it still comes back to its layout, not to where it was.
    Ui->SetEnabled(false);
    Ui->SetEnabled(true);
    EXPECT_EQ(Header().AnchoredPosition.y, GameUI::HeaderHiddenY);
    RunGame(1.0);
    EXPECT_EQ(Header().AnchoredPosition.y, HeaderLayoutY);
    EXPECT_EQ(Header().AnchoredPosition.x, 0.0f);
}
