/*
 * Generates box, quad and plane geometry as interleaved position, normal and texture coordinates.
 * Each builder starts from LitLayout(), appends its vertices with PushVertex(), then joins them by
 * index through AddTriangleFacing(). That helper reads positions back from the data to pick the
 * winding, so vertices have to be in place before their triangles are added.
 */
#include "engine/render/scene/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessel
{
namespace
{
constexpr float Half = 0.5f;

glm::vec3 PositionOf(const MeshData& data, std::uint32_t index)
{
    const float* v = &data.Vertices[index * static_cast<std::size_t>(data.Layout.FloatsPerVertex())];
    return {v[0], v[1], v[2]};
}

void PushVertex(MeshData& data, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv)
{
    // Eight floats in this order have to match the attributes LitLayout() turns on, or the stride
    // used by PositionOf() no longer fits.
    data.Vertices.insert(data.Vertices.end(),
                         {position.x, position.y, position.z, normal.x, normal.y, normal.z, uv.x, uv.y});
}

MeshData LitLayout()
{
    MeshData data;
    data.Layout.bNormal = true;
    data.Layout.bTexCoord = true;
    return data;
}

// Coordinates along one face axis, from -0.5 to 0.5: the face's half of each bevel is
// sampled at even angles (the tangent spacing), the flat middle is one span.
std::vector<float> FaceCoordinates(float radius, int halfSegments)
{
    std::vector<float> coordinates;
    const float inner = Half - radius;
    if (radius <= 0.0f)
    {
        return {-Half, Half};
    }
    // With radius 0.08 and two half segments, inner is 0.42 and the angles 45, 22.5 and 0 degrees
    // give -0.5, about -0.453 and -0.42.
    for (int k = 0; k <= halfSegments; ++k)
    {
        const float angle = glm::radians(45.0f) * (1.0f - static_cast<float>(k) / static_cast<float>(halfSegments));
        coordinates.push_back(-inner - radius * std::tan(angle));
    }
    for (int k = halfSegments; k >= 0; --k)
    {
        const float angle = glm::radians(45.0f) * (1.0f - static_cast<float>(k) / static_cast<float>(halfSegments));
        const float value = inner + radius * std::tan(angle);
        // At radius 0.5 the flat middle has no width and both halves meet at 0; skipping the
        // repeat avoids a row of zero-area quads.
        if (value > coordinates.back() + 1e-6f)
        {
            coordinates.push_back(value);
        }
    }
    return coordinates;
}
} // namespace

namespace MeshBuilder
{
void AddTriangleFacing(MeshData& data, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward)
{
    const glm::vec3 pa = PositionOf(data, a);
    const glm::vec3 cross = glm::cross(PositionOf(data, b) - pa, PositionOf(data, c) - pa);
    // A positive dot means the cross product points towards the viewer, the reverse of the
    // engine's winding, so two corners are exchanged. In Quad(), corners 0, 1, 2 give a cross of
    // (0, 0, 1) against the normal (0, 0, -1): the dot is -1 and the order stays.
    if (glm::dot(cross, outward) > 0.0f)
    {
        std::swap(b, c);
    }
    data.Indices.insert(data.Indices.end(), {a, b, c});
}

MeshData RoundedBox(float bevelRadius, int bevelSegments)
{
    const float radius = std::clamp(bevelRadius, 0.0f, Half);
    // Each face covers its bevels only up to 45 degrees and the neighbouring face supplies the
    // rest. Odd counts round up: 4 segments give 2 per half, 5 give 3.
    const int halfSegments = std::max(1, (std::max(1, bevelSegments) + 1) / 2);
    const std::vector<float> coordinates = FaceCoordinates(radius, halfSegments);
    const int count = static_cast<int>(coordinates.size());
    const float inner = Half - radius;

    MeshData data = LitLayout();
    for (int axis = 0; axis < 3; ++axis)
    {
        for (float sign : {-1.0f, 1.0f})
        {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            glm::vec3 faceNormal(0.0f);
            faceNormal[axis] = sign;
            // Faces share no vertices, as each has its own texture coordinates, so indices are
            // offset by the vertices already written.
            const auto first = static_cast<std::uint32_t>(data.VertexCount());
            for (int j = 0; j < count; ++j)
            {
                for (int i = 0; i < count; ++i)
                {
                    glm::vec3 onBox(0.0f);
                    onBox[axis] = sign * Half;
                    onBox[u] = coordinates[static_cast<std::size_t>(i)];
                    onBox[v] = coordinates[static_cast<std::size_t>(j)];
                    glm::vec3 position = onBox;
                    glm::vec3 normal = faceNormal;
                    // The nearest point of the inner box is the centre of the rounding: moving out
                    // from it by the radius bends the flat grid onto the bevel and leaves flat
                    // areas where they were. With radius 0 the difference would be a zero vector,
                    // which cannot be normalized.
                    if (radius > 0.0f)
                    {
                        const glm::vec3 core = glm::clamp(onBox, glm::vec3(-inner), glm::vec3(inner));
                        normal = glm::normalize(onBox - core);
                        position = core + normal * radius;
                    }
                    const glm::vec2 uv(onBox[u] + Half, onBox[v] + Half);
                    PushVertex(data, position, normal, uv);
                }
            }
            for (int j = 0; j + 1 < count; ++j)
            {
                for (int i = 0; i + 1 < count; ++i)
                {
                    const auto at = [&](int x, int y) { return first + static_cast<std::uint32_t>(y * count + x); };
                    AddTriangleFacing(data, at(i, j), at(i + 1, j), at(i + 1, j + 1), faceNormal);
                    AddTriangleFacing(data, at(i, j), at(i + 1, j + 1), at(i, j + 1), faceNormal);
                }
            }
        }
    }
    return data;
}

MeshData Quad()
{
    MeshData data = LitLayout();
    const glm::vec3 normal(0.0f, 0.0f, -1.0f);
    PushVertex(data, {-Half, -Half, 0.0f}, normal, {0.0f, 0.0f});
    PushVertex(data, {Half, -Half, 0.0f}, normal, {1.0f, 0.0f});
    PushVertex(data, {Half, Half, 0.0f}, normal, {1.0f, 1.0f});
    PushVertex(data, {-Half, Half, 0.0f}, normal, {0.0f, 1.0f});
    AddTriangleFacing(data, 0, 1, 2, normal);
    AddTriangleFacing(data, 0, 2, 3, normal);
    return data;
}

MeshData Plane(int subdivisions)
{
    const int cells = std::max(1, subdivisions);
    MeshData data = LitLayout();
    const glm::vec3 normal(0.0f, 1.0f, 0.0f);
    for (int j = 0; j <= cells; ++j)
    {
        for (int i = 0; i <= cells; ++i)
        {
            const glm::vec2 uv(static_cast<float>(i) / static_cast<float>(cells),
                               static_cast<float>(j) / static_cast<float>(cells));
            PushVertex(data, {uv.x - Half, 0.0f, uv.y - Half}, normal, uv);
        }
    }
    // A row holds cells + 1 vertices, so that is the step between rows.
    const auto at = [cells](int x, int y) { return static_cast<std::uint32_t>(y * (cells + 1) + x); };
    for (int j = 0; j < cells; ++j)
    {
        for (int i = 0; i < cells; ++i)
        {
            AddTriangleFacing(data, at(i, j), at(i + 1, j), at(i + 1, j + 1), normal);
            AddTriangleFacing(data, at(i, j), at(i + 1, j + 1), at(i, j + 1), normal);
        }
    }
    return data;
}
} // namespace MeshBuilder
} // namespace tessel
