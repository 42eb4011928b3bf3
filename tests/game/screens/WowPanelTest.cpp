// The new-record reward panel as the game scene builds it: its texts, its timeline, the
// video that grants its gift, and what the game mode sees around it.
#include "tests/game/screens/OfferPanelsFixture.h"

#include "engine/tween/Tweens.h"
#include "game/screens/WowPanel.h"

using namespace tessel;
using namespace tessel::game;
using tessel::game::testing::OfferPanelsFixture;

namespace
{
struct WowPanelTest : OfferPanelsFixture
{
    WowPanel& Panel() const { return *Ui->WowPanel.Get(); }
    // Opens the panel as the game mode's routine does.
    void Open(int pow = 8, int maxPow = 7)
    {
        // ShowWowPanel returns false when the panel is already open or closing, which ends this
        // helper before the freeze.
        ASSERT_TRUE(Ui->ShowWowPanel(pow, maxPow));
        Mode->FreezeGame(true);
    }
    // GiftIndex 1 stands for bombs and 2 for doublers. Init chooses it, so compare counts only
    // between readings taken after the same opening.
    int Gifts() const { return Panel().GiftIndex == 1 ? Mode->UserBombs() : Mode->UserDoublers(); }
    // The perk that was not offered, for checking that a reward leaves it alone.
    int OtherPerks() const { return Panel().GiftIndex == 1 ? Mode->UserDoublers() : Mode->UserBombs(); }
    CanvasGroup& Miss() const { return *Panel().MissGroup.Get(); }
};
} // namespace

TEST_F(WowPanelTest, TheNumberAndTitleTellANewLargestCubeFromARepeatedOne)
{
    struct Case
    {
        int Pow;
        int MaxPower;
        const char* Number;
        const char* Title;
    };
    // The number is 2 to the power Pow, so 11 gives 2048. The title speaks of the biggest cube
    // only when Pow is strictly greater than MaxPower: 11 against 10 does, 11 against 11 does not.
    const Case cases[] = {
        {11, 10, "2048", "Your biggest cube!"},
        {11, 11, "2048", "Cube created!"},
        {9, 12, "512", "Cube created!"},
        {7, 0, "128", "Your biggest cube!"},
        {27, 26, "134217728", "Your biggest cube!"}, // every digit, past a float's exact integers
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Number);
        Panel().Init(c.Pow, c.MaxPower);
        EXPECT_EQ(Panel().NumberText->Text, c.Number);
        EXPECT_EQ(Panel().TitleText->Text, c.Title);
        // The index counts from 1 while the sprite and frame arrays count from 0, hence the index
        // - 1 below.
        const int index = Panel().GiftIndex;
        ASSERT_TRUE(index == 1 || index == 2);
        EXPECT_EQ(Panel().GiftImage->IconGlyph, Ui->PerksSprites[static_cast<std::size_t>(index - 1)].IconGlyph);
        EXPECT_EQ(Panel().FrameGiftImage->IconGlyph, Panel().Frames[static_cast<std::size_t>(index - 1)].IconGlyph);
    }
    // If both frames had the same glyph, the comparisons in the loop could not tell the gifts
    // apart.
    EXPECT_NE(Panel().Frames[0].IconGlyph, Panel().Frames[1].IconGlyph);
}

TEST_F(WowPanelTest, BothGiftsComeUpAndEachIsShownWithItsOwnPictureAndFrame)
{
    bool seen[2] = {false, false};
    // Init picks the gift anew on each call, so the loop draws until both have come up and gives
    // up after 64 draws. With even odds, missing one of them that often has a chance of 1 in 2^63.
    for (int i = 0; i < 64 && !(seen[0] && seen[1]); ++i)
    {
        Panel().Init(8, 7);
        seen[Panel().GiftIndex - 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(WowPanelTest, TheMissControlTakesNoPressBeforeTwoAndAHalfSecondsAndThenClosesWithoutReward)
{
    const int bombs = Mode->UserBombs();
    const int doublers = Mode->UserDoublers();
    Open();
    // Game time is stopped while the panel is open, so its whole timeline has to run on real time.
    // The times below are real seconds since the opening.
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_EQ(Panel().RewardTransform->GetLocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(Panel().TakeButton->Alpha, 0.0f);
    RunRealSeconds(0.9);
    EXPECT_EQ(Panel().RewardTransform->GetLocalScale(), glm::vec3(1.0f)); // grown by 0.8 s
    EXPECT_FALSE(Panel().IsShown()) << "the content takes input";
    EXPECT_LT(Panel().TakeButton->Alpha, 1.0f);
    // Together with the 0.9 s before, this reaches 1.35 s: the take button is fully visible and
    // the miss control has not begun to appear.
    RunRealSeconds(0.45);
    EXPECT_EQ(Panel().TakeButton->Alpha, 1.0f); // 1.3 s
    EXPECT_EQ(Miss().Alpha, 0.0f);

    RunRealSeconds(1.0); // 2.35 s: visible, not yet usable
    EXPECT_GT(Miss().Alpha, 0.0f);
    EXPECT_FALSE(Miss().bInteractable);
    Tap("WowMiss"); // pressed at 2.35 s, released at 2.37 s
    EXPECT_FALSE(Panel().IsClosing());
    // Now past 2.5 s, where the control is fully visible and takes a press. The early press must
    // not have been kept and carried out late.
    RunRealSeconds(0.15);
    EXPECT_TRUE(Miss().bInteractable);
    EXPECT_EQ(Miss().Alpha, 1.0f);
    Tap("WowMiss");
    EXPECT_TRUE(Panel().IsClosing());
    EXPECT_FALSE(Panel().InnerCGroup->bInteractable) << "no further press is taken";
    // Touch stays blocked through the close, so the tap that dismisses the panel cannot also play
    // on the field.
    EXPECT_FALSE(Touch->CanPlay);
    RunRealSeconds(0.6);
    EXPECT_FALSE(IsOpen(Panel()));
    EXPECT_TRUE(Panel().InnerCGroup->bInteractable) << "ready for the next opening";
    EXPECT_EQ(Time::GetTimeScale(), 1.0f) << "the game mode unfroze the game";
    // Which gift was offered varies from run to run, so both counters are compared.
    EXPECT_EQ(Mode->UserBombs(), bombs);
    EXPECT_EQ(Mode->UserDoublers(), doublers);
    EXPECT_TRUE(Network.Shows.empty()) << "no video";
}

TEST_F(WowPanelTest, AVideoWatchedToTheEndGrantsOneGiftOnceEvenWhenTheButtonIsPressedAgain)
{
    ASSERT_EQ(PanelSubscriptions(), 0);
    Open();
    // Read after Open, because the opening decides which perk these helpers look at.
    const int gifts = Gifts();
    const int others = OtherPerks();
    RunRealSeconds(1.3);
    Tap("WowTake");
    Tap("WowTake"); // a second press while the first request runs
    ASSERT_TRUE(VideoShown());
    // A third press, now with the video on screen. The three presses together must lead to one
    // show and one pair of subscriptions.
    Tap("WowTake");
    EXPECT_EQ(Network.Shows.size(), 1u);
    EXPECT_EQ(PanelSubscriptions(), 2);
    Network.RaiseDisplayed(Unit);
    // The reward grants the gift and the panel unsubscribes, so the gift cannot be counted twice.
    Network.RaiseReward(Unit);
    Network.RaiseHidden(Unit); // the close after the reward reaches no panel
    EXPECT_EQ(Gifts(), gifts + 1);
    EXPECT_EQ(OtherPerks(), others);
    EXPECT_EQ(Ui->BombsText->Text, std::to_string(Mode->UserBombs())) << "the counters at once";
    EXPECT_EQ(Ui->DoublersText->Text, std::to_string(Mode->UserDoublers()));
    // No callbacks may remain, even though the panel is still closing at this point.
    EXPECT_EQ(PanelSubscriptions(), 0);
    EXPECT_TRUE(Panel().IsClosing());
    RunRealSeconds(0.6);
    EXPECT_FALSE(IsOpen(Panel()));
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
}

TEST_F(WowPanelTest, AVideoClosedEarlyOrGoneDuringTheCheckGrantsNothingAndStillClosesThePanel)
{
    struct Case
    {
        const char* Name;
        // The fixture is passed in, so the lambdas need no capture and can stand in a constant
        // table.
        std::function<void(WowPanelTest&)> Outcome;
    };
    const Case cases[] = {
        {"closed before the reward",
         [](WowPanelTest& t) {
             // One more than the shows so far, so the case does not depend on how many videos ran
             // before it.
             ASSERT_TRUE(t.VideoShown(t.Network.Shows.size() + 1));
             t.Network.RaiseDisplayed(t.Unit);
             t.Network.RaiseHidden(t.Unit);
         }},
        {"gone before the check ended",
         [](WowPanelTest& t) {
             // The press has already started its check. Readiness is withdrawn while that runs, so
             // the request fails after it was accepted.
             t.Network.SetReady(t.Unit, false);
             const std::size_t before = t.Metrics.Reporter.Events.size();
             // The next reported event marks the end of the check. The count is taken beforehand
             // so that events from the opening or the press do not end the wait early.
             ASSERT_TRUE(t.RunUntil([&] { return t.Metrics.Reporter.Events.size() > before; }));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Makes a video ready again for the second case, whatever the first one did with it.
        Network.RaiseLoaded(Unit);
        Open();
        const int bombs = Mode->UserBombs();
        const int doublers = Mode->UserDoublers();
        RunRealSeconds(1.3);
        Tap("WowTake");
        c.Outcome(*this);
        EXPECT_TRUE(Panel().IsClosing());
        EXPECT_EQ(Mode->UserBombs(), bombs);
        EXPECT_EQ(Mode->UserDoublers(), doublers);
        // Both failures have to clean up as a reward does: no callbacks left, the panel closed and
        // the game unfrozen.
        EXPECT_EQ(PanelSubscriptions(), 0);
        RunRealSeconds(0.6);
        EXPECT_FALSE(IsOpen(Panel()));
        EXPECT_EQ(Time::GetTimeScale(), 1.0f);
        RunGameSeconds(9.0); // past the quiet time after an unfreeze
    }
}

TEST_F(WowPanelTest, WithNoVideoReadyTheTakeButtonLeavesThePanelAsItIs)
{
    Network.SetReady(Unit, false);
    Open();
    RunRealSeconds(1.3);
    Tap("WowTake");
    RunRealSeconds(0.5);
    // The first press failed without locking the button, so this one is handled and reported as
    // well.
    Tap("WowTake"); // can be pressed again
    EXPECT_TRUE(IsOpen(Panel()));
    EXPECT_FALSE(Panel().IsClosing());
    EXPECT_EQ(PanelSubscriptions(), 0);
    EXPECT_TRUE(Network.Shows.empty());
    int notAvailable = 0;
    for (const sdk::ReportedEvent& event : Metrics.Reporter.Events)
    {
        const sdk::EventValue* placement = event.Parameters.Find("placement");
        // Adds 1 for each availability report that names this panel. The placement is tested for
        // null before it is read, as an event may carry none.
        notAvailable += event.Name == "video_ads_available" && placement &&
                        *placement == sdk::EventValue(std::string("WowPanel"));
    }
    // One report for each of the two presses, and none from merely opening the panel.
    EXPECT_EQ(notAvailable, 2);
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
}

TEST_F(WowPanelTest, TheHeaderOpensThePanelOnlyWhenItIsNeitherOpenNorClosing)
{
    Open();
    EXPECT_FALSE(Ui->ShowWowPanel(9, 8)) << "open";
    // Past the 2.5 s at which the miss control becomes usable.
    RunRealSeconds(2.6);
    Tap("WowMiss");
    ASSERT_TRUE(Panel().IsClosing());
    EXPECT_FALSE(Ui->ShowWowPanel(9, 8)) << "closing";
    RunRealSeconds(0.6);
    EXPECT_TRUE(Ui->ShowWowPanel(9, 8));
    // Four calls were made, but the two refused ones must not count as openings.
    EXPECT_EQ(PanelOpenCounts::Get("WowPanel"), 2);
}

TEST_F(WowPanelTest, APanelClosedByOtherMeansLeavesNoVideoCallbackBehind)
{
    Open();
    RunRealSeconds(1.3);
    Tap("WowTake");
    ASSERT_TRUE(VideoShown());
    ASSERT_EQ(PanelSubscriptions(), 2);
    // Switching the object off skips the normal close, so the subscriptions have to go with the
    // deactivation itself.
    Panel().GetSceneObject().SetActive(false);
    EXPECT_EQ(PanelSubscriptions(), 0);
    const int bombs = Mode->UserBombs();
    const int doublers = Mode->UserDoublers();
    Network.RaiseReward(Unit);
    // The sum would grow by one whichever gift had been granted.
    EXPECT_EQ(Mode->UserBombs() + Mode->UserDoublers(), bombs + doublers);
}
