#pragma once
// The one seam between drawing code and the graphics API. Features (meshes, particles,
// text, UI) turn components into DrawCommands; a device executes them. The GL device
// serves desktop GL 3.3 core and GLES 3.0 from the same shader bodies (it prepends the
// version line); the null device draws nothing and only counts, for headless runs and tests.
//
// Vertex attributes sit at fixed locations: 0 position (vec3), 1 normal (vec3), 2 colour
// (vec4), 3 texture coordinate (vec2); per-instance vec4s start at location 4.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tessel
{
using GpuHandle = std::uint32_t; // 0 names nothing

namespace VertexLocation
{
constexpr int Position = 0;
constexpr int Normal = 1;
constexpr int Color = 2;
constexpr int TexCoord = 3;
constexpr int FirstInstance = 4;
} // namespace VertexLocation

struct VertexLayout
{
    bool bNormal = false;
    bool bColor = false;
    bool bTexCoord = false;

    // Floats per vertex, interleaved in the order position, normal, colour, texcoord.
    int FloatsPerVertex() const { return 3 + (bNormal ? 3 : 0) + (bColor ? 4 : 0) + (bTexCoord ? 2 : 0); }
    friend bool operator==(const VertexLayout&, const VertexLayout&) = default;
};

enum class PrimitiveType : std::uint8_t
{
    Triangles,
    Lines
};

struct MeshData
{
    VertexLayout Layout;
    PrimitiveType Primitive = PrimitiveType::Triangles;
    std::vector<float> Vertices; // interleaved, Layout.FloatsPerVertex() per vertex
    std::vector<std::uint32_t> Indices;

    std::size_t VertexCount() const { return Vertices.size() / static_cast<std::size_t>(Layout.FloatsPerVertex()); }
};

enum class BlendMode : std::uint8_t
{
    Opaque,
    Alpha,         // premultiplied by the shader's output alpha: src*a + dst*(1-a)
    Additive
};

struct UniformValue
{
    const char* Name = nullptr; // a string literal; devices cache locations by it
    std::uint8_t Floats = 0;    // 1, 2, 3, 4 or 16 (a mat4)
    float Data[16] = {};
};

constexpr std::size_t MaxUniforms = 10;

struct DrawCommand
{
    GpuHandle Shader = 0;
    GpuHandle Mesh = 0;
    GpuHandle Texture = 0; // bound to unit 0 as "uTexture" when set
    // Per-instance data: InstanceCount records of InstanceVec4s vec4s each, at locations 4...
    const float* InstanceData = nullptr;
    std::uint32_t InstanceCount = 0;
    std::uint8_t InstanceVec4s = 0;
    // Index range of the mesh to draw; IndexCount 0 draws all of it.
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
    BlendMode Blend = BlendMode::Opaque;
    bool bDepthTest = true;
    bool bDepthWrite = true;
    bool bCullBackFaces = true;
    std::array<UniformValue, MaxUniforms> Uniforms{};
    std::uint8_t UniformCount = 0;

    void SetUniform(const char* name, float value);
    void SetUniform(const char* name, const glm::vec2& value);
    void SetUniform(const char* name, const glm::vec3& value);
    void SetUniform(const char* name, const glm::vec4& value);
    void SetUniform(const char* name, const glm::mat4& value);
};

struct FrameStats
{
    int DrawCalls = 0;
    std::int64_t Triangles = 0;
    std::int64_t Instances = 0;
};

// The RGBA8 pixels a coverage texture stands for: white, with one coverage byte a pixel
// (rows from the top) as the alpha.
std::vector<std::uint8_t> CoverageAsRgba(int width, int height, const std::uint8_t* coverage);

class IRenderDevice
{
public:
    virtual ~IRenderDevice() = default;

    // False for the null device: nothing reaches a screen.
    virtual bool IsReal() const = 0;
    // Bodies start after the version line; the device adds "#version 330 core" or
    // "#version 300 es" with a precision line. Returns 0 (with an error log) on failure.
    virtual GpuHandle CreateShader(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) = 0;
    virtual GpuHandle CreateMesh(const MeshData& data, bool bDynamic = false) = 0;
    // Replaces the mesh's data (same layout); cheap for meshes made dynamic.
    virtual void UpdateMesh(GpuHandle mesh, const MeshData& data) = 0;
    // RGBA8 pixels, rows from the top; `bSmooth` picks linear filtering.
    virtual GpuHandle CreateTexture(int width, int height, const std::uint8_t* rgba, bool bSmooth = true) = 0;
    virtual void UpdateTexture(GpuHandle texture, int width, int height, const std::uint8_t* rgba) = 0;
    // A white texture of one coverage byte a pixel as its alpha (glyph atlases): sampled as
    // the RGBA texture (255, 255, 255, coverage) would be. A device may keep it in one
    // channel; by default it is made as that RGBA texture.
    virtual GpuHandle CreateCoverageTexture(int width, int height, const std::uint8_t* coverage, bool bSmooth = true);
    // Replaces a coverage texture's pixels (the texture must have been made as one).
    virtual void UpdateCoverageTexture(GpuHandle texture, int width, int height, const std::uint8_t* coverage);
    virtual void DestroyShader(GpuHandle shader) = 0;
    virtual void DestroyMesh(GpuHandle mesh) = 0;
    virtual void DestroyTexture(GpuHandle texture) = 0;

    // Starts a frame of `width` × `height` pixels cleared to `clearColor`.
    virtual void BeginFrame(int width, int height, const glm::vec4& clearColor) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    virtual void EndFrame() = 0;
    // The last finished frame as RGBA8 rows from the top; false when the device has none.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    // Counts of the frame in progress (or the last one after EndFrame).
    const FrameStats& GetStats() const { return Stats; }

protected:
    FrameStats Stats;
};
} // namespace tessel
