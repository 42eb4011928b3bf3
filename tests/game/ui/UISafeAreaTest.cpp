/*
 * Checks how a UI rectangle's anchors follow the screen's safe area. The component applies the
 * area when its object becomes active and looks again on later frames, writing anchors only after
 * a change. Screen and UISafeArea::Sim are static state shared between tests, so the fixture sets
 * the screen up and restores both at the end.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "game/ui/UISafeArea.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::game;

namespace
{
struct UISafeAreaTest : ::testing::Test
{
    Engine TestEngine;
    UISafeAreaTest()
    {
        Screen::SetSize(1080, 2340);
        // The area starts at the bottom edge and leaves 2340 - 2260 = 80 pixels free at the top.
        Screen::SetSafeArea(PixelRect{0, 0, 1080, 2260});
    }
    ~UISafeAreaTest() override
    {
        Screen::ResetToDefault();
        UISafeArea::Sim = UISafeArea::SimDevice::None;
    }
    // Activation comes last, so ConformY is already set when the anchors are first computed and
    // tests can check them without running a frame.
    UISafeArea& Make(bool bConformY = true)
    {
        SceneObject& object = TestEngine.CreateObject("SafeArea");
        object.AddComponent<RectTransform>();
        object.SetActive(false); // fields first, as a scene sets them
        UISafeArea* area = object.AddComponent<UISafeArea>();
        area->ConformY = bConformY;
        object.SetActive(true);
        return *area;
    }
};
} // namespace

TEST_F(UISafeAreaTest, AnchorsCoverTheSafeAreaAndTopCutoutIsReported)
{
    UISafeArea& area = Make();
    RectTransform& rect = *area.Panel;
    EXPECT_FLOAT_EQ(rect.AnchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.AnchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(rect.AnchorMax.x, 1.0f);
    // 2260 / 2340 is about 0.965812.
    EXPECT_NEAR(rect.AnchorMax.y, 0.965812f, 1e-6f);
    EXPECT_FLOAT_EQ(area.TopCutoutArea(), 80.0f);

    // Unchanged from one frame to the next: nothing is set.
    rect.AnchorMax = {0.5f, 0.5f};
    TestEngine.Step(0.02f);
    EXPECT_EQ(rect.AnchorMax, glm::vec2(0.5f, 0.5f));
}

// ConformY limits the anchors alone; the cutout is still measured and reported.
TEST_F(UISafeAreaTest, WithoutConformYTheAnchorsSpanTheFullHeight)
{
    UISafeArea& area = Make(false);
    EXPECT_FLOAT_EQ(area.Panel->AnchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(area.Panel->AnchorMax.y, 1.0f);
    EXPECT_FLOAT_EQ(area.TopCutoutArea(), 80.0f);
}

TEST_F(UISafeAreaTest, SimulatedPhoneSwitchesToLandscapeAtTheNextFrame)
{
#ifdef NDEBUG
    GTEST_SKIP() << "simulated safe areas exist in development builds only";
#endif
    Screen::ClearSafeArea();
    // Has to be set before Make, which already applies the area.
    UISafeArea::Sim = UISafeArea::SimDevice::iPhoneX;
    UISafeArea& area = Make();
    EXPECT_NEAR(area.Panel->AnchorMin.y, 0.04187192f, 1e-6f);
    EXPECT_NEAR(area.Panel->AnchorMax.y, 0.04187192f + 0.9039409f, 1e-6f);
    Screen::SetSize(2340, 1080);
    TestEngine.Step(0.02f);
    EXPECT_NEAR(area.Panel->AnchorMin.x, 0.054187194f, 1e-6f);
    EXPECT_NEAR(area.Panel->AnchorMax.y, 0.056f + 0.944f, 1e-6f);
}

TEST_F(UISafeAreaTest, WithoutARectTransformTheObjectRemovesItself)
{
    LogCapture logs;
    SceneObject& object = TestEngine.CreateObject("Bare");
    // The object is gone after the next frame, so it is watched through a handle and not through
    // the reference.
    const Handle<SceneObject> handle(object);
    object.AddComponent<UISafeArea>();
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1);
    EXPECT_NE(logs.Records().front().Message.find("Bare"), std::string::npos);
    TestEngine.Step(0.02f);
    EXPECT_FALSE(handle);
}
