// A whole frame drawn for real under the offscreen driver (EGL + the software rasteriser):
// 200 instanced cubes, each with a number label, and a particle burst. A figure to watch
// as the renderer changes, not a pass/fail test; on a software rasteriser it measures the
// CPU side and the fill of 540 × 960 pixels.
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshBuilder.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticlePresets.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/text/TextLabel3D.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using namespace tessel;

// Sets the cubes out in ten rows of 20, with x from -7 to 6.3 and z from 0 to 9.9, in front of a
// raised camera that is tilted down at them.
void BuildScene(Engine& engine)
{
    SceneObject& eye = engine.CreateObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 7.0f, -7.0f});
    eye.GetTransform().SetEulerAngles({40.0f, 0.0f, 0.0f});
    eye.AddComponent<Camera>();
    engine.CreateObject("Light").AddComponent<Light>();
    auto mesh = Mesh::Create(MeshBuilder::RoundedBox());
    // One mesh and one material are handed to all 200 renderers; only the colour set below
    // differs, its red running from 0.3 to 0.93 over ten cubes.
    auto material = std::make_shared<Material>("Cube");
    for (int i = 0; i < 200; ++i)
    {
        SceneObject& cube = engine.CreateObject("Cube");
        cube.GetTransform().SetPosition({static_cast<float>(i % 20) * 0.7f - 7.0f, 0.5f, static_cast<float>(i / 20) * 1.1f});
        cube.AddComponent<MeshRenderer>(mesh, material)->GetMaterial().SetColor(
            "_MainColor", {0.3f + 0.07f * static_cast<float>(i % 10), 0.5f, 0.8f, 1.0f});
        SceneObject& label = engine.CreateObject("Label");
        label.GetTransform().SetParent(&cube.GetTransform(), false);
        // The offset is relative to the cube, on the side towards the camera at z = -7.
        label.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.505f});
        // Gives the powers of two from 2 (i = 0) to 2048 (i = 10), then starts again at 2, so
        // label lengths vary from one to four digits.
        label.AddComponent<TextLabel3D>()->Text = std::to_string(2 << (i % 11));
    }
    SceneObject& burst = engine.CreateObject("Burst");
    burst.GetTransform().SetPosition({0.0f, 1.0f, 4.0f});
    ParticleSystem* particles = burst.AddComponent<ParticleSystem>();
    ParticlePresets::MergeBurst(*particles, {1.0f, 0.8f, 0.3f, 1.0f});
    // Set after the preset, so the preset cannot overwrite it; looping keeps particles coming for
    // the whole run instead of one burst dying away.
    particles->bLooping = true;
    particles->Seed = 3;
    particles->Play();
}
} // namespace

static void BM_RenderFrame200LabelledCubesOffscreen(benchmark::State& state)
{
    // SDL reads this when its video side starts, so it must be set before the window is opened;
    // the final 1 replaces any value already there.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.bHidden = true;
    // With vsync on, SwapBuffers could wait for a display refresh and the wait would be timed.
    options.bVsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window)
    {
        state.SkipWithError(("no offscreen GL window: " + error).c_str());
        return;
    }
    {
        // The inner scope destroys the renderer, device and engine while the window, and with it
        // the GL context, still exists.
        Engine engine;
        GlRenderDevice device;
        FrameRenderer renderer;
        BuildScene(engine);
        // Three untimed frames keep one-off work on first use out of the measurement.
        for (int i = 0; i < 3; ++i)
        {
            engine.Step(1.0f / 60.0f);
            renderer.RenderFrame(engine, device);
            window->SwapBuffers();
        }
        for (auto _ : state)
        {
            engine.Step(1.0f / 60.0f);
            renderer.RenderFrame(engine, device);
            window->SwapBuffers();
        }
        state.counters["drawCalls"] = renderer.GetStats().TotalDrawCalls;
        // GPU resources are released while the device is still alive to free them.
        renderer.ReleaseResources(device);
    }
    Screen::ResetToDefault();
}
BENCHMARK(BM_RenderFrame200LabelledCubesOffscreen)->Unit(benchmark::kMillisecond)->MinTime(1.0);
