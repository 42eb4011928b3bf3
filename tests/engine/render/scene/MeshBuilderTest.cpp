/*
 * Checks generated boxes, quads and planes by geometry alone, without drawing. VertexAt unpacks
 * positions and normals, and a shared helper tests every triangle's winding against the normals at
 * its corners. The rounded box is tried over several radii and segment counts, and the flat shapes
 * are compared with exact vertex and index counts.
 */
#include "engine/render/scene/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace tessel;

namespace
{
struct Vertex
{
    glm::vec3 Position;
    glm::vec3 Normal;
};

Vertex VertexAt(const MeshData& data, std::uint32_t index)
{
    // Assumes the normal directly follows the position, so only meshes with normals may be passed
    // in.
    const float* v = &data.Vertices[index * static_cast<std::size_t>(data.Layout.FloatsPerVertex())];
    return {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
}

// Every triangle of `data` faces the way its corners' normals point, by the engine's winding.
void ExpectTrianglesFaceTheirNormals(const MeshData& data)
{
    ASSERT_EQ(data.Indices.size() % 3, 0u);
    int wrong = 0;
    for (std::size_t i = 0; i < data.Indices.size(); i += 3)
    {
        const Vertex a = VertexAt(data, data.Indices[i]);
        const Vertex b = VertexAt(data, data.Indices[i + 1]);
        const Vertex c = VertexAt(data, data.Indices[i + 2]);
        const glm::vec3 cross = glm::cross(b.Position - a.Position, c.Position - a.Position);
        // A triangle with no area has no direction to compare, so it is passed over.
        if (glm::length(cross) < 1e-9f)
        {
            continue;
        }
        // The engine's front faces are wound so that the cross product points against the normal.
        // A quad with normal (0, 0, -1) must therefore give a cross product toward +z; zero or a
        // positive dot counts as wrong.
        if (glm::dot(cross, a.Normal + b.Normal + c.Normal) >= 0.0f)
        {
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}
} // namespace

TEST(MeshBuilder, RoundedBoxIsAUnitBoxWithSmoothOutwardNormals)
{
    struct Case
    {
        float Radius;
        int Segments;
    };
    // From sharp edges at radius 0 to 0.5, where the bevels use up the whole box. The 0.9 goes
    // beyond that and is expected to act as 0.5.
    const Case cases[] = {{0.0f, 1}, {0.08f, 4}, {0.2f, 1}, {0.5f, 6}, {0.9f, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "radius " << c.Radius << ", segments " << c.Segments);
        const Mesh mesh(MeshBuilder::RoundedBox(c.Radius, c.Segments));
        const MeshData& data = mesh.GetData();
        EXPECT_TRUE(data.Layout.bNormal);
        EXPECT_TRUE(data.Layout.bTexCoord);
        EXPECT_LT(glm::distance(mesh.GetBoundsMin(), glm::vec3(-0.5f)), 1e-5f);
        EXPECT_LT(glm::distance(mesh.GetBoundsMax(), glm::vec3(0.5f)), 1e-5f);
        ExpectTrianglesFaceTheirNormals(data);

        // The same limit the builder is expected to apply. Without it the clamp below would get a
        // lower bound above its upper one.
        const float radius = std::min(c.Radius, 0.5f);
        std::map<std::tuple<int, int, int>, glm::vec3> normalAt;
        for (std::uint32_t i = 0; i < data.VertexCount(); ++i)
        {
            const Vertex v = VertexAt(data, i);
            ASSERT_NEAR(glm::length(v.Normal), 1.0f, 1e-4f);
            // On the surface: the inner box grown by the radius.
            const glm::vec3 core = glm::clamp(v.Position, glm::vec3(-0.5f + radius), glm::vec3(0.5f - radius));
            if (radius > 0.0f)
            {
                EXPECT_NEAR(glm::distance(v.Position, core), radius, 1e-4f);
            }
            // Vertices where faces meet share one normal: the bevels shade without seams.
            const auto key = std::make_tuple(static_cast<int>(std::lround(v.Position.x * 1e4f)),
                                             static_cast<int>(std::lround(v.Position.y * 1e4f)),
                                             static_cast<int>(std::lround(v.Position.z * 1e4f)));
            // Positions are rounded to 1/10000 to form the key. The first vertex at a place stores
            // its normal, and later ones there are compared with it.
            auto [it, bNew] = normalAt.emplace(key, v.Normal);
            // A sharp box is exempt: its faces meet at corners with different normals.
            if (!bNew && radius > 0.0f)
            {
                EXPECT_LT(glm::distance(it->second, v.Normal), 1e-4f);
            }
        }
    }
}

TEST(MeshBuilder, MoreBevelSegmentsMeanMoreTriangles)
{
    // Six faces of two triangles, 6 * 2 * 3 = 36: without a radius the segment count adds nothing.
    EXPECT_EQ(MeshBuilder::RoundedBox(0.0f, 4).Indices.size(), 36u);
    EXPECT_LT(MeshBuilder::RoundedBox(0.1f, 2).Indices.size(), MeshBuilder::RoundedBox(0.1f, 6).Indices.size());
}

TEST(MeshBuilder, QuadAndPlaneFaceTheirDocumentedWays)
{
    const MeshData quad = MeshBuilder::Quad();
    EXPECT_EQ(quad.VertexCount(), 4u);
    EXPECT_EQ(quad.Indices.size(), 6u);
    EXPECT_EQ(VertexAt(quad, 0).Normal, glm::vec3(0, 0, -1));
    ExpectTrianglesFaceTheirNormals(quad);

    // Three cells per side need 4 * 4 = 16 vertices and 3 * 3 * 2 * 3 = 54 indices.
    const MeshData plane = MeshBuilder::Plane(3);
    EXPECT_EQ(plane.VertexCount(), 16u);
    EXPECT_EQ(plane.Indices.size(), 54u);
    EXPECT_EQ(VertexAt(plane, 5).Normal, glm::vec3(0, 1, 0));
    ExpectTrianglesFaceTheirNormals(plane);
    const Mesh planeMesh(plane);
    EXPECT_EQ(planeMesh.GetBoundsExtents(), glm::vec3(0.5f, 0.0f, 0.5f));
}
