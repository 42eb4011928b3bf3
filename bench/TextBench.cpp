// Costs of building a frame of text: cube labels in the scene and a header of UI text.
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLabel3D.h"
#include "engine/render/text/TextRenderer3D.h"
#include "engine/render/ui/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <benchmark/benchmark.h>

#include <string>

// 200 cubes with a number on each of their six faces, every tenth one moving.
static void BM_CubeLabels1200(benchmark::State& state)
{
    // Everything up to the loop is setup, so the measured time covers only moving the cubes,
    // beginning the frame and rendering the labels.
    tessel::NullRenderDevice device;
    tessel::Engine engine;
    tessel::FontLibrary fonts;
    tessel::TextRenderer3D renderer(fonts);
    tessel::Camera& camera = *engine.CreateObject("Camera").AddComponent<tessel::Camera>();
    std::vector<tessel::Transform*> cubes;
    for (int i = 0; i < 200; ++i)
    {
        tessel::SceneObject& cube = engine.CreateObject("Cube");
        cubes.push_back(&cube.GetTransform());
        for (int face = 0; face < 6; ++face)
        {
            tessel::SceneObject& side = engine.CreateObject("Face");
            side.GetTransform().SetParent(&cube.GetTransform(), false);
            // The shift gives 2 for i = 0, 65536 for i = 15, then 2 again for i = 16, so the
            // labels use sixteen different texts of one to five digits.
            side.AddComponent<tessel::TextLabel3D>()->Text = std::to_string(2 << (i % 16));
        }
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 0.01f;
        // The step of 10 moves 20 cubes and, through the parent link, the 120 labels on them; the
        // other 1080 labels stay where they were.
        for (std::size_t i = 0; i < cubes.size(); i += 10)
        {
            cubes[i]->SetPosition({x, 0.0f, static_cast<float>(i)});
        }
        device.BeginFrame(540, 960, glm::vec4(0.0f));
        renderer.Render(engine, device, camera);
        benchmark::DoNotOptimize(device.GetStats().Triangles);
    }
    // The counter holds the draw count of the last frame, not a sum over the iterations.
    state.counters["draws"] = static_cast<double>(renderer.GetLastDrawCount());
}
BENCHMARK(BM_CubeLabels1200);

// A header of ten text labels laid out again every frame.
static void BM_UiText10(benchmark::State& state)
{
    // The screen size is set before the canvas exists and matches the 540 by 960 frame begun in
    // the loop.
    tessel::Screen::SetSize(540, 960);
    tessel::NullRenderDevice device;
    tessel::Engine engine;
    tessel::FontLibrary fonts;
    tessel::UiRenderer renderer(fonts);
    tessel::Canvas& canvas = *engine.CreateObject("Canvas").AddComponent<tessel::Canvas>();
    for (int i = 0; i < 10; ++i)
    {
        tessel::SceneObject& object = engine.CreateObject("Label");
        object.GetTransform().SetParent(&canvas.GetTransform(), false);
        object.AddComponent<tessel::RectTransform>()->SizeDelta = {800.0f, 100.0f};
        // The numbers run from 1000 to 1009, so the ten texts differ but all have 16 characters.
        object.AddComponent<tessel::TextLabel>()->Text = "BEST SCORE: " + std::to_string(1000 + i);
    }
    for (auto _ : state)
    {
        device.BeginFrame(540, 960, glm::vec4(0.0f));
        renderer.Render(engine, device);
        benchmark::DoNotOptimize(device.GetStats().Triangles);
    }
    state.counters["draws"] = static_cast<double>(renderer.GetLastDrawCount());
    // The size is static state that would otherwise carry over into benchmarks run later in the
    // same process.
    tessel::Screen::ResetToDefault();
}
BENCHMARK(BM_UiText10);
