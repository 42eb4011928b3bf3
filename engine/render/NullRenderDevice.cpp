/*
 * Does the bookkeeping of a graphics device without any graphics. Create calls record a handle,
 * Destroy calls erase it, and Draw looks its command up in those records before adding to Stats.
 * Shaders, meshes and textures take their handles from one shared counter.
 */
#include "engine/render/NullRenderDevice.h"

#include <cassert>

namespace tessel
{
GpuHandle NullRenderDevice::CreateShader(std::string_view, std::string_view, std::string_view)
{
    const GpuHandle handle = Next++;
    Shaders[handle] = true;
    return handle;
}

GpuHandle NullRenderDevice::CreateMesh(const MeshData& data, bool)
{
    const GpuHandle handle = Next++;
    // Stores how many elements a whole-mesh draw covers: the indices, or the vertices when there
    // are none.
    Meshes[handle] = MeshInfo{data.Indices.empty() ? data.VertexCount() : data.Indices.size(), data.Primitive};
    return handle;
}

void NullRenderDevice::UpdateMesh(GpuHandle mesh, const MeshData& data)
{
    auto it = Meshes.find(mesh);
    assert(it != Meshes.end() && "updating a mesh that does not exist");
    // The assert is gone in NDEBUG builds, so this test is what keeps end() from being
    // dereferenced there.
    if (it != Meshes.end())
    {
        it->second = MeshInfo{data.Indices.empty() ? data.VertexCount() : data.Indices.size(), data.Primitive};
    }
}

GpuHandle NullRenderDevice::CreateTexture(int, int, const std::uint8_t*, bool)
{
    const GpuHandle handle = Next++;
    Textures[handle] = true;
    return handle;
}

void NullRenderDevice::UpdateTexture(GpuHandle texture, int, int, const std::uint8_t*)
{
    assert(Textures.count(texture) && "updating a texture that does not exist");
    (void)texture;
}

// Erasing a handle that is not in the table, 0 included, does nothing.
void NullRenderDevice::DestroyShader(GpuHandle shader) { Shaders.erase(shader); }
void NullRenderDevice::DestroyMesh(GpuHandle mesh) { Meshes.erase(mesh); }
void NullRenderDevice::DestroyTexture(GpuHandle texture) { Textures.erase(texture); }

// Counts restart here and not in EndFrame, so the last frame's totals stay readable until the next
// one begins.
void NullRenderDevice::BeginFrame(int, int, const glm::vec4&) { Stats = FrameStats{}; }

void NullRenderDevice::Draw(const DrawCommand& command)
{
    assert(Shaders.count(command.Shader) && "drawing with a shader that does not exist");
    auto mesh = Meshes.find(command.Mesh);
    assert(mesh != Meshes.end() && "drawing a mesh that does not exist");
    if (mesh == Meshes.end())
    {
        return;
    }
    ++Stats.DrawCalls;
    // A count of 0 means a plain, non-instanced draw, which still counts as one instance.
    const std::int64_t instances = command.InstanceCount > 0 ? command.InstanceCount : 1;
    Stats.Instances += instances;
    const std::size_t indices = command.IndexCount > 0 ? command.IndexCount : mesh->second.Indices;
    if (mesh->second.Primitive == PrimitiveType::Triangles)
    {
        // 36 indices with 10 instances add 12 * 10 = 120 triangles; a Lines mesh adds none.
        Stats.Triangles += static_cast<std::int64_t>(indices / 3) * instances;
    }
}

bool NullRenderDevice::ReadPixels(std::vector<std::uint8_t>&, int&, int&) { return false; }
} // namespace tessel
