// The perk-for-video panel as the game scene builds it, opened by a perk button pressed
// with none of that kind left: the frozen game, the close control's delay, the perk granted
// for a video.
#include "tests/game/screens/OfferPanelsFixture.h"

#include "game/core/CObject.h"
#include "game/screens/BuyPerksPanel.h"

using namespace tessel;
using namespace tessel::game;
using tessel::game::testing::OfferPanelsFixture;

namespace
{
struct BuyPerksPanelTest : OfferPanelsFixture
{
    BuyPerksPanel& Panel() const { return *Ui->BuyPerksPanel.Get(); }
    CanvasGroup& CloseControl() const { return *Panel().CloseButtonCG.Get(); }
    // Spends the perks the game mode holds, so that its buttons open the panel.
    void EmptyTheStock()
    {
        // Adding the negated count brings a stock to zero whatever it held, as 3 bombs plus -3;
        // the flag picks bombs (true) or doublers (false).
        Mode->AddPerks(-Mode->UserBombs(), true, nullptr);
        Mode->AddPerks(-Mode->UserDoublers(), false, nullptr);
    }
};
} // namespace

TEST_F(BuyPerksPanelTest, AnEmptyPerkButtonOpensThePanelAndAWatchedVideoGrantsOneOfThatPerk)
{
    struct Case
    {
        const char* Button;
        bool bBomb;
    };
    for (const Case c : {Case{"Bomb", true}, Case{"Doubler", false}})
    {
        SCOPED_TRACE(c.Button);
        Network.RaiseLoaded(Unit);
        // Both cases share one scene, so the bomb won in the first pass is still held in the
        // second. It has to go, or the later check that the other stock is 0 would fail.
        EmptyTheStock();
        Tap(c.Button);
        ASSERT_TRUE(IsOpen(Panel()));
        EXPECT_EQ(Panel().bIsBomb, c.bBomb);
        EXPECT_EQ(Panel().GiftImage->IconGlyph, Ui->PerksSprites[c.bBomb ? 0 : 1].IconGlyph);
        EXPECT_EQ(Time::GetTimeScale(), 0.0f);
        EXPECT_FALSE(Touch->CanPlay);
        // Real seconds, because the open panel has stopped game time: RunGameSeconds would never
        // reach its target.
        RunRealSeconds(0.9);
        Tap("BuyPerkWatch");
        // The number of shows is read before the wait, so the second pass, with one show already
        // recorded, waits for another.
        ASSERT_TRUE(VideoShown(Network.Shows.size() + 1));
        Network.RaiseDisplayed(Unit);
        Network.RaiseReward(Unit);
        Network.RaiseHidden(Unit);
        EXPECT_EQ(c.bBomb ? Mode->UserBombs() : Mode->UserDoublers(), 1);
        EXPECT_EQ(c.bBomb ? Mode->UserDoublers() : Mode->UserBombs(), 0);
        EXPECT_EQ((c.bBomb ? Ui->BombsText : Ui->DoublersText)->Text, "1");
        // Checked before the panel has had time to disappear: it has to let go of the adapter's
        // events as soon as the video is over.
        EXPECT_EQ(PanelSubscriptions(), 0);
        RunRealSeconds(0.6);
        EXPECT_FALSE(IsOpen(Panel()));
        EXPECT_EQ(Time::GetTimeScale(), 1.0f) << "the game runs again";
        EXPECT_FALSE(Mode->LoadedCObject) << "the perk is not loaded by itself";
    }
}

TEST_F(BuyPerksPanelTest, AVideoClosedEarlyGrantsNothingAndStillUnfreezesTheGame)
{
    EmptyTheStock();
    Tap("Bomb");
    RunRealSeconds(0.9);
    Tap("BuyPerkWatch");
    ASSERT_TRUE(VideoShown());
    Network.RaiseHidden(Unit);
    EXPECT_EQ(Mode->UserBombs(), 0);
    RunRealSeconds(0.6);
    EXPECT_FALSE(IsOpen(Panel()));
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_EQ(PanelSubscriptions(), 0);
}

TEST_F(BuyPerksPanelTest, WithNoVideoTheVideoButtonChangesNothingAndTheCloseControlWorksOnlyAfterTwoSeconds)
{
    Network.SetReady(Unit, false);
    EmptyTheStock();
    Tap("Doubler");
    EXPECT_EQ(CloseControl().Alpha, 0.0f);
    EXPECT_FALSE(CloseControl().bInteractable);
    RunRealSeconds(0.9);
    Tap("BuyPerkWatch");
    Tap("BuyPerkWatch");
    EXPECT_TRUE(IsOpen(Panel()));
    EXPECT_FALSE(Panel().IsClosing());
    // In frames of 1/60 s since the opening tap: 54, then 4 for the two taps, then 54 make 112.
    // The early close tap brings 114, and 0.1 s more makes 120, the full two seconds.
    RunRealSeconds(0.9); // 1.9 s after Init
    EXPECT_GT(CloseControl().Alpha, 0.0f);
    Tap("BuyPerkClose");
    EXPECT_FALSE(Panel().IsClosing());
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
    RunRealSeconds(0.1);
    EXPECT_TRUE(CloseControl().bInteractable);
    Tap("BuyPerkClose");
    EXPECT_TRUE(Panel().IsClosing());
    RunRealSeconds(0.6);
    EXPECT_FALSE(IsOpen(Panel()));
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_EQ(Mode->UserDoublers(), 0);
}

TEST_F(BuyPerksPanelTest, APerkInStockIsNotOfferedForAVideo)
{
    EmptyTheStock();
    Mode->AddPerks(1, true, nullptr);
    Tap("Bomb");
    EXPECT_FALSE(IsOpen(Panel()));
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    // IsOpen tells only the present state; the count, reset by the fixture, also rules out a panel
    // that opened and shut again.
    EXPECT_EQ(PanelOpenCounts::Get("BuyPerksPanel"), 0);
}
