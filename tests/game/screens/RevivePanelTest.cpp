// The revive panel as the game scene builds it, opened by a game over while a video is
// ready: its countdown in game time, the skip, the revive for a video, and the game-over
// panel that follows whenever the game stays over.
#include "tests/game/screens/OfferPanelsFixture.h"

#include "game/screens/GameOverPanel.h"
#include "game/screens/RevivePanel.h"

using namespace tessel;
using namespace tessel::game;
using tessel::game::testing::OfferPanelsFixture;

namespace
{
// The accessors go through the scene's handles on each call, so they follow the panels the UI
// currently holds.
struct RevivePanelTest : OfferPanelsFixture
{
    RevivePanel& Panel() const { return *Ui->RevivePanel.Get(); }
    GameOverPanel& GameOver() const { return *Ui->GameOverPanel.Get(); }
    const std::string& Timer() const { return Panel().TimerLabel->Text; }
    // A game over, as a cube falling into the dead end makes it; then the opening (0.5 s).
    void EndTheGame()
    {
        // The game over is raised directly on the mode. With a video ready it must open the revive
        // panel and block touch before any further frame runs.
        Mode->GameOver(TestEngine.CreateObject("Fallen"));
        ASSERT_TRUE(Mode->bIsGameover);
        ASSERT_TRUE(IsOpen(Panel()));
        EXPECT_FALSE(Touch->CanPlay);
        // IsShown() reads true only while the opening still runs, so this waits for the moment the
        // content starts taking input. The tests measure their countdown times from here.
        RunUntil([&] { return !Panel().IsShown(); });
        ASSERT_FALSE(Panel().IsShown());
    }
};
} // namespace

TEST_F(RevivePanelTest, WithoutAPressTheCountdownRunsDownInGameTimeAndOpensTheGameOverPanel)
{
    Mode->IncreaseScore(96);
    EndTheGame();
    EXPECT_EQ(Timer(), "3");
    EXPECT_EQ(Panel().TimerLabel->Color, Panel().TimerLabelColors[0]);
    // Two real seconds would be enough for the first tick at 0.8 s, so an unchanged "3" shows that
    // the countdown follows scaled time.
    Time::SetTimeScale(0.0f);
    RunRealSeconds(2.0);
    EXPECT_EQ(Timer(), "3") << "game time stands still";
    Time::SetTimeScale(1.0f);

    struct Tick
    {
        double After; // game seconds after the previous tick
        const char* Reads;
        int Color;
    };
    // Added up, the label changes 0.8, 1.9 and 3.3 game seconds after the opening ended. The last
    // number picks the entry of TimerLabelColors.
    const Tick ticks[] = {{0.8, "2", 0}, {1.1, "1", 1}, {1.4, "0", 2}};
    for (const Tick& tick : ticks)
    {
        SCOPED_TRACE(tick.Reads);
        // Stop two frames short, where the new text must not be there yet, then run those two
        // frames. This pins each change to a two-frame window.
        RunGameSeconds(tick.After - 2 * Frame);
        EXPECT_NE(Timer(), tick.Reads);
        RunGameSeconds(2 * Frame);
        EXPECT_EQ(Timer(), tick.Reads);
        EXPECT_EQ(Panel().TimerLabel->Color, Panel().TimerLabelColors[static_cast<std::size_t>(tick.Color)]);
    }
    // Reaching "0" starts the close and opens the game-over panel in the same step, so the two
    // overlap for a while.
    EXPECT_TRUE(Panel().IsClosing());
    EXPECT_TRUE(IsOpen(GameOver()));
    EXPECT_EQ(GameOver().ScoreText->Text, "96");
    RunRealSeconds(0.6);
    EXPECT_FALSE(IsOpen(Panel()));
    EXPECT_FALSE(Touch->CanPlay) << "the game is still over";
    EXPECT_TRUE(Network.Shows.empty());
}

TEST_F(RevivePanelTest, SkippingWhileTheLabelReadsTwoOpensTheGameOverPanelAtOnce)
{
    EndTheGame();
    // Just past the first tick at 0.8 s.
    RunGameSeconds(0.85);
    ASSERT_EQ(Timer(), "2");
    Tap("ReviveSkip");
    EXPECT_TRUE(IsOpen(GameOver()));
    EXPECT_TRUE(Panel().IsClosing());
    RunGameSeconds(3.0); // the countdown ended with the panel
    EXPECT_FALSE(IsOpen(Panel()));
    // By now 3.85 s have passed, beyond the 3.3 s of a full countdown. A countdown that outlived
    // the skip would have opened the panel a second time.
    EXPECT_EQ(PanelOpenCounts::Get("GameOverPanel"), 1);
}

TEST_F(RevivePanelTest, AVideoWatchedToTheEndPlaysOnWithTheScoreAndGivesTouchBack)
{
    Mode->IncreaseScore(40);
    EndTheGame();
    Tap("ReviveWatch");
    // The press locks the button and sets the waiting flag until the network reports how the video
    // ended.
    EXPECT_FALSE(Panel().AdButton->bInteractable);
    EXPECT_TRUE(Panel().bIsWaitingForAd);
    ASSERT_TRUE(VideoShown());
    Network.RaiseDisplayed(Unit);
    Network.RaiseReward(Unit);
    Network.RaiseHidden(Unit);
    EXPECT_FALSE(Mode->bIsGameover);
    EXPECT_TRUE(Panel().IsClosing());
    // The panel has to drop its network callbacks once the result is known, or a later video could
    // revive again.
    EXPECT_EQ(PanelSubscriptions(), 0);
    RunRealSeconds(0.6);
    EXPECT_FALSE(IsOpen(Panel()));
    // Touch is checked after the 0.6 s for the close, not right after the reward.
    EXPECT_TRUE(Touch->CanPlay);
    EXPECT_EQ(Mode->Score(), 40);
    EXPECT_FALSE(IsOpen(GameOver()));
    RunGameSeconds(4.0);
    EXPECT_FALSE(IsOpen(GameOver())) << "no countdown left behind";
}

TEST_F(RevivePanelTest, TheCountdownEndingWhileTheVideoRunsOpensNothingAndAVideoWithoutRewardLeadsToGameOver)
{
    EndTheGame();
    Tap("ReviveWatch");
    ASSERT_TRUE(VideoShown());
    Network.RaiseDisplayed(Unit);
    // Longer than the 3.3 s countdown: the label still runs down to "0", but a panel waiting for
    // its video neither closes nor opens the next one.
    RunGameSeconds(4.0);
    EXPECT_EQ(Timer(), "0");
    EXPECT_TRUE(IsOpen(Panel()));
    EXPECT_FALSE(Panel().IsClosing());
    EXPECT_FALSE(IsOpen(GameOver()));
    // Without a reward the game stays over, so the hidden video takes over the step that the
    // countdown left out.
    Network.RaiseHidden(Unit); // closed before the reward
    EXPECT_TRUE(Mode->bIsGameover);
    EXPECT_TRUE(Panel().IsClosing());
    RunRealSeconds(0.6);
    EXPECT_FALSE(IsOpen(Panel()));
    EXPECT_TRUE(IsOpen(GameOver())) << "the game over leads to the next game";
    EXPECT_FALSE(Touch->CanPlay);
    // The button locked by the press is released again for the next opening.
    EXPECT_TRUE(Panel().AdButton->bInteractable);
}

TEST_F(RevivePanelTest, AVideoGoneBeforeThePressClosesThePanelSaysSoAndLeadsToGameOver)
{
    EndTheGame();
    // The video was ready when the panel opened and is withdrawn before the press, so the press
    // itself has to find it missing.
    Network.SetReady(Unit, false);
    Tap("ReviveWatch");
    EXPECT_TRUE(Panel().IsClosing());
    EXPECT_FALSE(Panel().bIsWaitingForAd);
    EXPECT_TRUE(Panel().AdButton->bInteractable);
    // The refused press must leave neither the waiting flag nor a callback behind.
    EXPECT_EQ(PanelSubscriptions(), 0);
    RunRealSeconds(0.6);
    EXPECT_TRUE(IsOpen(GameOver()));
    EXPECT_FALSE(Touch->CanPlay);
}

TEST_F(RevivePanelTest, EveryGameOverWithAVideoReadyOffersAFreshReviveAndNoEarlierOneHearsLaterVideos)
{
    for (int gameOver = 0; gameOver < 2; ++gameOver)
    {
        SCOPED_TRACE(gameOver);
        // A game over offers the revive only while a video is ready, so each round reports a
        // loaded one first.
        Network.RaiseLoaded(Unit);
        EndTheGame();
        EXPECT_EQ(Timer(), "3");
        EXPECT_TRUE(Panel().AdButton->bInteractable);
        RunGameSeconds(0.85);
        EXPECT_EQ(Timer(), "2");
        Tap("ReviveWatch");
        // The argument is the total number of videos shown so far: 1 in the first round, 2 in the
        // second.
        ASSERT_TRUE(VideoShown(static_cast<std::size_t>(gameOver) + 1));
        Network.RaiseReward(Unit);
        Network.RaiseHidden(Unit);
        ASSERT_FALSE(Mode->bIsGameover);
        RunRealSeconds(0.6);
        ASSERT_FALSE(IsOpen(Panel()));
    }
    EXPECT_EQ(PanelOpenCounts::Get("RevivePanel"), 2);

    // A later video for another panel reaches that panel only.
    Network.RaiseLoaded(Unit);
    ASSERT_TRUE(Ui->ShowWowPanel(9, 8));
    Mode->FreezeGame(true);
    RunRealSeconds(1.3);
    Tap("WowTake");
    ASSERT_TRUE(VideoShown(3));
    // Both subscriptions belong to the reward panel; one left over from a revive would raise the
    // count.
    EXPECT_EQ(PanelSubscriptions(), 2);
    Mode->bIsGameover = true; // were the revive to hear it, it would revive
    Network.RaiseHidden(Unit);
    EXPECT_TRUE(Mode->bIsGameover);
    // Had a revive heard the video close without a reward, it would have led on to the game-over
    // panel.
    EXPECT_FALSE(IsOpen(GameOver()));
}

TEST_F(RevivePanelTest, WithNoVideoReadyAGameOverOpensTheGameOverPanel)
{
    // With nothing to watch the revive panel is skipped altogether, and the game-over panel opens
    // in the same call.
    Network.SetReady(Unit, false);
    Mode->GameOver(TestEngine.CreateObject("Fallen"));
    EXPECT_FALSE(IsOpen(Panel()));
    EXPECT_TRUE(IsOpen(GameOver()));
}

TEST_F(RevivePanelTest, AGameOverAgainWhileTheRevivePanelStillClosesGoesToTheGameOverPanel)
{
    EndTheGame();
    Tap("ReviveWatch");
    ASSERT_TRUE(VideoShown());
    // The reward alone revives and starts the close; the video has not been reported hidden yet.
    Network.RaiseReward(Unit);
    ASSERT_TRUE(Panel().IsClosing());
    // A video is ready again, so the closing panel is what rules out a second offer, not a missing
    // video.
    Network.RaiseLoaded(Unit);
    Mode->GameOver(TestEngine.CreateObject("FallenAgain"));
    EXPECT_TRUE(IsOpen(GameOver()));
    RunRealSeconds(0.6);
    EXPECT_FALSE(IsOpen(Panel()));
    // The end of the first close must not hand touch back, because the game is over once more.
    EXPECT_FALSE(Touch->CanPlay);
}
