/*
 * Drives injected touches and direct raycasts through the UI and checks which element is hit,
 * which handlers are called and in what order, and which touches are left for the game. Touches
 * are given in canvas units, turned into screen points, injected into the input and handled by the
 * next engine step, so each injection needs a Step before its effect can be checked. Listeners on
 * the elements append to one shared list, which lets a test compare the calls across several
 * elements as a single sequence. Raycast tests skip the input and ask for the hit directly.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRaycast.h"

#include <string>
#include <vector>

using namespace tessel;
using tessel::testing::UiFixture;

namespace
{
// Writes every pointer callback it gets as "<object>:<callback>".
class PointerLog : public Component, public IPointerHandler
{
public:
    // Not owned. Write uses it without a null check, so it must be set before the first pointer
    // event, which Listen does.
    std::vector<std::string>* Out = nullptr;
    // The drag flag as it was at the last release. It is kept apart because the written text has
    // no room for it.
    bool bDraggingAtUp = false;
    void OnPointerDown(const PointerEventData&) override { Write("down"); }
    void OnPointerUp(const PointerEventData& data) override
    {
        bDraggingAtUp = data.bDragging;
        // A cancelled touch also arrives as an up, so only the flag tells the two apart.
        Write(data.bCancelled ? "up-cancelled" : "up");
    }
    void OnPointerExit(const PointerEventData&) override { Write("exit"); }
    void OnPointerClick(const PointerEventData&) override { Write("click"); }

private:
    void Write(const char* what) { Out->push_back(std::string(GetName()) + ":" + what); }
};

// Adds the call log and raycasts by name to the UI fixture.
struct PointerTest : UiFixture
{
    std::vector<std::string> Calls;

    // Makes the element a handler, which also makes it the target for presses on children without
    // one. Handlers on one object are called in the order they were added, so when to call this
    // can matter.
    PointerLog& Listen(Component& element)
    {
        PointerLog* log = element.GetSceneObject().AddComponent<PointerLog>();
        log->Out = &Calls;
        return *log;
    }
    // Gives "none" when nothing is hit, so that a miss can stand in a table beside the names.
    std::string HitName(glm::vec2 canvasPoint)
    {
        const Graphic* hit = UiRaycast(Root->CanvasToScreen(canvasPoint));
        return hit ? std::string(hit->GetName()) : "none";
    }
};
} // namespace

TEST_F(PointerTest, TheTopMostElementIsHitChildrenOverParentsLaterSiblingsOverEarlierOnes)
{
    Image& panel = AddImage(*Root, "Panel", {0, 0}, {500, 500});
    AddImage(panel, "Back", {100, 100}, {200, 200});
    Image& front = AddImage(panel, "Front", {150, 150}, {200, 200});
    AddImage(front, "Badge", {0, 0}, {20, 20}); // at (150, 150) on the canvas
    AddImage(*Root, "Later", {400, 400}, {200, 200});

    struct Case
    {
        glm::vec2 Point;
        const char* Want;
    };
    // Panel covers 0 to 500 and Later 400 to 600 on both axes, so (450, 450) lies in both and goes
    // to Later, the later sibling. Badge covers 150 to 170, so (155, 155) is also inside its
    // parent Front, and the child wins.
    const Case cases[] = {
        {{50, 50}, "Panel"}, {{120, 120}, "Back"},  {{200, 200}, "Front"}, {{155, 155}, "Badge"},
        {{450, 450}, "Later"}, {{550, 550}, "Later"}, {{700, 700}, "none"},
        {{0, 0}, "Panel"}, {{500, 10}, "none"}, // min edge inside, max edge outside
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HitName(c.Point), c.Want) << c.Point.x << ", " << c.Point.y;
    }
    std::vector<Graphic*> all;
    UiRaycastAll(Root->CanvasToScreen({160, 160}), all);
    // Back, Front, Badge and Panel all contain (160, 160), and the list runs from top to bottom.
    // Later starts at 400 and is not in it.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->GetName(), "Badge");
    EXPECT_EQ(all[1]->GetName(), "Front");
    EXPECT_EQ(all[2]->GetName(), "Back");
    EXPECT_EQ(all[3]->GetName(), "Panel");

    // A canvas with a higher sort order is on top of one made later with a lower one.
    Canvas* overlay = TestEngine.CreateObject("Overlay").AddComponent<Canvas>();
    overlay->SortOrder = 1;
    AddImage(*overlay, "Dialog", {100, 100}, {50, 50});
    Canvas* under = TestEngine.CreateObject("Under").AddComponent<Canvas>();
    // Made last, so creation order alone would put it on top of everything. Its Floor fills the
    // screen and must be hit only where nothing else is.
    under->SortOrder = -1;
    AddImage(*under, "Floor", {0, 0}, {1080, 1920});
    EXPECT_EQ(HitName({120, 120}), "Dialog");
    EXPECT_EQ(HitName({700, 700}), "Floor");
}

TEST_F(PointerTest, ElementsThatDoNotTakeInputAreSkipped)
{
    // Lies under the element being tested, so a skipped one shows up as a hit on "Bottom" and not
    // just as a miss.
    Image& bottom = AddImage(*Root, "Bottom", {0, 0}, {300, 300});
    struct Case
    {
        const char* Name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*Change)(Image& top);
        bool bTopHit;
    };
    const Case cases[] = {
        {"as made", [](Image&) {}, true},
        {"not a raycast target", [](Image& top) { top.bRaycastTarget = false; }, false},
        {"disabled", [](Image& top) { top.SetEnabled(false); }, false},
        {"inactive object", [](Image& top) { top.GetSceneObject().SetActive(false); }, false},
        {"inactive parent",
         [](Image& top) { top.GetTransform().GetParent()->GetSceneObject().SetActive(false); }, false},
        {"group lets input through",
         [](Image& top) { top.GetSceneObject().AddComponent<CanvasGroup>()->bBlocksRaycasts = false; }, false},
        {"group on the parent lets input through",
         [](Image& top)
         {
             // The parent is the case's own Holder, so the change goes away with it.
             SceneObject& parent = top.GetTransform().GetParent()->GetSceneObject();
             parent.AddComponent<CanvasGroup>()->bBlocksRaycasts = false;
         },
         false},
        {"disabled group counts for nothing",
         [](Image& top) {
             CanvasGroup* group = top.GetSceneObject().AddComponent<CanvasGroup>();
             group->bBlocksRaycasts = false;
             // With the group disabled its flag no longer counts, and the element is hit again.
             group->SetEnabled(false);
         },
         true},
        {"group not interactable still blocks",
         [](Image& top) { top.GetSceneObject().AddComponent<CanvasGroup>()->bInteractable = false; }, true},
        {"fully transparent still blocks", [](Image& top) { top.Color.a = 0.0f; }, true},
        {"label is no target by default",
         [](Image& top) {
             // The image on the same object would be hit first, so it is turned off and the
             // label's default alone decides.
             top.bRaycastTarget = false;
             top.GetSceneObject().AddComponent<TextLabel>()->Text = "Hi";
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case gets a new holder, made after Bottom and therefore above it.
        RectTransform& holder = AddRect(*Root, "Holder", {0, 0}, {300, 300});
        Image& top = AddImage(holder, "Top", {0, 0}, {300, 300});
        c.Change(top);
        EXPECT_EQ(HitName({10, 10}), c.bTopHit ? "Top" : "Bottom");
        // Removed at once: a holder left behind would cover Bottom and catch the hits of the next
        // case.
        TestEngine.DestroyImmediate(holder.GetSceneObject());
    }
    EXPECT_EQ(UiRaycast(Root->CanvasToScreen({10, 10})), &bottom);
}

TEST_F(PointerTest, ClickOnlyWhenPressedAndReleasedOverTheSameElement)
{
    Image& a = AddImage(*Root, "A", {0, 0}, {100, 100});
    Image& b = AddImage(*Root, "B", {200, 0}, {100, 100});
    Listen(a);
    Listen(b);

    Tap({50, 50});
    EXPECT_EQ(Calls, (std::vector<std::string>{"A:down", "A:up", "A:click"}));

    // Released over another element: up goes to the pressed one, no click anywhere.
    Calls.clear();
    // A gets its exit when the touch leaves, then the up, as the press stays with the element it
    // began on. B listens too but is not called.
    Touch(TouchPhase::Began, {50, 50});
    Touch(TouchPhase::Moved, {250, 50});
    Touch(TouchPhase::Ended, {250, 50});
    EXPECT_EQ(Calls, (std::vector<std::string>{"A:down", "A:exit", "A:up"}));

    // Off and back on again: one exit per leave, and the release over it clicks.
    Calls.clear();
    // The step from 150 to 160 is outside A both times and adds no exit. Coming back to 50 and
    // leaving again gives the second one. The release is at 50, inside A, so the click follows.
    Touch(TouchPhase::Began, {50, 50});
    Touch(TouchPhase::Moved, {150, 50});
    Touch(TouchPhase::Moved, {160, 50});
    Touch(TouchPhase::Moved, {50, 50});
    Touch(TouchPhase::Moved, {150, 50});
    Touch(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(Calls, (std::vector<std::string>{"A:down", "A:exit", "A:exit", "A:up", "A:click"}));

    // Cancelled: up, flagged, and no click.
    Calls.clear();
    // The touch is still over A, so it is the cancelling and not the position that prevents the
    // click.
    Touch(TouchPhase::Began, {50, 50});
    Touch(TouchPhase::Cancelled, {50, 50});
    EXPECT_EQ(Calls, (std::vector<std::string>{"A:down", "A:up-cancelled"}));
}

TEST_F(PointerTest, AnElementWithoutHandlersPassesThePressToItsNearestHandlingAncestor)
{
    Image& button = AddImage(*Root, "Button", {0, 0}, {200, 100});
    // Covers (10, 10) to (60, 60), so the tap at (20, 20) hits the icon and not the button itself.
    AddImage(button, "Icon", {10, 10}, {50, 50});
    Listen(button);
    Tap({20, 20});
    EXPECT_EQ(Calls, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(PointerTest, DragFlagIsSetOnceTheTouchHasGoneTheThreshold)
{
    Pointer.DragThreshold = 10.0f;
    // Fills the screen, so the touch can't leave it and only the distance matters.
    PointerLog& log = Listen(AddImage(*Root, "A", {0, 0}, {1080, 1920}));
    // The threshold itself counts as a drag: 9 stays below it, 10 reaches it.
    for (const auto& [move, bWant] : {std::pair{9.0f, false}, std::pair{10.0f, true}})
    {
        // Injected directly in screen points, without the canvas conversion in Touch.
        TestInput.InjectTouch(0, TouchPhase::Began, {100, 100});
        Step();
        TestInput.InjectTouch(0, TouchPhase::Moved, {100 + move, 100});
        Step();
        TestInput.InjectTouch(0, TouchPhase::Ended, {100, 100}); // back at the start: still a drag
        Step();
        EXPECT_EQ(log.bDraggingAtUp, bWant) << move;
    }
}

TEST_F(PointerTest, ButtonsClickOnlyWhileInteractable)
{
    Image& image = AddImage(*Root, "Play", {0, 0}, {200, 100});
    Button* button = image.GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    button->Clicked.Subscribe(&clicks, 1, [&clicks] { ++clicks; });
    PointerLog& log = Listen(image);

    Tap({10, 10});
    EXPECT_EQ(clicks, 1);

    button->bInteractable = false;
    Tap({10, 10});
    EXPECT_EQ(clicks, 1);
    // The press still reaches the object's other handlers.
    EXPECT_EQ(Calls.size(), 6u);
    EXPECT_EQ(Calls.back(), "Play:click");

    button->bInteractable = true;
    // Sits on the canvas object, far above the button. The button needs its own flag and that of
    // the groups above it to be on.
    CanvasGroup* group = Root->GetSceneObject().AddComponent<CanvasGroup>();
    group->bInteractable = false;
    Tap({10, 10});
    EXPECT_EQ(clicks, 1);
    group->bInteractable = true;
    Tap({10, 10});
    EXPECT_EQ(clicks, 2);

    // Disabled mid-press: the release reaches no handler of the object.
    Calls.clear();
    Touch(TouchPhase::Began, {10, 10});
    // Both handlers go off between press and release, so neither the up nor the click has anyone
    // left to go to.
    log.SetEnabled(false);
    button->SetEnabled(false);
    Touch(TouchPhase::Ended, {10, 10});
    EXPECT_EQ(Calls, (std::vector<std::string>{"Play:down"}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, APressTheUiTakesNeverReachesTheGame)
{
    Image& button = AddImage(*Root, "Button", {0, 0}, {100, 100});
    Listen(button);
    // Counts just the touches that the UI has not claimed, while TouchCount includes those too.
    const auto gameTouches = [this] { return TestInput.GameTouchCount(); };

    // Begins on the button: claimed for its whole life, also after leaving the button.
    Touch(TouchPhase::Began, {50, 50});
    EXPECT_EQ(TestInput.TouchCount(), 1);
    EXPECT_TRUE(TestInput.GetTouch(0).bClaimedByUi);
    EXPECT_EQ(gameTouches(), 0);
    Touch(TouchPhase::Moved, {600, 600});
    EXPECT_EQ(gameTouches(), 0);
    Touch(TouchPhase::Ended, {600, 600});
    EXPECT_EQ(gameTouches(), 0);
    // The press is forgotten once its touch has ended.
    EXPECT_EQ(Pointer.FindPress(0), nullptr);

    // Begins beside it: the game's, even while it slides over the button; no UI calls.
    Calls.clear();
    Touch(TouchPhase::Began, {600, 600});
    ASSERT_EQ(gameTouches(), 1);
    EXPECT_EQ(TestInput.GetGameTouch(0).Phase, TouchPhase::Began);
    Touch(TouchPhase::Moved, {50, 50});
    ASSERT_EQ(gameTouches(), 1);
    Touch(TouchPhase::Ended, {50, 50});
    // A touch is still listed in the frame it ends, so the game can see the Ended phase.
    ASSERT_EQ(gameTouches(), 1);
    EXPECT_EQ(TestInput.GetGameTouch(0).Phase, TouchPhase::Ended);
    EXPECT_TRUE(Calls.empty());

    // Two fingers: the one on the button is the UI's, the other the game's.
    TestInput.InjectTouch(1, TouchPhase::Began, Root->CanvasToScreen({50, 50}));
    TestInput.InjectTouch(2, TouchPhase::Began, Root->CanvasToScreen({700, 700}));
    // One step for both fingers, so their owners are decided within the same frame.
    Step();
    ASSERT_EQ(gameTouches(), 1);
    // Game touches are indexed among themselves: index 0 is finger 2 here, because finger 1 is
    // left out.
    EXPECT_EQ(TestInput.GetGameTouch(0).Id, 2);
    EXPECT_NE(Pointer.FindPress(1), nullptr);
}

TEST_F(PointerTest, AGroupThatLetsInputThroughHandsThePressToTheGame)
{
    Image& backdrop = AddImage(*Root, "Backdrop", {0, 0}, {1080, 1920});
    Touch(TouchPhase::Began, {500, 500});
    EXPECT_EQ(TestInput.GameTouchCount(), 0); // a backdrop with no handler still takes it
    Touch(TouchPhase::Ended, {500, 500});

    // The first touch has ended by now. Ownership is settled when a touch begins, so the change is
    // tried with a new press.
    backdrop.GetSceneObject().AddComponent<CanvasGroup>()->bBlocksRaycasts = false;
    Touch(TouchPhase::Began, {500, 500});
    EXPECT_EQ(TestInput.GameTouchCount(), 1);
}

TEST_F(PointerTest, EffectiveAlphaMultipliesTheGroupsAbove)
{
    Image& panel = AddImage(*Root, "Panel", {0, 0}, {100, 100});
    Image& icon = AddImage(panel, "Icon", {0, 0}, {10, 10});
    icon.Color = {1, 0, 0, 0.5f};
    EXPECT_FLOAT_EQ(icon.GetEffectiveAlpha(), 0.5f);

    panel.GetSceneObject().AddComponent<CanvasGroup>()->Alpha = 0.5f;
    CanvasGroup* own = icon.GetSceneObject().AddComponent<CanvasGroup>();
    own->Alpha = 0.8f;
    Root->GetSceneObject().AddComponent<CanvasGroup>()->Alpha = 2.0f; // clamped to 1
    // The colour's 0.5, the panel's 0.5 and the icon's own 0.8 give 0.2. Without the clamp the
    // canvas group would double that to 0.4.
    EXPECT_FLOAT_EQ(icon.GetEffectiveAlpha(), 0.5f * 0.5f * 0.8f);
    // The icon's group does not reach up to its parent.
    EXPECT_FLOAT_EQ(panel.GetEffectiveAlpha(), 0.5f);
    own->SetEnabled(false);
    // A disabled group drops out of the product: 0.5 × 0.5.
    EXPECT_FLOAT_EQ(icon.GetEffectiveAlpha(), 0.25f);
}

TEST_F(PointerTest, AHandlerMayDestroyThePressedObject)
{
    // Destroys its own object while the press is still being handed out to that object's handlers.
    struct Destroyer : Component, IPointerHandler
    {
        void OnPointerDown(const PointerEventData&) override { Engine::Current().DestroyImmediate(GetSceneObject()); }
    };
    Image& a = AddImage(*Root, "A", {0, 0}, {100, 100});
    // Added before the log so that it is called first. After the press, a refers to a destroyed
    // image and must not be used.
    a.GetSceneObject().AddComponent<Destroyer>();
    Listen(a); // after the destroyer: never called
    Touch(TouchPhase::Began, {50, 50});
    Touch(TouchPhase::Ended, {50, 50});
    EXPECT_TRUE(Calls.empty());
    // The touch stays the UI's although the element that took it is gone.
    EXPECT_EQ(TestInput.GameTouchCount(), 0);
}
