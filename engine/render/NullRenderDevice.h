/*
 * Lets code written against IRenderDevice run with no graphics API behind it. A caller creates
 * resources, draws between BeginFrame and EndFrame, and then reads the totals through the
 * inherited GetStats(). The Live counts cover resources across frames, separately from the
 * per-frame totals.
 */
#pragma once
// A device that draws nothing: it hands out handles, validates commands and counts draw
// calls, triangles and instances, so headless runs and tests see what a frame would draw.
#include "engine/render/RenderDevice.h"

#include <unordered_map>

namespace tessel
{
class NullRenderDevice final : public IRenderDevice
{
public:
    bool IsReal() const override { return false; }
    GpuHandle CreateShader(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) override;
    GpuHandle CreateMesh(const MeshData& data, bool bDynamic = false) override;
    void UpdateMesh(GpuHandle mesh, const MeshData& data) override;
    GpuHandle CreateTexture(int width, int height, const std::uint8_t* rgba, bool bSmooth = true) override;
    void UpdateTexture(GpuHandle texture, int width, int height, const std::uint8_t* rgba) override;
    void DestroyShader(GpuHandle shader) override;
    void DestroyMesh(GpuHandle mesh) override;
    void DestroyTexture(GpuHandle texture) override;
    void BeginFrame(int width, int height, const glm::vec4& clearColor) override;
    void Draw(const DrawCommand& command) override;
    void EndFrame() override {}
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // Created and not yet destroyed, so a count that stays up after a release points to a leaked
    // resource.
    int LiveShaders() const { return static_cast<int>(Shaders.size()); }
    int LiveMeshes() const { return static_cast<int>(Meshes.size()); }
    int LiveTextures() const { return static_cast<int>(Textures.size()); }

private:
    struct MeshInfo
    {
        // Holds the vertex count for a mesh without indices.
        std::size_t Indices = 0;
        PrimitiveType Primitive = PrimitiveType::Triangles;
    };
    // Starts at 1 because 0 names nothing. Destroying a resource does not hand its number back, so
    // a stale handle is not mistaken for a newer resource.
    GpuHandle Next = 1;
    // Used as a set: only the presence of a handle matters, not the bool.
    std::unordered_map<GpuHandle, bool> Shaders;
    std::unordered_map<GpuHandle, MeshInfo> Meshes;
    std::unordered_map<GpuHandle, bool> Textures;
};
} // namespace tessel
