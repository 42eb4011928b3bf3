#pragma once
// A mesh rebuilt on the CPU and sent to the device whenever it is drawn: geometry that
// changes every frame (text, UI). Clear() keeps the capacity, so a frame that adds as
// much as the one before allocates nothing. The GPU mesh lives on the device of the last
// Upload, which must outlive it.
#include "engine/render/RenderDevice.h"

#include <glm/glm.hpp>

namespace tessel
{
class DynamicMesh
{
public:
    explicit DynamicMesh(const VertexLayout& layout);
    ~DynamicMesh();
    DynamicMesh(const DynamicMesh&) = delete;
    DynamicMesh& operator=(const DynamicMesh&) = delete;

    void Clear();
    bool IsEmpty() const { return Data.Indices.empty(); }
    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(Data.VertexCount()); }
    std::uint32_t IndexCount() const { return static_cast<std::uint32_t>(Data.Indices.size()); }
    // The vertex floats to append to, Layout.FloatsPerVertex() a vertex.
    std::vector<float>& Vertices() { return Data.Vertices; }
    // Two triangles over the four vertices from `firstVertex` (corners in order around).
    void AddQuad(std::uint32_t firstVertex);
    // Makes room for `quads` quads, so that frames up to that size allocate nothing.
    void ReserveQuads(std::size_t quads);

    // Sends the data; 0 when empty (nothing to draw).
    GpuHandle Upload(IRenderDevice& device);
    void Release();

private:
    MeshData Data;
    IRenderDevice* Device = nullptr;
    GpuHandle Mesh = 0;
};
} // namespace tessel
