// Whole frames drawn for real (offscreen GL): a scene of cubes with number labels goes
// through the scene, text and UI renderers and comes out as the expected pixels.
#include "../../platform/OffscreenWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshBuilder.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/text/TextLabel3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tessel;

namespace
{
constexpr int Width = 270;
constexpr int Height = 480;

// The window is shared by the suite, while the engine, scene, renderer and device are new for each
// test.
class RenderedFrame : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TheWindow = test::OpenOffscreenWindow(Width, Height, SkipReason); }
    static void TearDownTestSuite()
    {
        TheWindow.reset();
        Screen::ResetToDefault();
    }

    void SetUp() override
    {
        if (!TheWindow)
        {
            GTEST_SKIP() << SkipReason;
        }
        // The camera's screen positions are compared with real pixels, so the screen has to have
        // the window's size.
        Screen::SetSize(Width, Height);
        SceneObject& eye = TheEngine.CreateObject("Camera");
        // Above and behind the origin, pitched 25 degrees down and looking toward +z. The cube
        // faces it sees are those at local z = -0.5, where labels go.
        eye.GetTransform().SetPosition({0.0f, 3.0f, -6.0f});
        eye.GetTransform().SetEulerAngles({25.0f, 0.0f, 0.0f});
        MainCamera = eye.AddComponent<Camera>();
        MainCamera->BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        SceneObject& sun = TheEngine.CreateObject("Light");
        sun.GetTransform().SetEulerAngles({50.0f, 0.0f, 0.0f});
        sun.AddComponent<Light>();
    }
    void TearDown() override
    {
        // Null when the test was skipped or never drew. Otherwise the renderer has to give back
        // its GPU resources while the device still exists.
        if (Device)
        {
            Renderer.ReleaseResources(*Device);
        }
    }

    MeshRenderer& AddCube(const glm::vec3& position, const glm::vec4& color, const std::string& label = "")
    {
        SceneObject& cube = TheEngine.CreateObject("Cube");
        cube.GetTransform().SetPosition(position);
        MeshRenderer* renderer = cube.AddComponent<MeshRenderer>(CubeMesh, CubeMaterial);
        // GetMaterial gives this renderer a copy of its own, so the colour does not spread to
        // other cubes built on CubeMaterial.
        renderer->GetMaterial().SetColor("_MainColor", color);
        if (!label.empty())
        {
            SceneObject& text = TheEngine.CreateObject("Label");
            text.GetTransform().SetParent(&cube.GetTransform(), false);
            // The cube's face is at -0.5; the extra 0.005 lifts the text just in front of it, so
            // the two do not compete at the same depth.
            text.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.505f});
            TextLabel3D* label3d = text.AddComponent<TextLabel3D>();
            label3d->Text = label;
            label3d->Size = 0.6f;
        }
        return *renderer;
    }

    void Draw()
    {
        // Created on the first call and kept, so later frames in the same test reuse the device
        // and what the renderer holds on it.
        if (!Device)
        {
            Device = std::make_unique<GlRenderDevice>();
        }
        TheEngine.Step(1.0f / 60.0f);
        Renderer.RenderFrame(TheEngine, *Device);
    }

    // x from the left, y from the top.
    glm::ivec3 At(const std::vector<std::uint8_t>& pixels, int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    glm::ivec2 PixelOf(const glm::vec3& world) const
    {
        // Screen points count y from the bottom and pixel rows from the top, so y = 0 becomes row
        // 479.
        const glm::vec3 screen = MainCamera->WorldToScreenPoint(world);
        return {static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y)};
    }

    static inline std::unique_ptr<Window> TheWindow;
    static inline std::string SkipReason;
    Engine TheEngine;
    // Points at a component of an object made through TheEngine; the fixture does not own it.
    Camera* MainCamera = nullptr;
    std::shared_ptr<Mesh> CubeMesh = Mesh::Create(MeshBuilder::RoundedBox());
    std::shared_ptr<Material> CubeMaterial = std::make_shared<Material>("Cube");
    FrameRenderer Renderer;
    // Declared after Renderer and so destroyed before it, which is why TearDown releases the
    // renderer's resources explicitly.
    std::unique_ptr<GlRenderDevice> Device;
};
} // namespace

TEST_F(RenderedFrame, RedAndBlueCubesAndALabelShowInThePng)
{
    AddCube({-1.2f, 0.5f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f}, "8");
    AddCube({1.2f, 0.5f, 0.0f}, {0.1f, 0.2f, 0.9f, 1.0f});
    Draw();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(Device->ReadPixels(pixels, width, height));
    const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "tessel-rendered-frame.png";
    ASSERT_TRUE(PngFile::Write(png.string(), pixels, width, height));
    // Reads into the same variables, so the checks below judge what went through the file and not
    // the device's own buffer.
    ASSERT_TRUE(PngFile::Read(png.string(), pixels, width, height));
    std::filesystem::remove(png);
    ASSERT_EQ(width, Width);
    ASSERT_EQ(height, Height);

    // The blue cube's face centre is blue; the background far above the cubes is black.
    const glm::ivec2 blue = PixelOf({1.2f, 0.5f, -0.5f});
    const glm::ivec3 bluePixel = At(pixels, blue.x, blue.y);
    // Lighting changes the exact shade, so the test asks for strong blue that clearly outweighs
    // red instead of one fixed colour.
    EXPECT_GT(bluePixel.b, 120);
    EXPECT_GT(bluePixel.b, 2 * bluePixel.r);
    EXPECT_EQ(At(pixels, Width / 2, 5), glm::ivec3(0));

    // Around the red cube's face centre: red face pixels and the white digit both appear.
    const glm::ivec2 red = PixelOf({-1.2f, 0.5f, -0.5f});
    int redPixels = 0;
    int whitePixels = 0;
    // A window of 25 by 25, or 625 pixels. Blended pixels at the digit's edges may match neither
    // test, so the limits below are low.
    for (int y = red.y - 12; y <= red.y + 12; ++y)
    {
        for (int x = red.x - 12; x <= red.x + 12; ++x)
        {
            const glm::ivec3 p = At(pixels, x, y);
            redPixels += (p.r > 120 && p.g < 80 && p.b < 80) ? 1 : 0;
            whitePixels += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
        }
    }
    EXPECT_GT(redPixels, 50);
    EXPECT_GT(whitePixels, 10);
}

TEST_F(RenderedFrame, TenAndTwoHundredLabelledCubesCostTheSameDrawCalls)
{
    // The objects stay in the engine between calls, so the second call adds 190 to the first 10
    // and draws 200.
    auto drawCallsFor = [this](int count) {
        for (int i = 0; i < count; ++i)
        {
            // Twenty cubes per row, x from -6 to 5.4, with each further row 0.8 deeper. The labels
            // cycle through ten powers of two, from 2 to 1024.
            const float x = static_cast<float>(i % 20) * 0.6f - 6.0f;
            const float z = static_cast<float>(i / 20) * 0.8f + 2.0f;
            AddCube({x, 0.5f, z}, {0.2f, 0.8f, 0.3f, 1.0f}, std::to_string(2 << (i % 10)));
        }
        Draw();
        return Device->GetStats().DrawCalls;
    };
    const int ten = drawCallsFor(10);
    const int twoHundred = drawCallsFor(190);
    // Without this, two frames that drew nothing would count as equal.
    EXPECT_GT(ten, 0);
    EXPECT_EQ(ten, twoHundred);
    EXPECT_GE(Device->GetStats().Instances, 200); // every cube drawn, as instances
}
