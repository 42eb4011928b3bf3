/*
 * Gathers geometry on the CPU; the first non-empty Upload() creates the GPU mesh and later ones
 * update it in place. Clear() leaves that mesh alone, so its handle lasts until Release() or a
 * change of device.
 */
#include "engine/render/DynamicMesh.h"

#include <initializer_list>

namespace tessel
{
DynamicMesh::DynamicMesh(const VertexLayout& layout)
{
    Data.Layout = layout;
}

DynamicMesh::~DynamicMesh()
{
    Release();
}

void DynamicMesh::Clear()
{
    Data.Vertices.clear();
    Data.Indices.clear();
}

void DynamicMesh::AddQuad(std::uint32_t firstVertex)
{
    // With firstVertex 4 this adds 4, 5, 6 and 4, 6, 7, sharing the diagonal 4-6.
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
    {
        Data.Indices.push_back(firstVertex + corner);
    }
}

void DynamicMesh::ReserveQuads(std::size_t quads)
{
    Data.Vertices.reserve(quads * 4 * static_cast<std::size_t>(Data.Layout.FloatsPerVertex()));
    Data.Indices.reserve(quads * 6);
}

GpuHandle DynamicMesh::Upload(IRenderDevice& device)
{
    if (Mesh != 0 && Device != &device)
    {
        Release();
    }
    if (IsEmpty())
    {
        return 0;
    }
    if (Mesh == 0)
    {
        Device = &device;
        Mesh = device.CreateMesh(Data, true);
    }
    else
    {
        device.UpdateMesh(Mesh, Data);
    }
    return Mesh;
}

void DynamicMesh::Release()
{
    if (Mesh != 0 && Device)
    {
        Device->DestroyMesh(Mesh);
    }
    Mesh = 0;
    Device = nullptr;
}
} // namespace tessel
