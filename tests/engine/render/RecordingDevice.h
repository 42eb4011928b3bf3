/*
 * Passes resource and frame calls on to an inner null device, which hands out the handles, and
 * records meshes under those handles. A draw can thus be traced back to its vertices after the
 * frame, until the next BeginFrame clears the list or its mesh is destroyed.
 */
#pragma once
// A null device that also keeps every draw command and the latest data of every mesh,
// so tests can look at what a renderer sent.
#include "engine/render/NullRenderDevice.h"

#include <unordered_map>
#include <vector>

namespace tessel::testing
{
class RecordingDevice final : public IRenderDevice
{
public:
    NullRenderDevice Inner;
    std::vector<DrawCommand> Draws;
    std::unordered_map<GpuHandle, MeshData> Meshes;
    // Counts creations and updates alike and is not reset by BeginFrame, so tests should compare
    // it before and after.
    int TextureUploads = 0;

    bool IsReal() const override { return false; }
    GpuHandle CreateShader(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) override
    {
        return Inner.CreateShader(name, vertexBody, fragmentBody);
    }
    GpuHandle CreateMesh(const MeshData& data, bool bDynamic = false) override
    {
        const GpuHandle mesh = Inner.CreateMesh(data, bDynamic);
        Meshes[mesh] = data;
        return mesh;
    }
    void UpdateMesh(GpuHandle mesh, const MeshData& data) override
    {
        Inner.UpdateMesh(mesh, data);
        Meshes[mesh] = data;
    }
    GpuHandle CreateTexture(int width, int height, const std::uint8_t* rgba, bool bSmooth = true) override
    {
        ++TextureUploads;
        return Inner.CreateTexture(width, height, rgba, bSmooth);
    }
    void UpdateTexture(GpuHandle texture, int width, int height, const std::uint8_t* rgba) override
    {
        ++TextureUploads;
        Inner.UpdateTexture(texture, width, height, rgba);
    }
    void DestroyShader(GpuHandle shader) override { Inner.DestroyShader(shader); }
    void DestroyMesh(GpuHandle mesh) override
    {
        Inner.DestroyMesh(mesh);
        // Draws recorded earlier may still name this mesh; VerticesOf then throws from at().
        Meshes.erase(mesh);
    }
    void DestroyTexture(GpuHandle texture) override { Inner.DestroyTexture(texture); }
    void BeginFrame(int width, int height, const glm::vec4& clearColor) override
    {
        Inner.BeginFrame(width, height, clearColor);
        // Inner counts in its own object, so the numbers are brought over here and after each draw
        // to keep this device's Stats current.
        Stats = Inner.GetStats();
        Draws.clear();
    }
    void Draw(const DrawCommand& command) override
    {
        Inner.Draw(command);
        Stats = Inner.GetStats();
        Draws.push_back(command);
    }
    void EndFrame() override { Inner.EndFrame(); }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

    // The vertices of a draw, `FloatsPerVertex` floats each, in index order.
    std::vector<std::vector<float>> VerticesOf(const DrawCommand& command) const
    {
        const MeshData& data = Meshes.at(command.Mesh);
        const auto stride = static_cast<std::size_t>(data.Layout.FloatsPerVertex());
        std::vector<std::vector<float>> out;
        // An IndexCount of 0 stands for the mesh's full number of indices.
        const std::uint32_t count = command.IndexCount ? command.IndexCount : static_cast<std::uint32_t>(data.Indices.size());
        for (std::uint32_t i = command.FirstIndex; i < command.FirstIndex + count; ++i)
        {
            const std::size_t vertex = data.Indices.at(i);
            // Vertices lie one after another in a flat array: with a stride of 5, vertex 2 takes
            // floats 10 to 14. A vertex shared by several indices is repeated in the result.
            out.emplace_back(data.Vertices.begin() + static_cast<std::ptrdiff_t>(vertex * stride),
                             data.Vertices.begin() + static_cast<std::ptrdiff_t>((vertex + 1) * stride));
        }
        return out;
    }
};
} // namespace tessel::testing
