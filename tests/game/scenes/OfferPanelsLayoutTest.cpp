// The reward, revive and perk-for-video panels as the game scene builds them, on screens of
// several shapes: everything on their cards lies in the safe area, every text is legible
// (from the half-size screen up),
// every button answers a press with its animation and click, and takes the press at its
// centre once the panel is open.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRaycast.h"
#include "game/core/GameMode.h"
#include "game/scenes/GameUiBuilder.h"
#include "game/screens/GameUI.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/UISafeArea.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "tests/game/scenes/UiLayoutChecks.h"

#include <gtest/gtest.h>

#include <functional>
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
// Builds the game's interface anew for several screen shapes in a small hand-made scene: a canvas,
// a safe-area rectangle and whatever BuildGameUi puts under it. The offers are then opened one
// after another, and their rectangles, font sizes and buttons are checked in screen pixels once
// the engine has run for a while. The screen size is shared state outside the engine, so it is set
// before the scene is built and put back at the end of a pass.
constexpr float Frame = 0.02f;

// Adds the buttons under root to out, parents before children, root included. The walk does not
// stop at a button, so one nested inside another counts too.
void Buttons(const Transform& root, std::vector<Button*>& out)
{
    if (Button* button = root.GetSceneObject().GetComponent<Button>())
    {
        out.push_back(button);
    }
    for (Transform* child : root.GetChildren())
    {
        Buttons(*child, out);
    }
}

} // namespace

TEST(OfferPanelsLayout, EveryOfferPanelFitsTheSafeAreaStaysLegibleAndItsButtonsAnswer)
{
    // The cut-out case keeps 2130 of 2340 pixels of height starting at 90, which leaves 90 at one
    // end and 120 at the other. Empty braces mean no safe area of its own.
    const ScreenCase screens[] = {
        {"reference", 1080, 1920, {}},
        {"half size", 540, 960, {}},
        {"narrow", 444, 960, {}},
        {"tall with cut-outs", 1080, 2340, {0.0f, 90.0f, 1080.0f, 2130.0f}},
        {"landscape window", 1000, 600, {}},
    };
    for (const ScreenCase& screen : screens)
    {
        SCOPED_TRACE(screen.Name);
        ScopedInMemoryPrefs prefs;
        sdk::ScopedRecordingHaptics haptics;
        LogCapture log; // no session: the video buttons are not pressed here
        Engine engine;
        Input input(engine);
        PointerEventSystem pointer(input);
        Screen::SetSize(screen.Width, screen.Height);
        // Cleared first, so a case without cut-outs cannot inherit an earlier safe area.
        Screen::ClearSafeArea();
        if (screen.Safe.Width > 0.0f)
        {
            Screen::SetSafeArea(screen.Safe);
        }
        // Filled in by the scene builder below, which captures them by reference, so they hold
        // nothing useful until LoadScene has run.
        GameUiParts parts;
        Canvas* canvas = nullptr;
        RectTransform* safeArea = nullptr;
        engine.GetScenes().Register("Game", [&](Scene& scene) {
            SceneObject& canvasObject = scene.CreateObject("MainCanvas");
            canvasObject.SetTag("MainCanvas");
            canvas = canvasObject.AddComponent<Canvas>();
            SceneObject& safe = scene.CreateObject("SafeArea");
            safe.GetTransform().SetParent(&canvasObject.GetTransform(), false);
            // This rectangle is the parent of the whole interface and also the limit the card
            // contents are measured against.
            safeArea = safe.AddComponent<RectTransform>();
            safeArea->FillParent();
            safe.AddComponent<UISafeArea>();
            parts = BuildGameUi(scene, safe.GetTransform());
        });
        ASSERT_TRUE(engine.GetScenes().LoadScene("Game"));
        // The scene is assembled by hand, so the link from the game mode to its interface is made
        // here, before the first step runs.
        GameMode::I()->GameUI = parts.Ui;
        engine.Step(Frame);
        GameUI& ui = *parts.Ui;
        struct Offer
        {
            PopupPanel* Panel;
            std::function<void()> Open;
            std::size_t ButtonCount;
        };
        // The ASSERT inside the first opener only leaves that lambda; it does not stop the loop.
        const Offer offers[] = {
            {ui.WowPanel.Get(), [&] { ASSERT_TRUE(ui.ShowWowPanel(11, 10)); }, 2},
            {ui.RevivePanel.Get(), [&] { ui.RevivePanel->Show(); }, 2},
            {ui.BuyPerksPanel.Get(), [&] { ui.ShowBuyPanel(true); }, 2},
        };
        for (const Offer& offer : offers)
        {
            ASSERT_NE(offer.Panel, nullptr);
            SCOPED_TRACE(std::string(offer.Panel->GetSceneObject().GetName()));
            EXPECT_FALSE(offer.Panel->GetSceneObject().IsActiveSelf()) << "built closed";
            EXPECT_FALSE(offer.Panel->DeleteOnClose);
            offer.Open();
            // Positions and hits are read only after 2.7 seconds of running, so that they do not
            // depend on a moment early in the opening.
            engine.RunUntilRealTime(engine.GetClock().RealTime + 2.7, Frame);
            ASSERT_FALSE(offer.Panel->IsShown()) << "opened";
            const UiRect safe = safeArea->GetScreenRect();
            const float pixelsPerUnit = canvas->GetScaleFactor();
            std::vector<Graphic*> content;
            // Collected from the card only. The background is left out because it has to reach
            // beyond the safe area, which is checked separately below.
            Graphics(offer.Panel->ScalableRect->GetTransform(), content);
            ASSERT_GE(content.size(), 6u);
            for (const Graphic* graphic : content)
            {
                SCOPED_TRACE(std::string(graphic->GetName()));
                EXPECT_TRUE(Inside(graphic->GetRectTransform()->GetScreenRect(), safe));
                // Legible from the half-size screen up (smaller windows scale the whole UI down).
                const auto* label = dynamic_cast<const TextLabel*>(graphic);
                if (label && pixelsPerUnit >= 0.5f)
                {
                    // Font sizes are in canvas units, so the scale turns them into pixels: at a
                    // scale of 0.5 a size of 40 gives exactly 20 and passes, while 39 gives 19.5
                    // and fails.
                    EXPECT_GE(label->FontSize * pixelsPerUnit, 20.0f);
                }
            }
            // The order is turned round here: the whole screen must lie inside the background,
            // cut-outs included.
            EXPECT_TRUE(Inside(UiRect{{0.0f, 0.0f}, {float(screen.Width), float(screen.Height)}},
                               offer.Panel->Background->GetRectTransform()->GetScreenRect()));
            std::vector<Button*> buttons;
            Buttons(offer.Panel->ScalableRect->GetTransform(), buttons);
            EXPECT_EQ(buttons.size(), offer.ButtonCount);
            for (const Button* button : buttons)
            {
                SCOPED_TRACE(std::string(button->GetName()));
                EXPECT_NE(button->GetComponent<ButtonAnimation>(), nullptr);
                EXPECT_NE(button->GetComponent<ButtonClickSound>(), nullptr);
                // Having the components is not enough; another graphic lying over the button would
                // take the press instead.
                EXPECT_TRUE(IsHitAtItsCentre(*button));
                EXPECT_TRUE(button->IsInteractable());
            }
            EXPECT_FALSE(IsHitAtItsCentre(*parts.SettingsButton)) << "the header lies under the dimmer";
            // Switched off directly, so this panel cannot cover the next one and take its hits.
            offer.Panel->GetSceneObject().SetActive(false);
        }
        Screen::ResetToDefault();
    }
}
