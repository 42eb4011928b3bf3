/*
 * Turns a list of points into a strip of triangles, two vertices per kept point and two triangles
 * per joint. Build() rewrites the given data from scratch and drops points that coincide with the
 * last kept one; Reserve() sizes the same buffers ahead. Neither touches bounds or version, so
 * data that belongs to a Mesh still needs MarkChanged().
 */
#include "engine/render/scene/Ribbon.h"

#include <cmath>

namespace tessel
{
namespace
{
constexpr float MinSpacing = 1e-5f;
constexpr std::size_t FloatsPerVertex = 7; // position and colour
constexpr std::size_t IndicesPerJoint = 6; // two triangles between neighbouring points

glm::vec3 SideOf(const glm::vec3& tangent, const glm::vec3& facing)
{
    glm::vec3 side = glm::cross(tangent, facing);
    const float length = glm::length(side);
    if (length < 1e-6f)
    {
        // Looking straight down the line: any side across it will do.
        side = glm::cross(tangent, std::abs(tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
        return glm::normalize(side);
    }
    return side / length;
}
} // namespace

void Ribbon::Build(MeshData& out, std::span<const RibbonPoint> points, const glm::vec3& facing, bool bFaceViewer)
{
    out.Layout = VertexLayout{};
    out.Layout.bColor = true;
    out.Primitive = PrimitiveType::Triangles;
    out.Vertices.clear();
    out.Indices.clear();

    std::uint32_t written = 0;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (written > 0 && glm::distance(points[i].Position, points[previous].Position) < MinSpacing)
        {
            continue;
        }
        // Tangent from the neighbours, so joints bend half way.
        const glm::vec3 back = i > 0 ? points[i].Position - points[previous].Position : glm::vec3(0.0f);
        const glm::vec3 ahead = i + 1 < points.size() ? points[i + 1].Position - points[i].Position : glm::vec3(0.0f);
        glm::vec3 tangent = back + ahead;
        if (glm::length(tangent) < MinSpacing)
        {
            // The two parts cancel where the line doubles straight back on itself; one direction
            // alone then serves.
            tangent = glm::length(ahead) >= MinSpacing ? ahead : back;
        }
        if (glm::length(tangent) < MinSpacing)
        {
            continue;
        }
        tangent = glm::normalize(tangent);
        // With bFaceViewer set, facing is a position; otherwise it is a direction used as it
        // stands.
        const glm::vec3 toward = bFaceViewer ? facing - points[i].Position : facing;
        const glm::vec3 side = SideOf(tangent, toward) * (points[i].Width * 0.5f);
        const glm::vec4& c = points[i].Color;
        for (const glm::vec3& p : {points[i].Position - side, points[i].Position + side})
        {
            out.Vertices.insert(out.Vertices.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
        }
        if (written > 0)
        {
            // Counts kept points, not i, as skipped points have no vertices. The second kept point
            // gives a = 0 and b = 2, hence triangles 0, 1, 3 and 0, 3, 2.
            const std::uint32_t a = (written - 1) * 2;
            const std::uint32_t b = written * 2;
            out.Indices.insert(out.Indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
        previous = i;
        ++written;
    }
    // A single point has no joint, so its two vertices are removed and the data ends up empty.
    if (written < 2)
    {
        out.Vertices.clear();
        out.Indices.clear();
    }
}

void Ribbon::Reserve(MeshData& out, std::size_t points)
{
    out.Vertices.reserve(points * 2 * FloatsPerVertex);
    // Ten points need 54 indices; the check keeps 0 - 1 from wrapping to a huge size.
    out.Indices.reserve(points > 0 ? (points - 1) * IndicesPerJoint : 0);
}
} // namespace tessel
