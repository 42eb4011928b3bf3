/*
 * Keeps a mesh's bounds and version in step with its vertex data. Construction computes the
 * bounds; SetData() and in-place edits both go through MarkChanged(), which recomputes them and
 * raises the version that tells devices to upload again.
 */
#include "engine/render/scene/Mesh.h"

#include <atomic>

namespace tessel
{
namespace
{
std::uint64_t NextMeshId()
{
    // Atomic, so meshes created on different threads still get distinct ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

Mesh::Mesh() : Id(NextMeshId()) {}

Mesh::Mesh(MeshData data, bool bIsDynamic) : Data(std::move(data)), Id(NextMeshId()), bDynamic(bIsDynamic)
{
    ComputeBounds();
}

std::shared_ptr<Mesh> Mesh::Create(MeshData data, bool bIsDynamic)
{
    return std::make_shared<Mesh>(std::move(data), bIsDynamic);
}

void Mesh::SetData(MeshData data)
{
    Data = std::move(data);
    MarkChanged();
}

void Mesh::MarkChanged()
{
    ComputeBounds();
    ++Version;
}

void Mesh::ComputeBounds()
{
    // Positions are the first three floats of each vertex; the stride skips the attributes after
    // them.
    const std::size_t stride = static_cast<std::size_t>(Data.Layout.FloatsPerVertex());
    const std::size_t count = Data.VertexCount();
    if (count == 0)
    {
        BoundsMin = BoundsMax = glm::vec3(0.0f);
        return;
    }
    BoundsMin = glm::vec3(Data.Vertices[0], Data.Vertices[1], Data.Vertices[2]);
    BoundsMax = BoundsMin;
    for (std::size_t i = 1; i < count; ++i)
    {
        const float* v = &Data.Vertices[i * stride];
        const glm::vec3 p(v[0], v[1], v[2]);
        BoundsMin = glm::min(BoundsMin, p);
        BoundsMax = glm::max(BoundsMax, p);
    }
}
} // namespace tessel
