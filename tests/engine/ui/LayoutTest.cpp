/*
 * Checks where UI rects land on the canvas and on the screen. The fixture supplies a headless
 * engine, a root canvas on a 1080 × 1920 screen and one parent rect; the layout tests hang
 * children under these, set anchors, pivot, offsets or scale, and compare the computed corners
 * with worked numbers. Other tests change the screen size and check the scale factor, canvas size
 * and play area that follow. The screen is set through static calls, so the fixture sets its size
 * before each of its tests, and two tests reset it when they finish.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"

using namespace tessel;
using tessel::testing::UiFixture;

namespace
{
struct LayoutTest : UiFixture
{
    RectTransform* Parent = nullptr;
    LayoutTest()
    {
        // A 400 × 200 parent whose bottom-left corner sits at (100, 50) of the canvas.
        Parent = &AddRect(*Root, "Parent", {100, 50}, {400, 200});
    }
    // Unlike AddRect, this leaves the new RectTransform at its defaults, and the scale test relies
    // on those being centred anchors and a centred pivot. Repeated calls add siblings under
    // Parent, which do not affect each other's placement.
    RectTransform& Child()
    {
        SceneObject& object = TestEngine.CreateObject("Child");
        object.GetTransform().SetParent(&Parent->GetTransform(), false);
        return *object.AddComponent<RectTransform>();
    }
};

void ExpectRect(const UiRect& actual, glm::vec2 min, glm::vec2 max)
{
    EXPECT_FLOAT_EQ(actual.Min.x, min.x);
    EXPECT_FLOAT_EQ(actual.Min.y, min.y);
    EXPECT_FLOAT_EQ(actual.Max.x, max.x);
    EXPECT_FLOAT_EQ(actual.Max.y, max.y);
}
} // namespace

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent)
{
    struct Case
    {
        const char* Name;
        glm::vec2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta;
        glm::vec2 WantMin, WantMax; // canvas units
    };
    // The parent spans (100, 50) to (500, 250). The anchors pick a point or span in it,
    // AnchoredPosition moves the pivot from there, and the size is the anchor span plus SizeDelta.
    // In the top-right case the pivot lands at (500 - 5, 250 - 5) = (495, 245), and 40 × 30
    // reaches left and down to (455, 215). Under full stretch a SizeDelta of (-20, -40) leaves 380
    // × 160: a centred pivot shares the inset between opposite sides, a bottom-left pivot takes it
    // from the right and top.
    const Case cases[] = {
        {"centre point, centre pivot", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {250, 125}, {350, 175}},
        {"centre point, moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {100, 50}, {260, 105}, {360, 155}},
        {"top-right point, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {455, 215}, {495, 245}},
        {"bottom-left point, centre pivot", {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, {40, 30}, {80, 35}, {120, 65}},
        {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}, {500, 250}},
        {"stretch, inset by size delta", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {110, 70}, {490, 230}},
        {"stretch, inset, pivot at a corner", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -40}, {100, 50}, {480, 210}},
        {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 60}, {100, 190}, {500, 250}},
        {"right half", {.5f, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {300, 50}, {500, 250}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        RectTransform& rect = Child();
        rect.SetAnchors(c.AnchorMin, c.AnchorMax);
        rect.Pivot = c.Pivot;
        rect.AnchoredPosition = c.AnchoredPosition;
        rect.SizeDelta = c.SizeDelta;
        ExpectRect(rect.GetCanvasRect(), c.WantMin, c.WantMax);
        const glm::vec2 size = c.WantMax - c.WantMin;
        // GetRect has its origin at the pivot: a 100 × 50 rect with a centred pivot runs from
        // (-50, -25) to (50, 25), wherever it sits in the parent.
        ExpectRect(rect.GetRect(), -c.Pivot * size, (glm::vec2(1.0f) - c.Pivot) * size);
    }
}

TEST_F(LayoutTest, StretchedRectsFollowAScreenResizeAndPointAnchoredOnesKeepTheirSize)
{
    RectTransform& stretched = AddRect(*Root, "Stretched", {0, 0}, {0, 0});
    stretched.SetAnchors({0, 0}, {1, 1});
    stretched.SizeDelta = {-100, -100};
    stretched.Pivot = {0.5f, 0.5f};
    RectTransform& button = AddRect(stretched, "Button", {0, 0}, {200, 80});
    button.SetAnchors({0.5f, 0}, {0.5f, 0}); // bottom centre
    button.Pivot = {0.5f, 0};
    // The anchor is the middle of the stretched rect's bottom edge, (540, 50) on the canvas.
    // Moving 20 up puts the button's bottom at 70, and a width of 200 about 540 gives 440 to 640.
    button.AnchoredPosition = {0, 20};

    ExpectRect(stretched.GetCanvasRect(), {50, 50}, {1030, 1870});
    ExpectRect(button.GetCanvasRect(), {440, 70}, {640, 150});

    // Taller than the reference: the width is matched, the canvas grows to 1080 × 2340.
    Screen::SetSize(1080, 2340);
    ExpectRect(stretched.GetCanvasRect(), {50, 50}, {1030, 2290});
    ExpectRect(button.GetCanvasRect(), {440, 70}, {640, 150});
    // Half the pixels on both axes: the same canvas units, half the pixels.
    Screen::SetSize(540, 960);
    ExpectRect(stretched.GetCanvasRect(), {50, 50}, {1030, 1870});
    ExpectRect(button.GetScreenRect(), {220, 35}, {320, 75});
}

TEST_F(LayoutTest, LocalScaleScalesTheRectAndItsChildrenAboutThePivot)
{
    RectTransform& rect = Child();
    rect.SizeDelta = {100, 50}; // centred in the parent: (250, 125) to (350, 175)
    // The pivot stays at (300, 150): half the width grows from 50 to 100, half the height shrinks
    // from 25 to 12.5.
    rect.GetTransform().SetLocalScale({2, 0.5f, 1});
    ExpectRect(rect.GetCanvasRect(), {200, 137.5f}, {400, 162.5f});
    // GetRect is in the rect's own units: the scale is not in it.
    ExpectRect(rect.GetRect(), {-50, -25}, {50, 25});

    SceneObject& inner = TestEngine.CreateObject("Inner");
    inner.GetTransform().SetParent(&rect.GetTransform(), false);
    RectTransform* innerRect = inner.AddComponent<RectTransform>();
    innerRect->FillParent();
    innerRect->SizeDelta = {-20, -20};
    // The inset leaves 80 × 30 in the rect's own units, and the inherited scale turns that into
    // 160 × 15 about the same centre.
    ExpectRect(innerRect->GetCanvasRect(), {220, 142.5f}, {380, 157.5f});

    // A scaled parent moves a child's offsets with it.
    Parent->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(Parent->GetCanvasRect(), {100, 50}, {300, 150});
    // Parent scales about its corner at (100, 50), so the child's pivot moves from (300, 150) to
    // (200, 100). The scales multiply to (1, 0.25), which makes the child 100 × 12.5.
    ExpectRect(rect.GetCanvasRect(), {150, 93.75f}, {250, 106.25f});
}

TEST_F(LayoutTest, TheCanvasCoversTheScreenWhateverItsOwnRectSays)
{
    RectTransform* own = Root->GetSceneObject().AddComponent<RectTransform>();
    own->AnchoredPosition = {300, 300};
    own->SizeDelta = {10, 10};
    ExpectRect(own->GetCanvasRect(), {0, 0}, {1080, 1920});
    EXPECT_EQ(Parent->GetCanvas(), Root);

    // Outside any canvas an element has no screen rect.
    SceneObject& loose = TestEngine.CreateObject("Loose");
    RectTransform* looseRect = loose.AddComponent<RectTransform>();
    EXPECT_EQ(looseRect->GetCanvas(), nullptr);
    EXPECT_EQ(looseRect->GetScreenRect(), UiRect{});
}

TEST(CanvasScale, FromTheReferenceResolution)
{
    struct Case
    {
        const char* Name;
        glm::vec2 Screen;
        CanvasScaleMode Mode;
        float Match;
        float WantScale;
        glm::vec2 WantSize;
    };
    // FitInside takes the smaller axis ratio: of 1920 / 1080 = 1.78 and 1080 / 1920 = 0.5625 it
    // uses 0.5625, and the canvas becomes 1920 / 0.5625 = 3413.33 wide. A match of 0 uses the
    // width ratio, 1 the height ratio. In the blend case an arithmetic mean would give 1.25
    // instead of 1.
    const Case cases[] = {
        {"reference screen", {1080, 1920}, CanvasScaleMode::FitInside, 0, 1.0f, {1080, 1920}},
        {"half size", {540, 960}, CanvasScaleMode::FitInside, 0, 0.5f, {1080, 1920}},
        {"taller phone: width fits", {1080, 2340}, CanvasScaleMode::FitInside, 0, 1.0f, {1080, 2340}},
        {"wide desktop: height fits", {1920, 1080}, CanvasScaleMode::FitInside, 0, 0.5625f, {3413.3333f, 1920}},
        {"match width", {1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 0, 1920.0f / 1080, {1080, 607.5f}},
        {"match height", {1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 1, 0.5625f, {3413.3333f, 1920}},
        // Halfway in log space: the geometric mean of 2 and 0.5.
        {"blend", {2160, 960}, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.0f, {2160, 960}},
    };
    Engine engine;
    Canvas* canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
    // The modes on screens that are play area from edge to edge.
    Screen::SetPlayAreaMaxAspect(0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Screen::SetSize(static_cast<int>(c.Screen.x), static_cast<int>(c.Screen.y));
        canvas->ScaleMode = c.Mode;
        canvas->MatchFactor = c.Match;
        EXPECT_NEAR(canvas->GetScaleFactor(), c.WantScale, 1e-4f);
        EXPECT_NEAR(canvas->GetSize().x, c.WantSize.x, 0.01f);
        EXPECT_NEAR(canvas->GetSize().y, c.WantSize.y, 0.01f);
    }
    // The size and the aspect limit were set through static calls and could otherwise carry over
    // into later tests.
    Screen::ResetToDefault();
}

TEST_F(LayoutTest, OnAWideScreenTheCanvasKeepsThePortraitPlayAreaInTheMiddle)
{
    struct Case
    {
        const char* Name;
        glm::ivec2 Screen;
        PixelRect WantArea;
    };
    // A screen wider than 9:16 is cut to a strip of that shape: 600 × 9 / 16 = 337.5 rounds to
    // 338, which leaves (1000 - 338) / 2 = 331 on each side. The 444 pixel screen is narrower than
    // 9:16 and is used whole.
    const Case cases[] = {
        {"portrait design", {540, 960}, {0, 0, 540, 960}},
        {"taller phone: all of it", {444, 960}, {0, 0, 444, 960}},
        {"wide window: a centred strip", {1000, 600}, {331, 0, 338, 600}},
        {"landscape screen", {1920, 1080}, {656, 0, 608, 1080}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Screen::SetSize(c.Screen.x, c.Screen.y);
        const PixelRect area = Screen::PlayArea();
        EXPECT_EQ(area, c.WantArea);
        // The reference fits the area, not the window: the header's corners stay inside it.
        EXPECT_NEAR(Root->GetScaleFactor(), std::min(area.Width / 1080.0f, area.Height / 1920.0f), 1e-5f);
        const UiRect screen = Parent->GetScreenRect();
        EXPECT_NEAR(Root->CanvasToScreen({0, 0}).x, area.X, 1e-3f);
        EXPECT_GE(screen.Min.x, area.X - 1e-3f);
        EXPECT_LE(Root->CanvasToScreen(Root->GetSize()).x, area.X + area.Width + 1e-3f);
        EXPECT_NEAR(Root->ScreenToCanvas(Root->CanvasToScreen({123, 456})).x, 123.0f, 1e-3f);
    }
    Screen::ResetToDefault();
}

TEST(CanvasScale, ABadReferenceIsReportedOnceAndScalesByOne)
{
    Engine engine;
    Canvas* canvas = engine.CreateObject("Menu").AddComponent<Canvas>();
    canvas->ReferenceResolution = {0, 1920};
    // The capture has to exist before the first read, because that is when the error is written.
    // Three reads of the bad reference follow, and the count must still be 1.
    LogCapture capture;
    EXPECT_EQ(canvas->GetScaleFactor(), 1.0f);
    EXPECT_EQ(canvas->GetSize(), glm::vec2(Screen::Width(), Screen::Height()));
    EXPECT_EQ(canvas->GetScaleFactor(), 1.0f);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Canvas: the reference resolution must be positive; using a scale of 1"),
              1);
}
