/*
 * Checks how a panel moves through showing, shown, closing and closed, and how UIManager keeps
 * shown panels in a stack. The test panel logs the start of each animation in a shared trace and
 * waits for the test to call FinishShow or FinishClose, so each state can be held for as long as
 * needed. Tests show panels through the manager or directly, then compare the trace, the Panels
 * list and the event counts.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/ui/Panel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISafeArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// Shared by the panels of a test, so it records the order across panels; the fixture empties it
// before each test.
std::vector<std::string> Trace;

// A panel whose animations finish when the test says so.
class TestPanel : public Panel
{
public:
    bool bDeleteOnClose = false;
    bool IsDeleteOnClose() const override { return bDeleteOnClose; }
    void FinishShow() { OnShowFinish(); }
    void FinishClose() { OnCloseFinish(); }

protected:
    // A start that the panel refuses does not get here, so a missing entry shows that the call was
    // ignored.
    void OnShowStart() override { Trace.push_back(GetSceneObject().GetObjectName() + ".show"); }
    void OnCloseStart() override
    {
        // Logged before the base class reacts, so the trace keeps the order in which panels began
        // to close.
        Trace.push_back(GetSceneObject().GetObjectName() + ".close");
        Panel::OnCloseStart();
    }
};

struct PanelStackTest : ::testing::Test
{
    // A new engine for each test, so panels from one test do not turn up in the next.
    Engine TestEngine;
    PanelStackTest() { Trace.clear(); }

    TestPanel& MakePanel(const std::string& name)
    {
        return *TestEngine.CreateObject(name).AddComponent<TestPanel>();
    }
    // Ends the show animation, which must already have been started; until then the panel would
    // ignore Close.
    static TestPanel& Shown(TestPanel& panel)
    {
        panel.FinishShow();
        return panel;
    }
};
} // namespace

TEST_F(PanelStackTest, PanelStatesRefuseShowAndCloseWhileAnimating)
{
    TestPanel& panel = MakePanel("P");
    panel.Show();
    // IsShown is true only while the show animation runs. The settled state is IsPanelShown, which
    // is set when the animation finishes.
    EXPECT_TRUE(panel.IsShown());
    panel.Close(); // ignored while showing
    EXPECT_FALSE(panel.IsClosing());
    panel.FinishShow();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_TRUE(panel.IsPanelShown);
    panel.Show(); // shown → showing again
    EXPECT_TRUE(panel.IsShown());
    panel.FinishShow();
    panel.Close();
    panel.Show(); // ignored while closing
    EXPECT_TRUE(panel.IsClosing());
    panel.FinishClose();
    EXPECT_FALSE(panel.IsPanelShown);
    EXPECT_FALSE(panel.IsClosing());
    EXPECT_FALSE(panel.IsCanCloseByBack());
    // Two shows and one close: the Close made while showing and the Show made while closing left
    // no entry.
    EXPECT_EQ(Trace, (std::vector<std::string>{"P.show", "P.show", "P.close"}));
}

TEST_F(PanelStackTest, CloseTopClosesOnlyTheTopAndTheStackShrinksWhenItFinishes)
{
    UIManager* manager = UIManager::I();
    TestPanel& bottom = MakePanel("Bottom");
    TestPanel& top = MakePanel("Top");
    int starts = 0, finishes = 0;
    manager->PanelStartCloseEvent.Subscribe(&starts, 0, [&](IPanel&) { ++starts; });
    manager->PanelFinishCloseEvent.Subscribe(&finishes, 0, [&](IPanel&) { ++finishes; });
    manager->ShowPanel(bottom);
    manager->ShowPanel(top);
    // Both animations are ended first, because a panel that is still showing refuses to close.
    Shown(bottom);
    Shown(top);

    manager->CloseTopPanel(true);
    EXPECT_TRUE(top.IsClosing());
    EXPECT_FALSE(bottom.IsClosing());
    // A closing panel keeps its place until its animation ends, so the stack still holds both.
    EXPECT_EQ(manager->Panels.size(), 2u);
    manager->CloseTopPanel(false); // reaches the same panel, which ignores it
    // The refused second close raises no start event.
    EXPECT_EQ(starts, 1);
    top.FinishClose();
    EXPECT_EQ(manager->Panels.size(), 1u);
    EXPECT_EQ(finishes, 1);

    // With the top one gone, the same call now reaches the bottom panel.
    manager->CloseTopPanel(true);
    bottom.FinishClose();
    EXPECT_TRUE(manager->Panels.empty());
    manager->CloseTopPanel(true); // empty: nothing, no event
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(finishes, 2);
}

TEST_F(PanelStackTest, ShowPanelOnAShowingPanelAppendsAgainAndRaises)
{
    UIManager* manager = UIManager::I();
    TestPanel& panel = MakePanel("P");
    int shows = 0;
    manager->PanelStartShowEvent.Subscribe(&shows, 0, [&](IPanel&) { ++shows; });
    manager->ShowPanel(panel);
    manager->ShowPanel(panel);
    // The manager does not look for duplicates: the panel is listed twice and the event is raised
    // twice, though the panel itself refused the second Show and logged only one.
    EXPECT_EQ(manager->Panels.size(), 2u);
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(Trace, (std::vector<std::string>{"P.show"}));
}

TEST_F(PanelStackTest, DeleteOnCloseDestroysOnlyPanelsShownThroughTheManager)
{
    UIManager* manager = UIManager::I();
    TestPanel& stacked = MakePanel("Stacked");
    TestPanel& direct = MakePanel("Direct");
    // Both panels ask to be deleted, so the way they were shown is the only difference between
    // them.
    stacked.bDeleteOnClose = direct.bDeleteOnClose = true;
    // Handles can be tested after the objects are gone, when the references would dangle.
    const Handle<SceneObject> stackedObject(stacked.GetSceneObject());
    const Handle<SceneObject> directObject(direct.GetSceneObject());
    // Starts as false, so the later check also proves that the event was raised.
    bool bAliveAtFinishEvent = false;
    manager->PanelFinishCloseEvent.Subscribe(&bAliveAtFinishEvent, 0, [&](IPanel&) {
        // Destroyed at the end of the frame: still there, already asked to go.
        bAliveAtFinishEvent = static_cast<bool>(stackedObject);
    });
    manager->ShowPanel(stacked);
    Shown(stacked).Close();
    stacked.FinishClose();
    // Shown without the manager, so nothing acts on the panel's wish to be deleted and it
    // survives.
    direct.Show();
    Shown(direct).Close();
    direct.FinishClose();
    // Destruction waits for the end of the frame, so one step has to pass before the handles are
    // checked.
    TestEngine.Step(0.02f);
    EXPECT_TRUE(bAliveAtFinishEvent);
    EXPECT_FALSE(stackedObject);
    EXPECT_TRUE(directObject);
}

TEST_F(PanelStackTest, SceneLoadClosesEveryStackedPanelBottomFirstAndEmptiesTheStack)
{
    TestEngine.GetScenes().Register("Game", [](Scene& scene) {
        for (const char* name : {"A", "B", "C"})
        {
            scene.CreateObject(name).AddComponent<TestPanel>();
        }
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.SetTag("MainCanvas");
        canvas.AddComponent<Canvas>();
    });
    TestEngine.GetScenes().Register("Next", [](Scene&) {});
    TestEngine.GetScenes().LoadScene("Game");
    UIManager* manager = UIManager::I();
    for (const char* name : {"A", "B", "C"})
    {
        TestPanel& panel = *TestEngine.FindObjectByName(name)->GetComponent<TestPanel>();
        manager->ShowPanel(panel);
        panel.FinishShow();
    }
    // Drops the three show entries, leaving only what the scene load causes.
    Trace.clear();
    // The handler is called by hand, with the panels' own scene still active, so they are still
    // there to log their closing.
    manager->OnSceneLoaded(TestEngine.GetScenes().GetActiveScene(), LoadSceneMode::Single);
    EXPECT_EQ(Trace, (std::vector<std::string>{"A.close", "B.close", "C.close"}));
    // The stack is emptied at once, although none of the close animations has finished.
    EXPECT_TRUE(manager->Panels.empty());
    ASSERT_NE(manager->MainCanvas(), nullptr);
    // This scene has neither a tagged popup container nor a safe area, so the main canvas takes
    // the role.
    EXPECT_EQ(manager->PopupsContainer.Get(), &manager->MainCanvas()->GetTransform());

    // A later finish finds nothing to remove and still reports.
    int finishes = 0;
    manager->PanelFinishCloseEvent.Subscribe(&finishes, 0, [&](IPanel&) { ++finishes; });
    TestEngine.FindObjectByName("A")->GetComponent<TestPanel>()->FinishClose();
    EXPECT_EQ(finishes, 1);

    // The manager is not kept: the next scene has none until it is reached again.
    TestEngine.GetScenes().LoadScene("Next");
    EXPECT_FALSE(UIManager::Exist());
}

TEST_F(PanelStackTest, MainCanvasAndPopupsFallBackInOrder)
{
    UIManager* manager = UIManager::I();
    EXPECT_EQ(manager->MainCanvas(), nullptr);
    manager->FindPopups();
    // With no candidate in the scene, the container stays unset and the search can be repeated
    // later.
    EXPECT_FALSE(manager->PopupsContainer);

    SceneObject& safe = TestEngine.CreateObject("Safe");
    safe.AddComponent<RectTransform>();
    safe.AddComponent<UISafeArea>();
    manager->FindPopups();
    EXPECT_EQ(manager->PopupsContainer.Get(), &safe.GetTransform());

    SceneObject& canvas = TestEngine.CreateObject("Canvas");
    canvas.SetTag("MainCanvas");
    canvas.AddComponent<Canvas>();
    EXPECT_NE(manager->MainCanvas(), nullptr); // searched again once missing
    manager->FindPopups();                    // already set and alive: unchanged
    EXPECT_EQ(manager->PopupsContainer.Get(), &safe.GetTransform());

    SceneObject& popups = TestEngine.CreateObject("Popups");
    popups.SetTag("PopupsContainer");
    // The container has to be reset first, since a live one is kept. Safe area, canvas and tagged
    // object now all exist, and the tagged one wins.
    manager->PopupsContainer.Reset();
    manager->FindPopups();
    EXPECT_EQ(manager->PopupsContainer.Get(), &popups.GetTransform());
}
