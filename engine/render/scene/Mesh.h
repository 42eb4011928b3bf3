#pragma once
// Geometry on the CPU side: one MeshData (vertices in the device's attribute layout and
// triangle indices) with its local bounds. Meshes are shared by std::shared_ptr between the
// renderers that draw them; the scene renderer uploads a mesh to each device lazily, the
// first time it is drawn there, and again whenever its version changes. Dynamic meshes
// (trails, lines) are rewritten in place every frame and keep their buffer capacity.
#include "engine/render/RenderDevice.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace tessel
{
class Mesh
{
public:
    Mesh();
    explicit Mesh(MeshData data, bool bDynamic = false);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    static std::shared_ptr<Mesh> Create(MeshData data, bool bDynamic = false);

    const MeshData& GetData() const { return Data; }
    // Replaces the data; the next draw uploads it again.
    void SetData(MeshData data);
    // Access for rewriting the data in place; call MarkChanged() when done.
    MeshData& EditData() { return Data; }
    // Recomputes the bounds and bumps the version so that devices get the new data.
    void MarkChanged();

    // Unique for the life of the process; the key of the mesh's GPU copies.
    std::uint64_t GetId() const { return Id; }
    std::uint32_t GetVersion() const { return Version; }
    bool IsDynamic() const { return bDynamic; }
    bool IsEmpty() const { return Data.Vertices.empty(); }
    std::uint32_t IndexCount() const { return static_cast<std::uint32_t>(Data.Indices.size()); }

    // Axis-aligned bounds of the vertex positions in the mesh's own space (zero when empty).
    glm::vec3 GetBoundsMin() const { return BoundsMin; }
    glm::vec3 GetBoundsMax() const { return BoundsMax; }
    glm::vec3 GetBoundsCenter() const { return (BoundsMin + BoundsMax) * 0.5f; }
    glm::vec3 GetBoundsExtents() const { return (BoundsMax - BoundsMin) * 0.5f; }

private:
    void ComputeBounds();

    MeshData Data;
    glm::vec3 BoundsMin{0.0f};
    glm::vec3 BoundsMax{0.0f};
    std::uint64_t Id;
    std::uint32_t Version = 1;
    bool bDynamic = false;
};
} // namespace tessel
