#pragma once
// IRenderDevice on OpenGL (engine/render/gl/GlFunctions.h): desktop GL 3.3 core, or
// GLES 3.0 when the current context is an ES one. The device needs a current context for its
// whole life (create it after the window, destroy it before).
//
// Shaders: one body serves both APIs; the device prepends "#version 330 core" or
// "#version 300 es" and "precision highp float;". Bodies declare their inputs with
// `layout(location = N) in` at the fixed locations of RenderDevice.h; the names aPosition,
// aNormal, aColor, aTexCoord and aInstance0... are also bound to those locations, so a body
// may leave the layout out. Uniform locations are looked up by name once per shader and
// cached. Compile and link failures are logged with the driver's info log and give 0.
//
// Meshes: one vertex array per mesh with the interleaved attributes of its layout.
// Instanced draws stream the command's per-instance vec4s into one shared buffer and
// bind them at locations 4... (up to 8 vec4s) with divisor 1; the whole batch is one draw
// call.
//
// Textures: RGBA8 uploaded row for row as given (rows from the top), so texture
// coordinate v = 0 is the image's top row and v = 1 its bottom row. Unit 0, "uTexture".
//
// Draws naming handle 0 or a handle the device does not know are skipped (nothing drawn,
// nothing counted); handle 0 is what a failed creation returned, already logged.
//
// ReadPixels reads the frame just finished from the framebuffer it was drawn to, so call
// it after EndFrame and before the window swaps its buffers.
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessel
{
class GlRenderDevice final : public IRenderDevice
{
public:
    // Uses the context current on this thread.
    GlRenderDevice();
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    // True when the context is GLES (the "#version 300 es" line is used).
    bool IsEs() const { return bEs; }
    // The text put before every shader body.
    static std::string_view ShaderPreamble(bool bForEs);

    bool IsReal() const override { return true; }
    GpuHandle CreateShader(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) override;
    GpuHandle CreateMesh(const MeshData& data, bool bDynamic = false) override;
    void UpdateMesh(GpuHandle mesh, const MeshData& data) override;
    GpuHandle CreateTexture(int width, int height, const std::uint8_t* rgba, bool bSmooth = true) override;
    void UpdateTexture(GpuHandle texture, int width, int height, const std::uint8_t* rgba) override;
#ifndef __EMSCRIPTEN__
    // One red channel, swizzled to (1, 1, 1, red): a quarter of the RGBA texture's memory.
    // (WebGL 2 has no swizzle: there the RGBA texture is made.)
    GpuHandle CreateCoverageTexture(int width, int height, const std::uint8_t* coverage, bool bSmooth = true) override;
    void UpdateCoverageTexture(GpuHandle texture, int width, int height, const std::uint8_t* coverage) override;
#endif
    void DestroyShader(GpuHandle shader) override;
    void DestroyMesh(GpuHandle mesh) override;
    void DestroyTexture(GpuHandle texture) override;
    void BeginFrame(int width, int height, const glm::vec4& clearColor) override;
    void Draw(const DrawCommand& command) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

private:
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct ShaderInfo
    {
        std::uint32_t Program = 0;
        std::string Name;
        std::unordered_map<std::string, int, NameHash, std::equal_to<>> Locations;
    };
    struct MeshInfo
    {
        std::uint32_t VertexArray = 0;
        std::uint32_t VertexBuffer = 0;
        std::uint32_t IndexBuffer = 0;
        VertexLayout Layout;
        PrimitiveType Primitive = PrimitiveType::Triangles;
        std::uint32_t VertexCount = 0;
        std::uint32_t IndexCount = 0;
        bool bDynamic = false;
        int InstanceAttributes = 0; // instance locations currently enabled in the vertex array
    };
    struct TextureInfo
    {
        std::uint32_t Name = 0;
        int Width = 0;
        int Height = 0;
        bool bCoverage = false; // one channel, swizzled
    };
    // A new texture with its filtering set and no pixels yet.
    GpuHandle NewTexture(bool bSmooth);
    // Uploads RGBA pixels, or coverage bytes for a coverage texture, into `texture`.
    void Upload(GpuHandle texture, int width, int height, const std::uint8_t* pixels, bool bCoverage);
    // Render state as last set on the context; BeginFrame sets it all again.
    struct StateCache
    {
        std::uint32_t Program = 0;
        int Blend = -1;
        int DepthTest = -1;
        int DepthWrite = -1;
        int Cull = -1;
    };

    void Upload(MeshInfo& mesh, const MeshData& data);
    int UniformLocation(ShaderInfo& shader, const char* name);
    void ApplyState(const DrawCommand& command, const ShaderInfo& shader);
    void BindInstances(MeshInfo& mesh, const DrawCommand& command);

    bool bEs = false;
    GpuHandle Next = 1;
    std::unordered_map<GpuHandle, ShaderInfo> Shaders;
    std::unordered_map<GpuHandle, MeshInfo> Meshes;
    std::unordered_map<GpuHandle, TextureInfo> Textures;
    std::uint32_t InstanceBuffer = 0;
    StateCache State;
    int FrameWidth = 0;
    int FrameHeight = 0;
    bool bFrameOpen = false;
    bool bHasFinishedFrame = false;
};
} // namespace tessel
