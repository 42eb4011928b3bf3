// The loading overlay: its fades and waits in game time, the action between them, the
// default time and a scene's own, and its place over its siblings.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/ui/UILoaderBetween.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::game;

namespace
{
// Drives the loading overlay on a private engine in steps of 0.01 s and checks its fades, waits
// and callbacks against game time. The constructor builds a canvas whose overlay starts inactive
// and below a later sibling, with one image on an active object and one on an inactive object. The
// tests call Show, Hide or ShowHideOverlay, advance the clock and look at alpha, activity and
// sibling order. TestEngine has to stay declared ahead of Parent, whose initialiser uses it.
struct UILoaderBetweenTest : ::testing::Test
{
    static constexpr float Frame = 0.01f;

    Engine TestEngine;
    SceneObject& Parent = TestEngine.CreateObject("Canvas");
    SceneObject* Overlay = nullptr;
    UILoaderBetween* Loader = nullptr;
    Image* First = nullptr;
    Image* Second = nullptr; // on an inactive object

    UILoaderBetweenTest()
    {
        Overlay = &Child(Parent, "Overlay");
        Overlay->SetActive(false);
        First = Child(*Overlay, "First").AddComponent<Image>();
        Second = Child(*Overlay, "Second").AddComponent<Image>();
        Second->GetSceneObject().SetActive(false);
        Second->Color.a = 0.3f;
        Loader = Overlay->AddComponent<UILoaderBetween>();
        Loader->LoaderBcgrImages = {First, Second};
        Child(Parent, "Later"); // added after the overlay: above it until it fades in
    }
    // The time scale is static and outlives the fixture, so it goes back to 1 here, even after a
    // test that froze the game.
    ~UILoaderBetweenTest() override { Time::SetTimeScale(1.0f); }
    SceneObject& Child(SceneObject& parent, const char* name)
    {
        SceneObject& object = TestEngine.CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return object;
    }
    // Aims a millionth of a second short of the target, so rounding in the summed 0.01 s steps
    // does not cost an extra frame. The time scale must be above zero: a frozen game clock would
    // not reach the target.
    void RunGame(double seconds)
    {
        TestEngine.RunUntilGameTime(TestEngine.GetClock().GameTime + seconds - 1e-6, Frame);
    }
    // The last child counts as the top one. Overlay starts below "Later", so this turns true once
    // the loader has moved it.
    bool IsOnTop() const
    {
        const Transform& parent = Parent.GetTransform();
        return parent.GetChild(parent.GetChildCount() - 1) == &Overlay->GetTransform();
    }
};
} // namespace

TEST_F(UILoaderBetweenTest, ShowHideOverlayRunsTheActionHalfASecondInAndLeavesTheOverlayInactiveAtOneSecond)
{
    int ran = 0;
    double ranAt = -1.0;
    float alphaBetween = -1.0f;
    Loader->ShowHideOverlay([&] {
        ++ran;
        ranAt = TestEngine.GetClock().GameTime;
        alphaBetween = First->Color.a;
    });
    EXPECT_TRUE(Overlay->IsActiveSelf());
    EXPECT_TRUE(IsOnTop());
    EXPECT_EQ(Loader->timeToShowHide, 0.5f);
    EXPECT_EQ(First->Color.a, 0.0f);
    EXPECT_EQ(Second->Color.a, 0.3f) << "an inactive image is left alone by the fade-in";
    RunGame(0.25);
    EXPECT_GT(First->Color.a, 0.0f);
    EXPECT_LT(First->Color.a, 1.0f);
    EXPECT_EQ(ran, 0);
    RunGame(0.26);
    EXPECT_EQ(ran, 1);
    EXPECT_NEAR(ranAt, 0.5, Frame + 1e-6);
    EXPECT_EQ(alphaBetween, 1.0f) << "the screen is covered";
    EXPECT_TRUE(Overlay->IsActiveSelf());
    // Game time is about 0.51 here. This run ends near 0.99, still inside the fade-out, and the
    // next near 1.02, just past its end.
    RunGame(0.48);
    EXPECT_TRUE(Overlay->IsActiveSelf());
    RunGame(0.03);
    EXPECT_FALSE(Overlay->IsActiveSelf());
    EXPECT_EQ(First->Color.a, 0.0f);
    EXPECT_EQ(Second->Color.a, 0.0f) << "the fade-out takes every image";
    EXPECT_EQ(ran, 1);
}

TEST_F(UILoaderBetweenTest, ASceneTimeIsKeptForBothFadesAndTheCallbacksComeAtTheirEnds)
{
    Loader->timeToShowHide = 0.25f;
    int shown = 0;
    int hidden = 0;
    Loader->Show([&] { ++shown; });
    RunGame(0.24);
    EXPECT_EQ(shown, 0);
    RunGame(0.02);
    EXPECT_EQ(shown, 1);
    Loader->Hide([&] {
        ++hidden;
        EXPECT_FALSE(Overlay->IsActiveSelf()) << "deactivated before the callback";
    });
    RunGame(0.26);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Loader->timeToShowHide, 0.25f);
}

TEST_F(UILoaderBetweenTest, HideJumpsTransparentImagesToOpaqueBeforeFadingThem)
{
    First->Color.a = 0.0f;
    Loader->Hide();
    EXPECT_TRUE(Overlay->IsActiveSelf());
    EXPECT_EQ(First->Color.a, 1.0f);
    EXPECT_EQ(Second->Color.a, 1.0f);
    RunGame(0.25);
    EXPECT_GT(First->Color.a, 0.0f);
    EXPECT_LT(First->Color.a, 1.0f);
}

TEST_F(UILoaderBetweenTest, WhileTheGameIsFrozenNeitherTheFadesNorTheWaitsAdvance)
{
    int ran = 0;
    Time::SetTimeScale(0.0f);
    Loader->ShowHideOverlay([&] { ++ran; });
    // Waits in real time, because game time stands still at scale 0. Three seconds would be ample
    // for the one-second sequence.
    TestEngine.RunUntilRealTime(TestEngine.GetClock().RealTime + 3.0, Frame);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(First->Color.a, 0.0f);
    EXPECT_TRUE(Overlay->IsActiveSelf());
    Time::SetTimeScale(1.0f);
    // The freeze used up none of the sequence, so it takes its full second from here.
    RunGame(1.01);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(Overlay->IsActiveSelf());
}
