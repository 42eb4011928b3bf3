// The field as windows of every shape show it, worked out from the built scene and its
// camera without drawing: the whole lane with both walls in the play area, the finger
// mapped onto the lane as drawn, and numbers large enough to read on the nearest cube.
#include "FieldTestScene.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextRenderer3D.h"
#include "game/core/AllCubes.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
using namespace FieldLayout;

// The top of the screen belongs to the header (score, perk buttons).
constexpr float HeaderShare = 0.15f;

struct WindowShape
{
    const char* Name;
    int Width;
    int Height;
};
// From a very tall phone (9:21) through the portrait design to a landscape screen (16:9).
const WindowShape Windows[] = {
    {"9:21 phone", 411, 960},   {"19.5:9 phone", 444, 960}, {"portrait design", 540, 960},
    {"3:4 tablet", 720, 960},   {"square", 800, 800},       {"wide window", 1000, 600},
    {"16:9 screen", 1706, 960},
};

class PlayArea : public ::testing::Test
{
protected:
    PlayArea()
    {
        Touch = TheEngine.CreateObject("GameMode").AddComponent<TouchControl>();
        Mode = Touch->GetSceneObject().AddComponent<GameMode>();
        Mode->AllCubes = Field.Parts.CubeParent->AddComponent<AllCubes>();
        Touch->Cam = Cam;
        Touch->GameMode = Mode;
    }
    ~PlayArea() override { Screen::ResetToDefault(); }

    glm::vec3 ScreenOf(const glm::vec3& field) const { return Cam->WorldToScreenPoint(fieldtest::FieldScene::World(field)); }

    Engine TheEngine;
    fieldtest::FieldScene Field{TheEngine};
    Camera* Cam = Field.Parts.Camera->GetComponent<Camera>();
    TouchControl* Touch = nullptr;
    GameMode* Mode = nullptr;
};
} // namespace

TEST_F(PlayArea, TheWholeLaneWithBothWallsIsInThePlayAreaOfEveryWindow)
{
    const float outer = LaneHalfWidth + WallThickness;
    for (const WindowShape& window : Windows)
    {
        SCOPED_TRACE(window.Name);
        Screen::SetSize(window.Width, window.Height);
        const PixelRect area = Screen::PlayArea();
        for (const float z : {NearEdgeZ, FarWallZ + WallThickness})
        {
            for (const float y : {FloorTop, FloorTop + SideWallHeight})
            {
                for (const float x : {-outer, outer})
                {
                    const glm::vec3 p = ScreenOf({x, y, z});
                    EXPECT_GT(p.z, 0.0f);
                    EXPECT_GE(p.x, area.X) << x << ", " << y << ", " << z;
                    EXPECT_LE(p.x, area.X + area.Width) << x << ", " << y << ", " << z;
                    EXPECT_GE(p.y, 0.0f) << x << ", " << y << ", " << z;
                    EXPECT_LE(p.y, (1.0f - HeaderShare) * area.Height) << x << ", " << y << ", " << z;
                }
            }
        }
        // Not lost in the middle of it either: the lane's near end spans most of the width.
        const float nearWidth = ScreenOf({outer, FloorTop, NearEdgeZ}).x - ScreenOf({-outer, FloorTop, NearEdgeZ}).x;
        EXPECT_GT(nearWidth, 0.8f * area.Width);
    }
}

TEST_F(PlayArea, AWindowWiderThanThePortraitDesignShowsTheSamePictureInItsMiddle)
{
    // At one height the portrait window's picture reappears, pixel for pixel, centred in a
    // wide one: only the backdrop is added at the sides.
    const glm::vec3 points[] = {{0.0f, 0.0f, 0.0f}, {LaneHalfWidth, FloorTop, NearEdgeZ}, {-LaneHalfWidth, 0.0f, FarWallZ}};
    Screen::SetSize(540, 960);
    std::vector<glm::vec3> portrait;
    for (const glm::vec3& p : points)
    {
        portrait.push_back(ScreenOf(p));
    }
    Screen::SetSize(1706, 960);
    const float shift = Screen::PlayArea().X;
    for (std::size_t i = 0; i < portrait.size(); ++i)
    {
        const glm::vec3 wide = ScreenOf(points[i]);
        EXPECT_NEAR(wide.x, portrait[i].x + shift, 0.5f) << i;
        EXPECT_NEAR(wide.y, portrait[i].y, 0.01f) << i;
    }
}

TEST_F(PlayArea, AFingerOverAWallPutsTheCubeAtThatSidesStopInEveryWindow)
{
    const float outer = LaneHalfWidth + WallThickness;
    for (const WindowShape& window : Windows)
    {
        SCOPED_TRACE(window.Name);
        Screen::SetSize(window.Width, window.Height);
        const float half = static_cast<float>(window.Height / 2);
        // Over the top of each wall, from the near edge up to where the lower half ends,
        // and beside the lane, out to the window's edges.
        for (const float side : {-1.0f, 1.0f})
        {
            for (float z = NearEdgeZ; z <= FarWallZ; z += 1.0f)
            {
                for (const float x : {LaneHalfWidth, 0.5f * (LaneHalfWidth + outer), outer})
                {
                    const glm::vec3 finger = ScreenOf({side * x, FloorTop + SideWallHeight, z});
                    if (finger.y > half)
                    {
                        continue; // a drag begins in the lower half only
                    }
                    EXPECT_GE(side * Touch->FingerToLaneX({finger.x, finger.y}), Touch->BorderHalf)
                        << side * x << ", " << z;
                }
            }
            const float edge = side < 0.0f ? 0.0f : static_cast<float>(window.Width);
            for (const float y : {0.0f, 0.25f * static_cast<float>(window.Height), half})
            {
                EXPECT_GE(side * Touch->FingerToLaneX({edge, y}), Touch->BorderHalf) << y;
            }
        }
        // Over the lane, the cube goes to the lane point under the finger; and the way back.
        for (const float x : {-3.0f, -1.0f, 0.0f, 2.0f})
        {
            for (const float z : {-0.5f, 0.0f, 2.0f})
            {
                const glm::vec3 finger = ScreenOf({x, 0.0f, z});
                EXPECT_NEAR(Touch->FingerToLaneX({finger.x, finger.y}), x, 1e-3f) << x << ", " << z;
                const glm::vec2 back = Touch->LaneXToFinger(x, finger.y);
                EXPECT_NEAR(back.x, finger.x, 0.05f) << x << ", " << z;
                EXPECT_NEAR(back.y, finger.y, 0.05f) << x << ", " << z;
            }
        }
    }
}

TEST_F(PlayArea, AFiveDigitNumberOnTheNearestCubeIsAtLeastTwelvePixelsTall)
{
    FontLibrary fonts;
    if (!fonts.GetFont(FontLibrary::TextFont, TextRenderer3D::AtlasPixelSize))
    {
        GTEST_SKIP() << "the text font is not installed";
    }
    TextRenderer3D renderer(fonts);
    Screen::SetSize(540, 960);
    SceneObject& cube = Field.PlaceCube(LaunchSpot, 14); // 16384
    Transform* texts = cube.GetTransform().Find(CubeLook::TextsName);
    ASSERT_NE(texts, nullptr);
    // The face a player reads is the one the camera sees the most of: the top, from above
    // and behind.
    float tallestFace = 0.0f;
    for (Transform* face : texts->GetChildren())
    {
        TextLabel3D* label = face->GetSceneObject().GetComponent<TextLabel3D>();
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->Text, "16384");
        const glm::mat4 toWorld = face->GetLocalToWorldMatrix();
        const std::vector<GlyphQuad>& quads = renderer.LayOut(*label);
        ASSERT_EQ(quads.size(), 5u);
        float shortest = 1e9f;
        for (const GlyphQuad& quad : quads)
        {
            float low = 1e9f;
            float high = -1e9f;
            for (const glm::vec2 corner : {quad.Min, quad.Max, glm::vec2(quad.Min.x, quad.Max.y), glm::vec2(quad.Max.x, quad.Min.y)})
            {
                const float y = Cam->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(corner, 0.0f, 1.0f))).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
            shortest = std::min(shortest, high - low);
        }
        tallestFace = std::max(tallestFace, shortest);
    }
    EXPECT_GE(tallestFace, 12.0f);
}
