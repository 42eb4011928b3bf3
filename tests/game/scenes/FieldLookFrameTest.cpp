// The game field drawn for real (offscreen GL) at the phone's 540 x 960: a start layout
// of numbered cubes, a cube waiting with its aim line, the perks and the effects. Each
// frame is also written as a PNG next to the test program's working folder, to be looked
// at.
#include "FieldTestScene.h"

#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "game/scenes/StartLayouts.h"
#include "tests/engine/platform/OffscreenWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
constexpr int Width = 540;
constexpr int Height = 960;

// Hue in degrees and saturation (HSV) of a colour in [0, 255] or [0, 1] (same result).
glm::vec2 HueSaturation(const glm::vec3& c)
{
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    const float span = high - low;
    if (high <= 0.0f || span <= 0.0f)
    {
        return {0.0f, 0.0f};
    }
    float hue = 0.0f;
    if (high == c.r)
    {
        hue = 60.0f * std::fmod((c.g - c.b) / span + 6.0f, 6.0f);
    }
    else if (high == c.g)
    {
        hue = 60.0f * ((c.b - c.r) / span + 2.0f);
    }
    else
    {
        hue = 60.0f * ((c.r - c.g) / span + 4.0f);
    }
    return {hue, span / high};
}

float HueDistance(float a, float b)
{
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

class FieldLookFrame : public ::testing::Test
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
        Screen::SetSize(Width, Height);
        Random::Global().Seed(2048);
        Field = std::make_unique<fieldtest::FieldScene>(TheEngine);
        MainCamera = Field->Parts.Camera->GetComponent<Camera>();
        ConfigureFieldRenderer(Renderer.GetScene());
    }
    void TearDown() override
    {
        if (Device)
        {
            Renderer.ReleaseResources(*Device);
        }
    }

    // Runs `frames` frames of 1/60 s, draws the last one and reads it back; writes it as
    // `name`.png in the working folder.
    void Draw(const std::string& name, int frames = 1)
    {
        if (!Device)
        {
            Device = std::make_unique<GlRenderDevice>();
        }
        for (int i = 0; i < frames; ++i)
        {
            TheEngine.Step(1.0f / 60.0f);
        }
        Renderer.RenderFrame(TheEngine, *Device);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(Device->ReadPixels(Pixels, width, height));
        ASSERT_EQ(width, Width);
        ASSERT_EQ(height, Height);
        const std::filesystem::path png = std::filesystem::current_path() / (name + ".png");
        EXPECT_TRUE(PngFile::Write(png.string(), Pixels, width, height));
        std::printf("[ frame    ] %s\n", png.string().c_str());
    }

    // The pixel at a world point, or (-1, -1, -1) when it is off screen.
    glm::vec3 At(const glm::vec3& world) const
    {
        const glm::ivec2 p = PixelOf(world);
        if (p.x < 0 || p.y < 0 || p.x >= Width || p.y >= Height)
        {
            return glm::vec3(-1.0f);
        }
        return AtPixel(p.x, p.y);
    }
    glm::vec3 AtPixel(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return {Pixels[i], Pixels[i + 1], Pixels[i + 2]};
    }
    // x from the left, y from the top.
    glm::ivec2 PixelOf(const glm::vec3& world) const
    {
        const glm::vec3 screen = MainCamera->WorldToScreenPoint(world);
        return {static_cast<int>(std::floor(screen.x)), Height - 1 - static_cast<int>(std::floor(screen.y))};
    }

    // Checks that the top face of the cube at field position `local` shows `color`'s hue
    // at four spots between the label and the face's corners.
    void ExpectTopFaceColored(const glm::vec3& local, const glm::vec4& color)
    {
        const glm::vec2 expected = HueSaturation(glm::vec3(color));
        const float reach = 0.3f * FieldLayout::CubeScale;
        for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
        {
            const glm::vec3 world =
                fieldtest::FieldScene::World(local + glm::vec3(corner.x * reach, FieldLayout::CubeHalfSize, corner.y * reach));
            const glm::vec3 pixel = At(world);
            ASSERT_GE(pixel.r, 0.0f) << "off screen";
            const glm::vec2 seen = HueSaturation(pixel);
            EXPECT_LT(HueDistance(seen.x, expected.x), 25.0f) << "cube at z " << local.z << " pixel " << pixel.r << ","
                                                              << pixel.g << "," << pixel.b;
            EXPECT_GT(seen.y, 0.3f);
        }
    }

    static inline std::unique_ptr<Window> TheWindow;
    static inline std::string SkipReason;
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    std::unique_ptr<fieldtest::FieldScene> Field;
    Camera* MainCamera = nullptr;
    FrameRenderer Renderer;
    std::unique_ptr<GlRenderDevice> Device;
    std::vector<std::uint8_t> Pixels;
};
} // namespace

TEST_F(FieldLookFrame, StartLayoutWithAWaitingCubeAndItsAimLine)
{
    const std::vector<StartCubeSpot> layout = StartLayouts()[3];
    for (const StartCubeSpot& spot : layout)
    {
        Field->PlaceCube(spot.Pos, spot.Pow);
    }
    SceneObject& waiting = Field->PlaceCube(FieldLayout::LaunchSpot, 1);
    Field->ShowAimLine(waiting);
    Draw("field-look-start");

    for (const StartCubeSpot& spot : layout)
    {
        ExpectTopFaceColored(spot.Pos, fieldtest::FieldScene::ColorOf(spot.Pow));
    }
    ExpectTopFaceColored(FieldLayout::LaunchSpot, fieldtest::FieldScene::ColorOf(1));

    // The backdrop shows the colour CameraColor picked, shaded but with its hue.
    const glm::vec2 backdrop = HueSaturation(glm::vec3(MainCamera->BackgroundColor));
    const glm::vec2 top = HueSaturation(AtPixel(Width / 2, 30));
    EXPECT_LT(HueDistance(top.x, backdrop.x), 20.0f);
    // The far wall stands out against it: light and cool.
    const glm::vec3 wall = At(fieldtest::FieldScene::World({0.0f, FieldLayout::FloorTop + 0.8f, FieldLayout::FarWallZ}));
    EXPECT_GT(wall.r + wall.g + wall.b, 3.0f * 140.0f);
    EXPECT_GT(wall.b, wall.r);
    // The near edge glows warm.
    const glm::vec3 edge = At(fieldtest::FieldScene::World({1.0f, FieldLayout::FloorTop, FieldLayout::NearEdgeZ + 0.1f}));
    EXPECT_GT(edge.r, 200.0f);
    EXPECT_GT(edge.r, edge.g + 80.0f);
    // The aim line's first dot is clearly darker than the floor just beside it.
    const float dotZ = AimLineLook::StartZ * FieldLayout::CubeScale + 0.1f;
    const glm::vec3 dot = At(fieldtest::FieldScene::World({0.0f, FieldLayout::FloorTop, dotZ}));
    const glm::vec3 beside = At(fieldtest::FieldScene::World({1.0f, FieldLayout::FloorTop, dotZ}));
    EXPECT_LT(dot.r + dot.g + dot.b + 3.0f * 40.0f, beside.r + beside.g + beside.b);
}

TEST_F(FieldLookFrame, BigNumbersAndPerks)
{
    const int pows[] = {6, 7, 8, 9, 10, 11, 12, 13};
    for (int i = 0; i < 8; ++i)
    {
        const float x = -2.6f + static_cast<float>(i % 4) * 1.75f;
        const float z = 3.5f + static_cast<float>(i / 4) * 2.5f;
        Field->PlaceCube({x, 0.0f, z}, pows[i]);
    }
    Field->Place(Field->DoublerTemplate, {0.0f, 0.0f, 2.0f});
    SceneObject& bomb = Field->Place(Field->BombTemplate, FieldLayout::LaunchSpot);
    Field->ShowAimLine(bomb);
    Draw("field-look-perks", 30);
    for (int i = 0; i < 8; ++i)
    {
        const float x = -2.6f + static_cast<float>(i % 4) * 1.75f;
        const float z = 3.5f + static_cast<float>(i / 4) * 2.5f;
        ExpectTopFaceColored({x, 0.0f, z}, fieldtest::FieldScene::ColorOf(pows[i]));
    }
    // The doubler's gold and the bomb's dark ball, each around its top label.
    const glm::vec3 doubler = At(fieldtest::FieldScene::World({0.36f, FieldLayout::CubeHalfSize, 2.0f + 0.36f}));
    EXPECT_GT(doubler.r, 200.0f);
    EXPECT_GT(doubler.r, doubler.b + 80.0f);
    const glm::vec3 ball = At(fieldtest::FieldScene::World({0.36f, 0.3f, -0.2f}));
    EXPECT_LT(ball.r + ball.g + ball.b, 3.0f * 90.0f);
}

TEST_F(FieldLookFrame, Effects)
{
    Field->PlaceCube({0.0f, 0.0f, 6.5f}, 3);
    float x = -2.5f;
    for (SceneObject* prefab : {&BuildMergeEffectTemplate(Field->TheScene), &BuildBombEffectTemplate(Field->TheScene),
                                &BuildDoublerEffectTemplate(Field->TheScene)})
    {
        SceneObject* copy = TheEngine.Instantiate(*prefab);
        copy->GetTransform().SetPosition(fieldtest::FieldScene::World({x, 0.0f, 4.0f}));
        x += 2.5f;
    }
    Draw("field-look-effects-a", 4);
    Draw("field-look-effects-b", 12);
    Draw("field-look-effects-c", 20);
}

TEST_F(FieldLookFrame, AFlyingCubeDrawsItsTrailOverTheFloor)
{
    SceneObject& cube = Field->PlaceCube({-1.0f, 0.0f, 1.0f}, 2);
    cube.GetComponent<Rigidbody>()->SetKinematic(true);
    cube.GetTransform().Find(CubeLook::TrailName)->GetSceneObject().SetActive(true);
    for (int frame = 0; frame < 12; ++frame)
    {
        cube.GetTransform().SetLocalPosition({-1.0f, 0.0f, 1.0f + 0.3f * static_cast<float>(frame)});
        TheEngine.Step(1.0f / 60.0f);
    }
    Draw("field-look-trail");
    EXPECT_EQ(Renderer.GetScene().GetStats().Trails, 1);
    // A few frames behind the cube the streak still shows against the floor (both spots
    // are on the same floor tile).
    const float low = FieldLayout::FloorTop + 0.1f;
    const glm::vec3 onPath = At(fieldtest::FieldScene::World({-1.0f, low, 3.0f}));
    const glm::vec3 beside = At(fieldtest::FieldScene::World({-1.6f, low, 3.0f}));
    EXPECT_GT(glm::distance(onPath, beside), 40.0f);
}

TEST_F(FieldLookFrame, NumbersOfEveryLengthStayOnTheirFacesAndFiveDigitsReadOnTheWaitingCube)
{
    // One cube of each number length across the lane, and a five-digit one waiting.
    const int pows[] = {1, 6, 9, 12, 14, 17, 20};
    for (int i = 0; i < 7; ++i)
    {
        Field->PlaceCube({-2.7f + static_cast<float>(i % 4) * 1.8f, 0.0f, 3.0f + static_cast<float>(i / 4) * 3.0f},
                         pows[i]);
    }
    Field->PlaceCube(FieldLayout::LaunchSpot, 14);
    Draw("field-look-numbers");

    // The waiting cube's top face as drawn, and the white of its number in it.
    glm::ivec2 low(Width, Height);
    glm::ivec2 high(-1, -1);
    const float h = FieldLayout::CubeHalfSize;
    for (const glm::vec2 corner : {glm::vec2(-h, -h), glm::vec2(h, -h), glm::vec2(-h, h), glm::vec2(h, h)})
    {
        const glm::ivec2 p = PixelOf(fieldtest::FieldScene::World({corner.x, h, corner.y}));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    glm::ivec2 inkLow(Width, Height);
    glm::ivec2 inkHigh(-1, -1);
    for (int y = std::max(low.y, 0); y <= std::min(high.y, Height - 1); ++y)
    {
        for (int x = std::max(low.x, 0); x <= std::min(high.x, Width - 1); ++x)
        {
            const glm::vec3 pixel = AtPixel(x, y);
            // The unlit white of the digits, not the light blue-grey of the floor.
            const float least = std::min({pixel.r, pixel.g, pixel.b});
            if (least > 200.0f && std::max({pixel.r, pixel.g, pixel.b}) - least < 15.0f)
            {
                inkLow = glm::min(inkLow, glm::ivec2(x, y));
                inkHigh = glm::max(inkHigh, glm::ivec2(x, y));
            }
        }
    }
    ASSERT_GE(inkHigh.y, 0) << "no number on the waiting cube's top";
    EXPECT_GE(inkHigh.y - inkLow.y + 1, 12) << "the digits' height in pixels";
    std::printf("[ measure  ] five digits on the waiting cube: %d px tall\n", inkHigh.y - inkLow.y + 1);
    // With room to spare on both sides of the face.
    EXPECT_GT(inkLow.x, low.x + 2);
    EXPECT_LT(inkHigh.x, high.x - 2);
}
