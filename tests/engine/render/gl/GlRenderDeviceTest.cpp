/*
 * Draws small scenes into a 64 by 64 offscreen window and checks the device by reading the pixels
 * back. A test creates shaders and meshes, begins a frame, draws, ends the frame, reads the pixels
 * and compares a few of them with expected colours. The window is shared by a whole suite, while
 * each test gets a device of its own that is destroyed before the window closes. If no window can
 * be opened, the tests are skipped. A derived fixture opens a GLES window and draws with the same
 * shader texts.
 */
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/GlFunctions.h"
#include "tests/engine/platform/OffscreenWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace tessel;

namespace
{
constexpr int Size = 64;

// The shader texts carry no #version line, so the same text can be handed to desktop GL and to
// GLES. The attribute locations have to match those the device uses for position, colour and
// texture coordinates.
constexpr const char* PlainVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;
uniform vec4 uTint;
uniform vec2 uOffset;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    vColor = aColor * uTint;
    vTexCoord = aTexCoord;
    gl_Position = vec4(aPosition.xy + uOffset, aPosition.z, 1.0);
}
)";

constexpr const char* PlainFragment = R"(
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr const char* TexturedFragment = R"(
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vTexCoord) * vColor; }
)";

// Instance vec4 0: offset xy and half size; vec4 1: colour.
constexpr const char* InstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aInstance0;
layout(location = 5) in vec4 aInstance1;
out vec4 vColor;
void main()
{
    vColor = aInstance1;
    gl_Position = vec4(aPosition.xy * aInstance0.z + aInstance0.xy, 0.0, 1.0);
}
)";

constexpr const char* InstancedFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const glm::vec4 Red{1, 0, 0, 1};
const glm::vec4 Green{0, 1, 0, 1};
const glm::vec4 Blue{0, 0, 1, 1};
const glm::vec4 Black{0, 0, 0, 1};

// A quad in clip space with v = 0 at its top edge, wound counter-clockwise unless asked.
MeshData Quad(glm::vec2 min, glm::vec2 max, float z = 0.0f, glm::vec4 color = glm::vec4(1.0f),
              bool bClockwise = false)
{
    // Each vertex is nine floats in this order: three for position, four for colour, two for the
    // texture coordinate. The two layout flags must match what is appended below.
    MeshData mesh;
    mesh.Layout.bColor = true;
    mesh.Layout.bTexCoord = true;
    const glm::vec2 corners[] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // The lower corners get v = 1 and the upper ones v = 0, so the first row of a texture appears
    // at the top.
    const glm::vec2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        mesh.Vertices.insert(mesh.Vertices.end(), {corners[i].x, corners[i].y, z, color.r, color.g, color.b, color.a,
                                                   uvs[i].x, uvs[i].y});
    }
    if (bClockwise)
    {
        // Swapping the last two corners of each triangle reverses its winding and leaves the
        // covered area the same.
        mesh.Indices = {0, 2, 1, 0, 3, 2};
    }
    else
    {
        mesh.Indices = {0, 1, 2, 0, 2, 3};
    }
    return mesh;
}

MeshData FullScreen(glm::vec4 color = glm::vec4(1.0f)) { return Quad({-1, -1}, {1, 1}, 0.0f, color); }

// Compares red, green and blue; the window's alpha channel is not part of the picture.
::testing::AssertionResult ColorNear(const char*, const char*, glm::u8vec4 actual, glm::vec4 expected)
{
    for (int c = 0; c < 3; ++c)
    {
        // A half gives 127.5, which rounds to 128 here, while a driver may store 127. The
        // tolerance of two steps takes in such differences.
        const int want = static_cast<int>(std::lround(expected[c] * 255.0f));
        if (std::abs(int(actual[c]) - want) > 2)
        {
            return ::testing::AssertionFailure()
                   << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                   << ") expected (" << std::lround(expected.r * 255) << ", " << std::lround(expected.g * 255)
                   << ", " << std::lround(expected.b * 255) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class GlRenderDeviceTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test. If opening fails the window pointer stays empty,
    // and each test then skips with the stored reason.
    static void SetUpTestSuite() { TheWindow = test::OpenOffscreenWindow(Size, Size, SkipReason, Api); }
    static void TearDownTestSuite()
    {
        TheWindow.reset();
        // The screen settings are static and shared with other suites in the same program.
        Screen::ResetToDefault();
    }

    void SetUp() override
    {
        if (!TheWindow)
        {
            // Skipping returns from this method, so no device is made without a context. TearDown
            // still runs, and resetting the empty pointer does nothing.
            GTEST_SKIP() << SkipReason;
        }
        Device = std::make_unique<GlRenderDevice>();
        Plain = Device->CreateShader("plain", PlainVertex, PlainFragment);
        // Draws with shader 0 are skipped, so going on without this shader would only produce
        // misleading pixel failures.
        ASSERT_NE(Plain, 0u);
    }
    // The device is released while the window and its context still exist.
    void TearDown() override { Device.reset(); }

    DrawCommand Command(GpuHandle shader, GpuHandle mesh, glm::vec4 tint = glm::vec4(1.0f)) const
    {
        DrawCommand command;
        command.Shader = shader;
        command.Mesh = mesh;
        // A uniform that was never set is zero in GL, and a zero tint would turn everything black,
        // so white is set as the neutral value.
        command.SetUniform("uTint", tint);
        command.SetUniform("uOffset", glm::vec2(0.0f));
        return command;
    }

    // One frame of `mesh` drawn with `shader` sampling `texture`, read back.
    void DrawTextured(GpuHandle shader, GpuHandle mesh, GpuHandle texture)
    {
        Device->BeginFrame(Size, Size, Black);
        DrawCommand command = Command(shader, mesh);
        command.Texture = texture;
        Device->Draw(command);
        Device->EndFrame();
        Read();
    }

    void Read()
    {
        ASSERT_TRUE(Device->ReadPixels(Pixels, Width, Height));
        ASSERT_EQ(Width, Size);
        ASSERT_EQ(Height, Size);
        // GL remembers an error until it is asked, so this catches a failure in any call since the
        // last check, not just in the reading.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // x from the left, y from the top.
    glm::u8vec4 At(int x, int y) const
    {
        // Four bytes for each pixel, rows from the top: pixel (8, 56) starts at (56 * 64 + 8) * 4
        // = 14368.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
        return {Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]};
    }

    // These three are static because the suite setup runs without a fixture object. The derived
    // fixture uses the same variables, not copies.
    static inline std::unique_ptr<Window> TheWindow;
    static inline std::string SkipReason;
    static inline GlApi Api = GlApi::Any;
    std::unique_ptr<GlRenderDevice> Device;
    GpuHandle Plain = 0;
    std::vector<std::uint8_t> Pixels;
    int Width = 0;
    int Height = 0;
};
} // namespace

TEST_F(GlRenderDeviceTest, RedAndBlueQuadsLandWhereDrawnWithRowsFromTheTop)
{
    // One mesh, the left half of the top half; the second draw moves it right and tints it.
    const GpuHandle mesh = Device->CreateMesh(Quad({-1, 0}, {0, 1}));
    Device->BeginFrame(Size, Size, Black);
    Device->Draw(Command(Plain, mesh, Red));
    DrawCommand blue = Command(Plain, mesh, Blue);
    // Replaces the zero offset already set by Command. Clip space is 2 wide, so 1 moves the quad
    // by half the window, 32 pixels.
    blue.SetUniform("uOffset", glm::vec2(1.0f, 0.0f));
    Device->Draw(blue);
    Device->EndFrame();
    Read();

    struct Probe
    {
        const char* Where;
        int X;
        int Y;
        glm::vec4 Expected;
    };
    const Probe probes[] = {
        {"top left", 8, 8, Red},
        {"top right", 56, 8, Blue},
        {"bottom left", 8, 56, Black},
        {"bottom right", 56, 56, Black},
    };
    for (const Probe& probe : probes)
    {
        EXPECT_PRED_FORMAT2(ColorNear, At(probe.X, probe.Y), probe.Expected) << probe.Where;
    }
    // Two draws of a two-triangle quad make four triangles, and a draw without instance data
    // counts as one instance.
    EXPECT_EQ(Device->GetStats().DrawCalls, 2);
    EXPECT_EQ(Device->GetStats().Triangles, 4);
    EXPECT_EQ(Device->GetStats().Instances, 2);
}

TEST_F(GlRenderDeviceTest, InstancedBatchIsOneDrawCallWhateverTheCount)
{
    const GpuHandle shader = Device->CreateShader("instanced", InstancedVertex, InstancedFragment);
    ASSERT_NE(shader, 0u);
    const GpuHandle mesh = Device->CreateMesh(Quad({-1, -1}, {1, 1}));
    for (const int count : {1, 10, 200})
    {
        SCOPED_TRACE(count);
        // A grid of small quads, even ones red and odd ones blue.
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        // Ten quads need ceil(3.16) = 4 columns, so a cell is 0.5 wide. Two hundred need 15, which
        // leaves about 4.3 pixels for each cell.
        const float cell = 2.0f / static_cast<float>(columns);
        std::vector<float> instances;
        // Column and row come from the remainder and the quotient, starting at the bottom left.
        // With 4 columns, quad 0 is centred at (-0.75, -0.75) and quad 5 at (-0.25, -0.25).
        const auto centre = [&](int i)
        { return glm::vec2(-1.0f + cell * (float(i % columns) + 0.5f), -1.0f + cell * (float(i / columns) + 0.5f)); };
        for (int i = 0; i < count; ++i)
        {
            const glm::vec4 color = i % 2 == 0 ? Red : Blue;
            // Eight floats fill the two vec4 inputs of the shader; the fourth is padding. A half
            // size of 0.4 cells leaves a gap of 0.2 cells between neighbours, which is probed
            // further down.
            instances.insert(instances.end(), {centre(i).x, centre(i).y, cell * 0.4f, 0.0f, color.r, color.g,
                                               color.b, color.a});
        }
        DrawCommand command;
        command.Shader = shader;
        command.Mesh = mesh;
        // The command is given a pointer into this vector, so the vector has to stay alive and
        // unchanged while the draw uses it.
        command.InstanceData = instances.data();
        command.InstanceCount = static_cast<std::uint32_t>(count);
        command.InstanceVec4s = 2;
        Device->BeginFrame(Size, Size, Black);
        Device->Draw(command);
        Device->EndFrame();
        EXPECT_EQ(Device->GetStats().DrawCalls, 1);
        EXPECT_EQ(Device->GetStats().Instances, count);
        EXPECT_EQ(Device->GetStats().Triangles, 2 * count);
        Read();
        // Pixel rows count from the top, clip-space y from the bottom.
        const auto pixelOf = [&](int i)
        {
            const glm::vec2 c = centre(i);
            return At(static_cast<int>((c.x + 1.0f) * 0.5f * Size), static_cast<int>((1.0f - c.y) * 0.5f * Size));
        };
        EXPECT_PRED_FORMAT2(ColorNear, pixelOf(0), Red);
        // The last quad shows that the whole batch was drawn: for ten quads it is number 9, an odd
        // one, so it is blue.
        EXPECT_PRED_FORMAT2(ColorNear, pixelOf(count - 1), (count - 1) % 2 == 0 ? Red : Blue);
        if (count > 1)
        {
            // Between the first two quads nothing is drawn.
            const glm::vec2 gap = centre(0) + glm::vec2(cell * 0.5f, 0.0f);
            EXPECT_PRED_FORMAT2(ColorNear,
                                At(static_cast<int>((gap.x + 1.0f) * 0.5f * Size),
                                   static_cast<int>((1.0f - gap.y) * 0.5f * Size)),
                                Black);
        }
    }
}

TEST_F(GlRenderDeviceTest, BrokenShadersGiveZeroAndLogTheDriversReason)
{
    struct Case
    {
        const char* Name;
        const char* Vertex;
        const char* Fragment;
        const char* Expected;
    };
    // In the third case both stages compile alone, but they declare uTint as vec4 and as vec3, so
    // the failure can only appear when they are linked.
    const Case cases[] = {
        {"vertex typo", "void main() { gl_Position = vec4(0.0) }", PlainFragment, "vertex stage does not compile"},
        {"fragment typo", PlainVertex, "out vec4 fragColor; void main() { fragColor = vec4(1.0) + ; }",
         "fragment stage does not compile"},
        {"stages disagree on a uniform", PlainVertex,
         "uniform vec3 uTint; out vec4 fragColor; void main() { fragColor = vec4(uTint, 1.0); }", "does not link"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LogCapture capture;
        EXPECT_EQ(Device->CreateShader(c.Name, c.Vertex, c.Fragment), 0u);
        // This must stop the test on failure, because the next line takes the first record without
        // checking that there is one.
        ASSERT_EQ(capture.CountLevel(LogLevel::Error), 1);
        const std::string& line = capture.Records()[0].Message;
        EXPECT_NE(line.find(std::string("shader '") + c.Name + "'"), std::string::npos) << line;
        const std::size_t reason = line.find(c.Expected);
        ASSERT_NE(reason, std::string::npos) << line;
        // The driver's info log follows the reason.
        EXPECT_GT(line.size(), reason + std::string(c.Expected).size() + 4) << line;
        EXPECT_EQ(line.find("(no info log)"), std::string::npos) << line;
    }
}

TEST_F(GlRenderDeviceTest, DrawsNamingMissingObjectsAreSkipped)
{
    const GpuHandle mesh = Device->CreateMesh(FullScreen());
    const GpuHandle gone = Device->CreateMesh(FullScreen());
    // This handle was valid once, so the device must notice that it no longer names a mesh.
    Device->DestroyMesh(gone);
    struct Case
    {
        const char* Name;
        GpuHandle Shader;
        GpuHandle Mesh;
    };
    const Case cases[] = {
        {"shader 0 (a failed compile)", 0, mesh},
        {"mesh 0", Plain, 0},
        {"unknown shader", 9999, mesh},
        {"destroyed mesh", Plain, gone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The background is green and the draw would be red, so a draw that was not skipped is
        // visible at the centre.
        Device->BeginFrame(Size, Size, Green);
        Device->Draw(Command(c.Shader, c.Mesh, Red));
        Device->EndFrame();
        EXPECT_EQ(Device->GetStats().DrawCalls, 0);
        // Reading also checks for GL errors, so a skipped draw must not have passed a bad object
        // to the driver.
        Read();
        EXPECT_PRED_FORMAT2(ColorNear, At(32, 32), Green);
    }
}

TEST_F(GlRenderDeviceTest, BlendModesMixWithWhatIsBehind)
{
    const GpuHandle mesh = Device->CreateMesh(FullScreen(glm::vec4(1, 0, 0, 0.5f)));
    struct Case
    {
        BlendMode Mode;
        glm::vec4 Expected;
    };
    // Half red over blue: alpha gives 0.5 red plus 0.5 blue, additive gives 0.5 red plus the full
    // blue, and opaque ignores the alpha and leaves pure red.
    const Case cases[] = {
        {BlendMode::Opaque, {1, 0, 0, 1}},
        {BlendMode::Alpha, {0.5f, 0, 0.5f, 1}},
        {BlendMode::Additive, {0.5f, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        Device->BeginFrame(Size, Size, Blue);
        DrawCommand command = Command(Plain, mesh);
        command.Blend = c.Mode;
        Device->Draw(command);
        Device->EndFrame();
        Read();
        EXPECT_PRED_FORMAT2(ColorNear, At(32, 32), c.Expected);
    }
}

TEST_F(GlRenderDeviceTest, DepthTestAndWriteDecideWhatStaysInFront)
{
    // The vertex shader passes z through with w = 1, so -0.5 is nearer than 0.5 in GL's depth
    // range. The nearer quad is drawn first, so that only the depth test can keep it in front.
    const GpuHandle nearRed = Device->CreateMesh(Quad({-1, -1}, {1, 1}, -0.5f, Red));
    const GpuHandle farGreen = Device->CreateMesh(Quad({-1, -1}, {1, 1}, 0.5f, Green));
    struct Case
    {
        const char* Name;
        bool bTest;
        bool bNearWrites;
        glm::vec4 Expected;
    };
    const Case cases[] = {
        {"tested and written: the near quad stays", true, true, Red},
        {"not tested: the later quad covers it", false, true, Green},
        {"near quad leaves no depth: the far one covers it", true, false, Green},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The cases share one device, so beginning a frame has to clear depth as well as colour.
        // Depth left by the near quad of the first case would hide the green one in the third.
        Device->BeginFrame(Size, Size, Black);
        DrawCommand first = Command(Plain, nearRed);
        first.bDepthTest = c.bTest;
        first.bDepthWrite = c.bNearWrites;
        Device->Draw(first);
        DrawCommand second = Command(Plain, farGreen);
        second.bDepthTest = c.bTest;
        Device->Draw(second);
        Device->EndFrame();
        Read();
        EXPECT_PRED_FORMAT2(ColorNear, At(32, 32), c.Expected);
    }
}

TEST_F(GlRenderDeviceTest, BackFacesAreCulledOnlyWhenAsked)
{
    const GpuHandle front = Device->CreateMesh(Quad({-1, -1}, {1, 1}, 0.0f, Red, false));
    const GpuHandle back = Device->CreateMesh(Quad({-1, -1}, {1, 1}, 0.0f, Red, true));
    struct Case
    {
        const char* Name;
        GpuHandle Mesh;
        bool bCull;
        glm::vec4 Expected;
    };
    // The last case follows one with culling on, so it also shows that the setting does not stick
    // from an earlier draw.
    const Case cases[] = {
        {"counter-clockwise, culling", front, true, Red},
        {"clockwise, culling", back, true, Black},
        {"clockwise, no culling", back, false, Red},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Device->BeginFrame(Size, Size, Black);
        DrawCommand command = Command(Plain, c.Mesh);
        command.bCullBackFaces = c.bCull;
        Device->Draw(command);
        Device->EndFrame();
        Read();
        EXPECT_PRED_FORMAT2(ColorNear, At(32, 32), c.Expected);
    }
}

TEST_F(GlRenderDeviceTest, TextureRowsStartAtTheTopWithVZero)
{
    const GpuHandle shader = Device->CreateShader("textured", PlainVertex, TexturedFragment);
    ASSERT_NE(shader, 0u);
    // Two rows: red on top, green below; then replaced by blue over red.
    const std::uint8_t redOverGreen[] = {255, 0, 0, 255, 0, 255, 0, 255};
    const std::uint8_t blueOverRed[] = {0, 0, 255, 255, 255, 0, 0, 255};
    const GpuHandle texture = Device->CreateTexture(1, 2, redOverGreen, false);
    const GpuHandle mesh = Device->CreateMesh(FullScreen());
    struct Case
    {
        const char* Name;
        const std::uint8_t* Rows;
        glm::vec4 Top;
        glm::vec4 Bottom;
    };
    const Case cases[] = {
        {"as created", nullptr, Red, Green},
        {"after an update", blueOverRed, Blue, Red},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The first case keeps the pixels given at creation. The second replaces them under the
        // same handle, so the draw needs no new texture.
        if (c.Rows)
        {
            Device->UpdateTexture(texture, 1, 2, c.Rows);
        }
        DrawTextured(shader, mesh, texture);
        // Rows 4 and 60 lie near the top and bottom edges, well away from the middle where the two
        // texture rows meet.
        EXPECT_PRED_FORMAT2(ColorNear, At(32, 4), c.Top);
        EXPECT_PRED_FORMAT2(ColorNear, At(32, 60), c.Bottom);
    }
}

TEST_F(GlRenderDeviceTest, ACoverageTextureSamplesAsWhiteWithTheCoverageAsAlpha)
{
    // Red shows the sampled alpha, green the smallest of the sampled colour's channels.
    const GpuHandle shader = Device->CreateShader("coverage", PlainVertex, R"(
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColor;
void main()
{
    vec4 t = texture(uTexture, vTexCoord);
    fragColor = vec4(t.a, min(t.r, min(t.g, t.b)), 0.0, 1.0);
}
)");
    ASSERT_NE(shader, 0u);
    // One byte for each pixel. At width 1 a row is a single byte, less than GL's default row
    // alignment of four, so the second row is found only if rows are read as tightly packed.
    const std::uint8_t fullOverQuarter[] = {255, 64};
    const std::uint8_t noneOverHalf[] = {0, 128};
    const GpuHandle texture = Device->CreateCoverageTexture(1, 2, fullOverQuarter, false);
    const GpuHandle mesh = Device->CreateMesh(FullScreen());
    struct Case
    {
        const char* Name;
        const std::uint8_t* Rows;
        float Top;
        float Bottom;
    };
    const Case cases[] = {
        {"as created", nullptr, 1.0f, 64.0f / 255.0f},
        {"after an update", noneOverHalf, 0.0f, 128.0f / 255.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        if (c.Rows)
        {
            Device->UpdateCoverageTexture(texture, 1, 2, c.Rows);
        }
        DrawTextured(shader, mesh, texture);
        // Green is the smallest of the three colour channels, so a value of 1 proves that all
        // three were sampled as white.
        EXPECT_PRED_FORMAT2(ColorNear, At(32, 4), glm::vec4(c.Top, 1.0f, 0.0f, 1.0f));
        EXPECT_PRED_FORMAT2(ColorNear, At(32, 60), glm::vec4(c.Bottom, 1.0f, 0.0f, 1.0f));
    }
}

TEST_F(GlRenderDeviceTest, MeshUpdatesAndIndexRanges)
{
    const GpuHandle mesh = Device->CreateMesh(Quad({-1, -1}, {0, 1}, 0.0f, Red), true);
    // The new shape is on the other side, so the black left half shows that the old vertices are
    // gone and not merely drawn over.
    Device->UpdateMesh(mesh, Quad({0, -1}, {1, 1}, 0.0f, Blue));
    Device->BeginFrame(Size, Size, Black);
    Device->Draw(Command(Plain, mesh));
    Device->EndFrame();
    Read();
    EXPECT_PRED_FORMAT2(ColorNear, At(16, 32), Black);
    EXPECT_PRED_FORMAT2(ColorNear, At(48, 32), Blue);

    // The first triangle of a full-screen quad is its lower-right half.
    const GpuHandle full = Device->CreateMesh(FullScreen(Green));
    Device->BeginFrame(Size, Size, Black);
    DrawCommand half = Command(Plain, full);
    // Takes the first three of six indices: bottom left, bottom right and top right.
    half.IndexCount = 3;
    Device->Draw(half);
    Device->EndFrame();
    EXPECT_EQ(Device->GetStats().Triangles, 1);
    Read();
    EXPECT_PRED_FORMAT2(ColorNear, At(56, 56), Green);
    EXPECT_PRED_FORMAT2(ColorNear, At(8, 8), Black);

    MeshData lines = Quad({-1, -1}, {1, 1});
    // The same six indices now describe three lines, which count as a draw call but add no
    // triangles.
    lines.Primitive = PrimitiveType::Lines;
    const GpuHandle lineMesh = Device->CreateMesh(lines);
    Device->BeginFrame(Size, Size, Black);
    Device->Draw(Command(Plain, lineMesh));
    Device->EndFrame();
    EXPECT_EQ(Device->GetStats().DrawCalls, 1);
    EXPECT_EQ(Device->GetStats().Triangles, 0);
}

TEST_F(GlRenderDeviceTest, ReadPixelsNeedsAFinishedFrame)
{
    // No frame has been drawn yet, so there is nothing to read. The call made between beginning
    // and ending a frame must be refused as well.
    EXPECT_FALSE(Device->ReadPixels(Pixels, Width, Height));
    EXPECT_FALSE(Device->IsEs());
    Device->BeginFrame(Size, Size, Green);
    EXPECT_FALSE(Device->ReadPixels(Pixels, Width, Height));
    Device->EndFrame();
    Read();
    EXPECT_PRED_FORMAT2(ColorNear, At(0, 0), Green);
}

namespace
{
// The same bodies on a GLES 3.0 context.
class GlesRenderDeviceTest : public GlRenderDeviceTest
{
protected:
    static void SetUpTestSuite()
    {
        // Has to be set before the shared setup runs, because that is where the window is opened
        // with it.
        Api = GlApi::EsOnly;
        GlRenderDeviceTest::SetUpTestSuite();
    }
};
} // namespace

TEST_F(GlesRenderDeviceTest, SameShaderBodiesDrawOnGles)
{
    EXPECT_TRUE(Device->IsEs());
    EXPECT_TRUE(TheWindow->IsEs());
    const GpuHandle textured = Device->CreateShader("textured", PlainVertex, TexturedFragment);
    const GpuHandle instanced = Device->CreateShader("instanced", InstancedVertex, InstancedFragment);
    EXPECT_NE(textured, 0u);
    EXPECT_NE(instanced, 0u);
    const GpuHandle mesh = Device->CreateMesh(Quad({-1, 0}, {1, 1}));
    // Offset (0, -0.5), half size 0.5 and one unused value, then blue. This covers pixels 16 to 48
    // across and 32 to 64 down, so the probe at (32, 48) is inside.
    const float instance[] = {0.0f, -0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    Device->BeginFrame(Size, Size, Black);
    Device->Draw(Command(Plain, mesh, Red));
    // Command also sets uTint and uOffset, which this shader does not declare. The error check
    // while reading requires that such names cause no GL error.
    DrawCommand batch = Command(instanced, Device->CreateMesh(Quad({-1, -1}, {1, 1})));
    batch.InstanceData = instance;
    batch.InstanceCount = 1;
    batch.InstanceVec4s = 2;
    Device->Draw(batch);
    Device->EndFrame();
    Read();
    EXPECT_PRED_FORMAT2(ColorNear, At(32, 8), Red);
    EXPECT_PRED_FORMAT2(ColorNear, At(32, 48), Blue);
}
