#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/scene/TrailRenderer.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace
{
constexpr float Frame = 1.0f / 60.0f;

class TrailRendererTest : public ::testing::Test
{
protected:
    TrailRendererTest()
    {
        Trail = TheEngine.CreateObject("Flyer").AddComponent<TrailRenderer>();
        Trail->Time = 0.5f;
        Trail->MinVertexDistance = 0.1f;
    }

    // Moves the object by `step` along +Z each frame for `frames` frames.
    void Fly(int frames, float step)
    {
        for (int i = 0; i < frames; ++i)
        {
            Transform& transform = Trail->GetTransform();
            transform.SetPosition(transform.GetPosition() + glm::vec3(0.0f, 0.0f, step));
            TheEngine.Step(Frame);
        }
    }

    Engine TheEngine;
    TrailRenderer* Trail = nullptr;
};

glm::vec3 VertexPosition(const MeshData& data, std::size_t index)
{
    const float* v = &data.Vertices[index * static_cast<std::size_t>(data.Layout.FloatsPerVertex())];
    return {v[0], v[1], v[2]};
}

float VertexAlpha(const MeshData& data, std::size_t index)
{
    return data.Vertices[index * static_cast<std::size_t>(data.Layout.FloatsPerVertex()) + 6];
}
} // namespace

TEST_F(TrailRendererTest, PointsAreLeftOnlyWhenTheObjectMovesFarEnough)
{
    TheEngine.Step(Frame);
    EXPECT_EQ(Trail->GetPointCount(), 1); // where it started
    Fly(5, 0.0f);
    EXPECT_EQ(Trail->GetPointCount(), 1);
    Fly(5, 0.05f); // to 0.25 in steps below the spacing: a point at 0.15 only
    EXPECT_EQ(Trail->GetPointCount(), 2);
    EXPECT_NEAR(Trail->GetPoint(1).z, 0.15f, 1e-5f);
    Fly(4, 0.2f);
    EXPECT_EQ(Trail->GetPointCount(), 6);
    EXPECT_FLOAT_EQ(Trail->GetPoint(Trail->GetPointCount() - 1).z, Trail->GetTransform().GetPosition().z);
}

TEST_F(TrailRendererTest, PointsExpireAfterTheirTimeAndClearEmpties)
{
    Fly(10, 0.2f);
    EXPECT_EQ(Trail->GetPointCount(), 10);
    Trail->bEmitting = false;
    TheEngine.RunFrames(22, Frame); // the oldest are now older than 0.5 s
    EXPECT_GT(Trail->GetPointCount(), 0);
    EXPECT_LT(Trail->GetPointCount(), 10);
    Fly(10, 0.2f); // not emitting: nothing new
    EXPECT_EQ(Trail->GetPointCount(), 0);

    Trail->bEmitting = true;
    Fly(5, 0.2f);
    EXPECT_EQ(Trail->GetPointCount(), 5);
    Trail->Clear();
    EXPECT_EQ(Trail->GetPointCount(), 0);
    Fly(3, 0.2f);
    EXPECT_EQ(Trail->GetPointCount(), 3);
    // Showing the trail again starts it afresh.
    Trail->GetSceneObject().SetActive(false);
    Trail->GetSceneObject().SetActive(true);
    EXPECT_EQ(Trail->GetPointCount(), 0);
}

TEST_F(TrailRendererTest, RibbonNarrowsAndFadesFromTheHeadToTheTail)
{
    Trail->StartWidth = 0.4f;
    Trail->EndWidth = 0.0f;
    Trail->StartColor = {1, 1, 1, 1};
    Trail->EndColor = {1, 1, 1, 0};
    Fly(6, 0.2f);
    Fly(1, 0.05f); // no new point; every point has aged a frame
    const glm::vec3 camera(5.0f, 0.0f, 0.0f);
    const MeshData& data = Trail->BuildMesh(camera)->GetData();
    // The head at the object, then the six points.
    ASSERT_EQ(data.VertexCount(), 14u);
    EXPECT_EQ(data.Indices.size(), 6u * 6u);
    const auto width = [&](std::size_t point)
    { return glm::distance(VertexPosition(data, point * 2), VertexPosition(data, point * 2 + 1)); };
    EXPECT_NEAR(width(0), 0.4f, 1e-4f);
    for (std::size_t point = 1; point < 7; ++point)
    {
        EXPECT_LT(width(point), width(point - 1)) << point;
        EXPECT_LE(VertexAlpha(data, point * 2), VertexAlpha(data, (point - 1) * 2)) << point;
    }
    // Facing the camera on the X axis, the strip spreads along Y.
    EXPECT_NEAR(VertexPosition(data, 0).x, VertexPosition(data, 1).x, 1e-4f);

    Trail->Clear();
    Trail->bEmitting = false;
    EXPECT_TRUE(Trail->BuildMesh(camera)->IsEmpty());
}

TEST_F(TrailRendererTest, MeshIsRewrittenInPlace)
{
    Fly(8, 0.2f);
    Fly(1, 0.05f); // the head leaves the last point
    const std::shared_ptr<Mesh>& mesh = Trail->BuildMesh(glm::vec3(5, 0, 0));
    const std::uint32_t version = mesh->GetVersion();
    const float* storage = mesh->GetData().Vertices.data();
    Fly(1, 0.02f); // same number of points, older
    EXPECT_EQ(Trail->BuildMesh(glm::vec3(5, 0, 0)).get(), mesh.get());
    EXPECT_GT(mesh->GetVersion(), version);
    EXPECT_TRUE(mesh->IsDynamic());
    EXPECT_EQ(mesh->GetData().Vertices.data(), storage);
}
