/*
 * Takes the popup variants and the big panel through opening and closing in frames of 0.02 s, and
 * checks scale, background, raycasts and state at the frame where each should change. A Show
 * starts an opening during which IsShown is true, input is blocked and a Close is refused; when
 * the opening ends, IsShown turns false and the content takes input. An accepted Close blocks
 * input again and holds IsClosing until the panel has finished. The popups animate in real time,
 * but the big panel and the opening without a content rect follow game time, so tests freeze the
 * time scale to separate the two.
 */
#include "PopupFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"
#include "game/ui/BigPanel.h"
#include "game/ui/BigPopupPanel.h"
#include "game/ui/SmallPopUpPanel.h"

#include <algorithm>
#include <functional>

using namespace tessel;
using namespace tessel::game;
using tessel::game::testing::PopupFixture;
using tessel::game::testing::PopupParts;

namespace
{
struct PopupPanelTest : PopupFixture
{
    // A game mode whose touch control the small popups switch.
    TouchControl& MakeGameModeWithTouch()
    {
        // Touch starts out allowed and is attached to the game mode, so a popup that switches it
        // off leaves a visible change.
        GameMode* mode = GameMode::I();
        TouchControl* touch = TestEngine.CreateObject("Touch").AddComponent<TouchControl>();
        touch->CanPlay = true;
        mode->TouchControl = touch;
        return *touch;
    }
};

// How each variant opens: the background at the first frame, the punch's length and peak.
struct OpeningCase
{
    const char* Name;
    // The table is static while a panel has to live in the running test's engine, so each case
    // holds a function that builds its panel there.
    std::function<PopupPanel&(PopupPanelTest&)> Make;
    float BackgroundAtFirstFrame; // alpha after one frame of 0.02 s
    float ShowSeconds;
    // How far the scale goes above 1 at the top of the punch, so 0.2 means a largest scale of 1.2.
    float PunchPeak;
    bool bInactiveAfterClose;
};

// The first frame is 0.02 / 0.3 = 1/15 of the fade, which gives the popup an alpha of about 0.106.
// The other two have their full background at once, with no fade in.
const OpeningCase OpeningCases[] = {
    // The popup fades its background from 0 to 0.82 over 0.3 s (OutQuad: 0.82 * (1 - (1 - 1/15)^2)).
    {"Popup", [](PopupPanelTest& t) -> PopupPanel& { return t.MakePopup<PopupPanel>("Popup"); },
     0.82f * (1.0f - (14.0f / 15.0f) * (14.0f / 15.0f)), 0.5f, 0.2f, false},
    {"Big", [](PopupPanelTest& t) -> PopupPanel& { return t.MakePopup<BigPopupPanel>("Big"); }, 0.9f, 0.8f, 0.15f,
     true},
    {"Small", [](PopupPanelTest& t) -> PopupPanel& { return t.MakePopup<SmallPopUpPanel>("Small"); }, 0.92f, 0.5f,
     0.2f, true},
};
} // namespace

TEST_F(PopupPanelTest, EachVariantOpensWithItsPunchAndClosesSixTenthsOfASecondAfterTheRequest)
{
    for (const OpeningCase& c : OpeningCases)
    {
        SCOPED_TRACE(c.Name);
        PopupPanel& panel = c.Make(*this);
        Transform& content = ContentTransform(panel);
        const double shownAt = TestEngine.GetClock().RealTime;
        panel.Show();
        EXPECT_TRUE(panel.GetSceneObject().IsActiveSelf());
        EXPECT_FALSE(panel.InnerCGroup->bBlocksRaycasts);
        EXPECT_EQ(content.GetLocalScale(), glm::vec3(1.0f));

        TestEngine.Step(Frame);
        EXPECT_NEAR(BackgroundAlpha(panel), c.BackgroundAtFirstFrame, 1e-4f);
        float peak = content.GetLocalScale().x;
        // The small margin absorbs rounding in the summed clock. Without it a time of 0.1999999
        // would count as below 0.2 and one frame too many would run.
        while (TestEngine.GetClock().RealTime - shownAt + 1e-6 < 0.2)
        {
            TestEngine.Step(Frame);
            peak = std::max(peak, content.GetLocalScale().x);
        }
        panel.Close(); // 0.2 s after Show: refused
        EXPECT_FALSE(panel.IsClosing());
        // Adding Frame ends the loop one frame before the opening does. For 0.5 s it stops at
        // 0.48, so the single step further down lands on the end itself.
        while (TestEngine.GetClock().RealTime - shownAt + Frame + 1e-6 < c.ShowSeconds)
        {
            TestEngine.Step(Frame);
            peak = std::max(peak, content.GetLocalScale().x);
            // The punch works on x and y alone; depth keeps its scale of 1 throughout.
            EXPECT_EQ(content.GetLocalScale().z, 1.0f);
        }
        EXPECT_TRUE(panel.IsShown());
        EXPECT_FALSE(panel.InnerCGroup->bBlocksRaycasts);
        TestEngine.Step(Frame); // the punch's end
        EXPECT_FALSE(panel.IsShown());
        EXPECT_TRUE(panel.InnerCGroup->bBlocksRaycasts);
        EXPECT_EQ(content.GetLocalScale(), glm::vec3(1.0f));
        // Sampling every 0.02 s can miss the exact top, so nine tenths of the punch is enough. For
        // a punch of 0.2 the largest sample must lie above 1.18 and not above 1.2.
        EXPECT_GT(peak, 1.0f + 0.9f * c.PunchPeak);
        EXPECT_LE(peak, 1.0f + c.PunchPeak + 1e-4f);

        RunReal(0.3);
        panel.Close();
        EXPECT_TRUE(panel.IsClosing());
        EXPECT_FALSE(panel.InnerCGroup->bBlocksRaycasts);
        TestEngine.Step(Frame);
        // InBack first pulls back past the start: the content grows a little before it shrinks.
        EXPECT_GT(content.GetLocalScale().x, 1.0f);
        // With the frame already taken this reaches 0.4 s after the request, when the content has
        // shrunk to nothing while the background is still fading.
        RunReal(0.4 - Frame);
        EXPECT_EQ(content.GetLocalScale(), glm::vec3(0.0f, 0.0f, 1.0f));
        RunReal(0.2 - Frame);
        EXPECT_TRUE(panel.IsClosing());
        EXPECT_GT(BackgroundAlpha(panel), 0.0f);
        TestEngine.Step(Frame); // 0.6 s after the request
        EXPECT_FALSE(panel.IsClosing());
        EXPECT_FALSE(panel.IsPanelShown);
        EXPECT_EQ(BackgroundAlpha(panel), 0.0f);
        EXPECT_EQ(panel.GetSceneObject().IsActiveSelf(), !c.bInactiveAfterClose);
        // The variants that go inactive get their raycasts back, ready for the next opening. The
        // one that stays active keeps them blocked.
        EXPECT_TRUE(panel.InnerCGroup->bBlocksRaycasts == c.bInactiveAfterClose);
    }
}

TEST_F(PopupPanelTest, DeleteOnClosePopupShownDirectlyStaysActiveTransparentAndZeroSized)
{
    PopupPanel& panel = MakePopup<PopupPanel>("Popup");
    // The flag is on by default, yet a popup shown directly is neither destroyed nor deactivated
    // by its close; it only becomes invisible.
    ASSERT_TRUE(panel.DeleteOnClose);
    panel.Show();
    RunReal(0.5);
    panel.Close();
    RunReal(0.6);
    EXPECT_FALSE(panel.IsClosing());
    EXPECT_TRUE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(BackgroundAlpha(panel), 0.0f);
    EXPECT_EQ(ContentTransform(panel).GetLocalScale(), glm::vec3(0.0f, 0.0f, 1.0f));

    // With the flag off the same panel goes inactive at the end of its close. It is shown again
    // from zero size and zero alpha, the state the first close left.
    panel.DeleteOnClose = false;
    panel.Show();
    RunReal(0.5);
    panel.Close();
    RunReal(0.6);
    EXPECT_FALSE(panel.GetSceneObject().IsActiveSelf());
}

TEST_F(PopupPanelTest, SmallPopupOpenedWhileFrozenAnimatesInRealTimeAndGivesTouchBack)
{
    TouchControl& touch = MakeGameModeWithTouch();
    SmallPopUpPanel& panel = MakePopup<SmallPopUpPanel>("Small");
    GameMode::I()->FreezeGame(true);
    ASSERT_FALSE(touch.CanPlay);
    touch.CanPlay = true; // so that the popup's own switch shows
    TestEngine.Step(Frame);
    ASSERT_EQ(Time::GetTimeScale(), 0.0f);

    panel.Show();
    EXPECT_FALSE(touch.CanPlay);
    RunReal(0.5);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(touch.CanPlay);
    panel.Close();
    // This stops one frame short of the 0.6 s close, so that the next step shows touch coming back
    // with the end of the close and not with the request.
    RunReal(0.6 - Frame);
    EXPECT_FALSE(touch.CanPlay); // off until the close has finished
    TestEngine.Step(Frame);
    EXPECT_FALSE(panel.IsClosing());
    EXPECT_FALSE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(touch.CanPlay);
    EXPECT_EQ(Time::GetTimeScale(), 0.0f); // the freeze goes on
    // Game time has not moved at all, so whatever was animated here can only have run on real
    // time.
    EXPECT_EQ(TestEngine.GetClock().GameTime, 0.0);
}

TEST_F(PopupPanelTest, TwoSmallPopupsKeepTouchOffUntilTheLastOneHasClosed)
{
    TouchControl& touch = MakeGameModeWithTouch();
    SmallPopUpPanel& first = MakePopup<SmallPopUpPanel>("First");
    SmallPopUpPanel& second = MakePopup<SmallPopUpPanel>("Second");
    // In either order of closing, the first close leaves touch off while the other is open.
    for (const bool bFirstClosesFirst : {true, false})
    {
        SCOPED_TRACE(bFirstClosesFirst);
        first.Show();
        // The second popup opens while the first is still opening, so their holds on touch overlap
        // from early on.
        RunReal(0.2);
        second.Show();
        RunReal(0.5);
        SmallPopUpPanel& early = bFirstClosesFirst ? first : second;
        SmallPopUpPanel& late = bFirstClosesFirst ? second : first;
        early.Close();
        // A close takes 0.6 s. The extra 0.1 s makes sure that it is over, so touch being off can
        // only be due to the other popup.
        RunReal(0.7);
        ASSERT_FALSE(early.GetSceneObject().IsActiveSelf());
        EXPECT_FALSE(touch.CanPlay);
        EXPECT_TRUE(late.GetSceneObject().IsActiveSelf());
        late.Close();
        RunReal(0.7);
        EXPECT_FALSE(late.GetSceneObject().IsActiveSelf());
        EXPECT_TRUE(touch.CanPlay);
    }
}

TEST_F(PopupPanelTest, WithoutAContentRectTheOpeningEndsAfterHalfASecondOfGameTime)
{
    PopupParts parts;
    // Without a content rect there is no punch whose end could finish the opening; a delay in game
    // time does it instead.
    parts.bContentRect = false;
    for (const bool bBig : {false, true})
    {
        SCOPED_TRACE(bBig ? "Big" : "Popup");
        PopupPanel& panel =
            bBig ? static_cast<PopupPanel&>(MakePopup<BigPopupPanel>("Big", parts)) : MakePopup<PopupPanel>("Popup", parts);
        Time::SetTimeScale(0.0f);
        panel.Show();
        RunReal(2.0);
        EXPECT_TRUE(panel.IsShown()); // frozen: the fallback waits
        EXPECT_NEAR(BackgroundAlpha(panel), bBig ? 0.9f : 0.82f, 1e-5f); // the fade is real time
        // Two seconds of real time have passed, but the opening is not over, so the request is
        // still refused.
        panel.Close();
        EXPECT_FALSE(panel.IsClosing());

        Time::SetTimeScale(1.0f);
        const double resumed = TestEngine.GetClock().GameTime;
        // The delay made no progress during the freeze, so its full half second is counted from
        // here, up to one frame before its end.
        TestEngine.RunUntilGameTime(resumed + 0.5 - Frame, Frame);
        EXPECT_TRUE(panel.IsShown());
        TestEngine.Step(Frame);
        EXPECT_FALSE(panel.IsShown());
        EXPECT_TRUE(panel.InnerCGroup->bBlocksRaycasts);
        panel.Close();
        RunReal(0.6);
        EXPECT_FALSE(panel.IsClosing());
    }
}

TEST_F(PopupPanelTest, ReopeningABigPopupResetsBackgroundAndContentBeforeThePunch)
{
    BigPopupPanel& panel = MakePopup<BigPopupPanel>("Big");
    panel.Show();
    RunReal(0.8);
    panel.Close();
    RunReal(0.6);
    ASSERT_FALSE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(BackgroundAlpha(panel), 0.0f);
    EXPECT_EQ(ContentTransform(panel).GetLocalScale(), glm::vec3(0.0f, 0.0f, 1.0f));
    RunReal(1.0); // stays so while closed

    panel.Show();
    EXPECT_TRUE(panel.GetSceneObject().IsActiveSelf());
    // Checked straight after Show, before any frame runs: a punch started from the zero size of
    // the last close would leave the content invisible.
    EXPECT_EQ(BackgroundAlpha(panel), 0.9f);
    EXPECT_EQ(ContentTransform(panel).GetLocalScale(), glm::vec3(1.0f));
    RunReal(0.8);
    EXPECT_FALSE(panel.IsShown());
}

TEST_F(PopupPanelTest, TheCloseButtonClosesOnlyOnceTheContentTakesInput)
{
    PopupPanel& panel = MakePopup<BigPopupPanel>("Big");
    bool bClicked = false;
    // The flag records that the tap reached the button, separately from the close that the panel
    // attaches to the same click.
    panel.CloseButton->Clicked.Subscribe(&bClicked, 0, [&] { bClicked = true; });
    panel.Show();
    TapCentre(); // during the opening: the tap passes through the content to the background
    EXPECT_FALSE(bClicked);
    RunReal(0.8);
    ASSERT_FALSE(panel.IsShown());
    TapCentre();
    EXPECT_TRUE(bClicked);
    EXPECT_TRUE(panel.IsClosing());
}

TEST_F(PopupPanelTest, WithoutACloseButtonNothingIsWiredAndTheButtonDoesNotClose)
{
    PopupParts parts;
    // The button is still built in the centre of the content and can be tapped; it is only not
    // assigned to the panel.
    parts.bCloseButton = false;
    PopupPanel& panel = MakePopup<PopupPanel>("Popup", parts);
    panel.Show();
    RunReal(0.5);
    TapCentre();
    EXPECT_FALSE(panel.IsClosing());
}

TEST_F(PopupPanelTest, DestroyingAPopupKillsItsTweensAndNoCallbackReachesIt)
{
    // Content and background outside the panel's object, so that they outlive it.
    PopupPanel& panel = MakePopup<PopupPanel>("Popup");
    SceneObject& holder = TestEngine.CreateObject("Holder");
    panel.ScalableRect->GetTransform().SetParent(&holder.GetTransform(), false);
    panel.Background->GetTransform().SetParent(&holder.GetTransform(), false);
    // The references are copied out of the panel first, because its fields cannot be read once it
    // has been destroyed.
    const Handle<RectTransform> content = panel.ScalableRect;
    const Handle<Image> background = panel.Background;
    panel.Show();
    TestEngine.Step(Frame);
    // Both tweens have to be running here, otherwise finding none after the destruction would
    // prove nothing.
    ASSERT_TRUE(Tweens::IsTweening(content->GetTransform()));
    ASSERT_TRUE(Tweens::IsTweening(*background));

    TestEngine.DestroyImmediate(panel.GetSceneObject());
    EXPECT_FALSE(Tweens::IsTweening(content->GetTransform()));
    EXPECT_FALSE(Tweens::IsTweening(*background));
    // One second is longer than the opening, so a callback left behind would have come due by now.
    RunReal(1.0);
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

TEST_F(PopupPanelTest, APopupWithoutBackgroundStillFinishesItsClose)
{
    PopupParts parts;
    parts.bBackground = false;
    BigPopupPanel& panel = MakePopup<BigPopupPanel>("Big", parts);
    LogCapture log;
    panel.Close(); // accepted in the hidden state, on an inactive object
    RunReal(0.6);
    EXPECT_FALSE(panel.IsClosing());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

    panel.Show();
    RunReal(0.8);
    // The earlier close may have logged as well; clearing ties the warning checked below to this
    // second close.
    log.Clear();
    panel.Close();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "PopupPanel: no Background; the close ends without a fade"));
    // Without a fade to wait for, the close still takes its full 0.6 s, so callers see the same
    // timing as with a background.
    RunReal(0.6 - Frame);
    EXPECT_TRUE(panel.IsClosing());
    TestEngine.Step(Frame);
    EXPECT_FALSE(panel.IsClosing());
    EXPECT_FALSE(panel.GetSceneObject().IsActiveSelf());
    panel.Show(); // not stuck: the next opening is accepted
    EXPECT_TRUE(panel.IsShown());
}

namespace
{
struct BigPanelTest : PopupFixture
{
    BigPanel& MakeBigPanel()
    {
        RectTransform& root = AddRect(Root->GetTransform(), "BigPanel");
        root.FillParent();
        // The panel is inactive before its component is added, so it is Show that first activates
        // it, as the test checks.
        root.GetSceneObject().SetActive(false);
        BigPanel* panel = root.GetSceneObject().AddComponent<BigPanel>();
        // The group sits on the panel's root, so its alpha fades the background and button
        // together without touching their own colours.
        panel->CGroup = root.GetSceneObject().AddComponent<CanvasGroup>();
        RectTransform& back = AddRect(root.GetTransform(), "Background");
        back.FillParent();
        panel->Background = back.GetSceneObject().AddComponent<Image>();
        RectTransform& buttonRect = AddRect(root.GetTransform(), "Close");
        buttonRect.SizeDelta = {200.0f, 200.0f};
        buttonRect.GetSceneObject().AddComponent<Image>();
        panel->CloseButton = buttonRect.GetSceneObject().AddComponent<Button>();
        return *panel;
    }
};
} // namespace

TEST_F(BigPanelTest, FadesInAndOutInGameTimeAndStaysActiveAfterItsClose)
{
    BigPanel& panel = MakeBigPanel();
    CanvasGroup& group = *panel.CGroup;
    panel.Show();
    EXPECT_TRUE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(group.Alpha, 0.0f);
    EXPECT_FALSE(group.bBlocksRaycasts);

    Time::SetTimeScale(0.0f);
    RunReal(1.0);
    EXPECT_EQ(group.Alpha, 0.0f); // game time stands still
    EXPECT_TRUE(panel.IsShown());
    Time::SetTimeScale(1.0f);
    // An absolute time works here because game time is still 0: no frame ran before the freeze,
    // and the freeze added nothing.
    TestEngine.RunUntilGameTime(0.4 - Frame, Frame);
    EXPECT_TRUE(panel.IsShown());
    TestEngine.Step(Frame);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(group.Alpha, 1.0f);
    EXPECT_TRUE(group.bBlocksRaycasts);
    EXPECT_EQ(panel.Background->Color.a, 1.0f); // the animations leave the background alone

    TapCentre(); // the close button
    EXPECT_TRUE(panel.IsClosing());
    EXPECT_FALSE(group.bBlocksRaycasts);
    // The close begins in the tap's second frame, and the clock is read right after it, so the 0.4
    // s are counted from the request.
    const double closeAt = TestEngine.GetClock().GameTime;
    TestEngine.RunUntilGameTime(closeAt + 0.4, Frame);
    EXPECT_FALSE(panel.IsClosing());
    EXPECT_FALSE(panel.IsPanelShown);
    EXPECT_EQ(group.Alpha, 0.0f);
    // Unlike the big and small popups, this panel stays active after closing, with zero alpha and
    // its raycasts blocked since the request.
    EXPECT_TRUE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(panel.IsDeleteOnClose());
}
