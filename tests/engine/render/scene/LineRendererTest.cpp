/*
 * Builds line meshes for a camera ten units up and checks their vertices directly, with no device
 * or window. The lines are components on engine objects, so the object's transform takes part in
 * the result: one test follows the local forward axis, the other feeds explicit points in local
 * and in world space. Two small readers pull position and colour out of the packed vertex floats.
 */
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/scene/LineRenderer.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace
{
glm::vec3 VertexPosition(const MeshData& data, std::size_t index)
{
    // The stride comes from the layout, as vertices are packed floats whose size depends on the
    // attributes present.
    const float* v = &data.Vertices[index * static_cast<std::size_t>(data.Layout.FloatsPerVertex())];
    return {v[0], v[1], v[2]};
}

glm::vec4 VertexColor(const MeshData& data, std::size_t index)
{
    // Colour starts right after the three position floats, which holds only for a layout with
    // colour and no normal between them.
    const float* v = &data.Vertices[index * static_cast<std::size_t>(data.Layout.FloatsPerVertex()) + 3];
    return {v[0], v[1], v[2], v[3]};
}
} // namespace

TEST(LineRenderer, FlatStripAlongLocalForwardWithWidthsAndColours)
{
    Engine engine;
    SceneObject& object = engine.CreateObject("AimLine");
    object.GetTransform().SetPosition({1, 0.1f, 2});
    object.GetTransform().SetEulerAngles({0, 90, 0}); // forward is world +X
    LineRenderer& line = *object.AddComponent<LineRenderer>();
    line.Length = 4.0f;
    line.StartWidth = 0.2f;
    line.EndWidth = 0.6f;
    line.StartColor = {1, 1, 1, 1};
    line.EndColor = {1, 1, 1, 0};

    const MeshData& data = line.BuildMesh(glm::vec3(0, 10, 0))->GetData();
    ASSERT_EQ(data.VertexCount(), 4u);
    ASSERT_EQ(data.Indices.size(), 6u);
    EXPECT_TRUE(data.Layout.bColor);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(VertexPosition(data, i).y, 0.1f, 1e-5f); // lies flat
    }
    // Vertices 0 and 1 are the two sides of the start, 2 and 3 those of the end. Their midpoints
    // give the centre line, from x = 1 to 1 + 4 = 5.
    const glm::vec3 startMid = (VertexPosition(data, 0) + VertexPosition(data, 1)) * 0.5f;
    const glm::vec3 endMid = (VertexPosition(data, 2) + VertexPosition(data, 3)) * 0.5f;
    EXPECT_LT(glm::distance(startMid, glm::vec3(1, 0.1f, 2)), 1e-4f);
    EXPECT_LT(glm::distance(endMid, glm::vec3(5, 0.1f, 2)), 1e-4f);
    EXPECT_NEAR(glm::distance(VertexPosition(data, 0), VertexPosition(data, 1)), 0.2f, 1e-4f);
    EXPECT_NEAR(glm::distance(VertexPosition(data, 2), VertexPosition(data, 3)), 0.6f, 1e-4f);
    EXPECT_EQ(VertexColor(data, 0).a, 1.0f);
    EXPECT_EQ(VertexColor(data, 3).a, 0.0f);
}

TEST(LineRenderer, PointsInLocalOrWorldSpace)
{
    Engine engine;
    SceneObject& object = engine.CreateObject("Line");
    object.GetTransform().SetPosition({0, 0, 10});
    LineRenderer& line = *object.AddComponent<LineRenderer>();
    line.Points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}};
    const glm::vec3 camera(0, 10, 0);
    // Two vertices for each of the three points.
    EXPECT_EQ(line.BuildMesh(camera)->GetData().VertexCount(), 6u);
    // Local z runs from 0 to 2 and the object sits at z = 10, so the centre is 11. In world space
    // the object's position is ignored and it is 1. The tolerance leaves room for the line's
    // width.
    EXPECT_NEAR(line.BuildMesh(camera)->GetBoundsCenter().z, 11.0f, 0.1f);
    line.bUseLocalSpace = false;
    EXPECT_NEAR(line.BuildMesh(camera)->GetBoundsCenter().z, 1.0f, 0.1f);
    line.SetPositions({0, 0, 0}, {0, 0, 0}); // no length: nothing to draw
    EXPECT_TRUE(line.BuildMesh(camera)->IsEmpty());
}
