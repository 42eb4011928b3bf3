// What the camera frames at the phone's 540 x 960 and where the aim line lies, worked out
// from the built scene without drawing.
#include "FieldTestScene.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "game/scenes/StartLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
constexpr int Width = 540;
constexpr int Height = 960;
// The top of the screen belongs to the header (score, perk buttons).
constexpr float HeaderShare = 0.15f;

class FieldFraming : public ::testing::Test
{
protected:
    FieldFraming() { Screen::SetSize(Width, Height); }
    ~FieldFraming() override { Screen::ResetToDefault(); }

    // Screen point (pixels, y from the bottom) of a field point.
    glm::vec3 ScreenOf(const glm::vec3& field) const
    {
        return Field.Parts.Camera->GetComponent<Camera>()->WorldToScreenPoint(fieldtest::FieldScene::World(field));
    }

    // Every corner of a resting cube at `centre` is on screen and below the header.
    void ExpectCubeInView(const glm::vec3& centre) const
    {
        const float h = FieldLayout::CubeHalfSize;
        for (int corner = 0; corner < 8; ++corner)
        {
            const glm::vec3 offset((corner & 1) ? h : -h, (corner & 2) ? h : -h, (corner & 4) ? h : -h);
            const glm::vec3 p = ScreenOf(centre + offset);
            EXPECT_GT(p.z, 0.0f);
            EXPECT_GE(p.x, 0.0f) << centre.x << ", " << centre.z;
            EXPECT_LE(p.x, static_cast<float>(Width)) << centre.x << ", " << centre.z;
            EXPECT_GE(p.y, 0.0f) << centre.x << ", " << centre.z;
            EXPECT_LE(p.y, (1.0f - HeaderShare) * static_cast<float>(Height)) << centre.x << ", " << centre.z;
        }
    }

    Engine TheEngine;
    fieldtest::FieldScene Field{TheEngine};
};
} // namespace

TEST_F(FieldFraming, EveryStartCubeAndTheWholeAimingRangeAreInView)
{
    for (const std::vector<StartCubeSpot>& layout : StartLayouts())
    {
        for (const StartCubeSpot& spot : layout)
        {
            ExpectCubeInView(spot.Pos);
        }
    }
    for (float x : {-3.2f, 0.0f, 3.2f})
    {
        ExpectCubeInView({x, 0.0f, 0.0f});
    }
    // The far wall's top, with its corners, sits below the header.
    for (float x : {-FieldLayout::LaneHalfWidth - FieldLayout::WallThickness, 0.0f,
                    FieldLayout::LaneHalfWidth + FieldLayout::WallThickness})
    {
        const glm::vec3 top = ScreenOf({x, FieldLayout::FloorTop + FieldLayout::FarWallHeight, FieldLayout::FarWallZ});
        EXPECT_GE(top.x, 0.0f);
        EXPECT_LE(top.x, static_cast<float>(Width));
        EXPECT_LT(top.y, (1.0f - HeaderShare) * static_cast<float>(Height));
    }
    // The near edge, where cubes fall off, is seen near the bottom.
    const glm::vec3 edge = ScreenOf({0.0f, FieldLayout::FloorTop, FieldLayout::NearEdgeZ});
    EXPECT_GT(edge.y, 0.02f * static_cast<float>(Height));
    EXPECT_LT(edge.y, 0.2f * static_cast<float>(Height));
}

TEST_F(FieldFraming, TheAimLineLiesFlatOnTheFloorAheadOfTheLoadedObjectAndFollowsIt)
{
    SceneObject& loaded = Field.PlaceCube(FieldLayout::LaunchSpot, 1);
    Field.ShowAimLine(loaded);
    std::vector<LineRenderer*> lines;
    Transform* guide = Field.Parts.AimLine->GetTransform().Find("Guide");
    ASSERT_NE(guide, nullptr);
    guide->GetSceneObject().GetComponents(lines);
    ASSERT_GE(lines.size(), 2u);

    const glm::vec3 eye = Field.Parts.Camera->GetTransform().GetPosition();
    for (float x : {0.0f, 3.2f})
    {
        loaded.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        float nearest = 1e9f;
        float farthest = -1e9f;
        for (LineRenderer* line : lines)
        {
            const MeshData& strip = line->BuildMesh(eye)->GetData();
            ASSERT_GE(strip.VertexCount(), 4u);
            const std::size_t stride = static_cast<std::size_t>(strip.Layout.FloatsPerVertex());
            for (std::size_t v = 0; v < strip.VertexCount(); ++v)
            {
                const glm::vec3 world(strip.Vertices[v * stride], strip.Vertices[v * stride + 1],
                                      strip.Vertices[v * stride + 2]);
                const glm::vec3 at = world - FieldLayout::CubeParentPosition;
                // Just above the floor (under the loaded object's bottom), never through it.
                EXPECT_NEAR(at.y, FieldLayout::FloorTop + 0.108f, 0.01f);
                // No wider than the object, centred on it.
                EXPECT_LE(std::abs(at.x - x), FieldLayout::CubeHalfSize + 1e-3f);
                nearest = std::min(nearest, at.z);
                farthest = std::max(farthest, at.z);
            }
        }
        EXPECT_GT(nearest, FieldLayout::CubeHalfSize);
        EXPECT_LT(nearest, 1.5f);
        EXPECT_GT(farthest, FieldLayout::FarWallZ - 1.5f); // most of the way down the lane
        EXPECT_LT(farthest, FieldLayout::FarWallZ);
    }
}
