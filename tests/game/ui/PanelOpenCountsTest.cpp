// Panel openings are counted by the panel's own class, once per accepted Show.
#include "tests/game/ui/PopupFixture.h"

#include "game/ui/BigPopupPanel.h"
#include "game/ui/PanelOpenCounts.h"
#include "game/ui/SmallPopUpPanel.h"

using namespace tessel;
using namespace tessel::game;
using tessel::game::testing::PopupFixture;

TEST_F(PopupFixture, EveryAcceptedShowCountsOnceUnderThePanelsOwnClassName)
{
    // The counts are static and outlive a test, so anything counted earlier is cleared first.
    PanelOpenCounts::Reset();
    PopupPanel& popup = MakePopup<PopupPanel>("Popup");
    BigPopupPanel& big = MakePopup<BigPopupPanel>("Big");
    SmallPopUpPanel& small = MakePopup<SmallPopUpPanel>("Small");
    popup.Show();
    popup.Show(); // refused while it opens
    big.Show();
    RunReal(1.0);
    popup.Close();
    RunReal(1.0);
    popup.Show();
    small.Show();
    // Of the three calls on this popup the first and the last count. The big and small popups
    // derive from the same class but are counted under their own names.
    EXPECT_EQ(PanelOpenCounts::Get("PopupPanel"), 2);
    EXPECT_EQ(PanelOpenCounts::Get("BigPopupPanel"), 1);
    EXPECT_EQ(PanelOpenCounts::Get("SmallPopUpPanel"), 1);
    EXPECT_EQ(PanelOpenCounts::Get("Panel"), 0);
    // Three entries in all rule out a stray count under a base class's name.
    EXPECT_EQ(PanelOpenCounts::All().size(), 3u);
    PanelOpenCounts::Reset();
    EXPECT_TRUE(PanelOpenCounts::All().empty());
}
