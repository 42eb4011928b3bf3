// The CPU side of drawing a game frame: 200 cubes of one mesh with their shadow blobs, a
// merge burst and a flying trail, through the null device (the GPU's share is not in it).
#include "engine/core/Engine.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/scene/MeshBuilder.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticlePresets.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/render/scene/TrailRenderer.h"

#include <benchmark/benchmark.h>

static void BM_SceneFrame200Cubes(benchmark::State& state)
{
    using namespace tessel;
    Engine engine;
    SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 8, -10});
    cameraObject.GetTransform().SetEulerAngles({35, 0, 0});
    Camera& camera = *cameraObject.AddComponent<Camera>();
    auto mesh = Mesh::Create(MeshBuilder::RoundedBox(0.1f, 4));
    auto material = std::make_shared<Material>("Cube");
    for (int i = 0; i < 200; ++i)
    {
        SceneObject& cube = engine.CreateObject("Cube");
        cube.GetTransform().SetPosition({static_cast<float>(i % 20) * 1.1f, 0.5f, static_cast<float>(i / 20) * 1.1f});
        cube.AddComponent<MeshRenderer>(mesh, material)->GetMaterial().SetColor("_MainColor", {1, 0.5f, 0.2f, 1});
    }
    ParticleSystem& burst = *engine.CreateObject("Burst").AddComponent<ParticleSystem>();
    ParticlePresets::MergeBurst(burst, {1, 1, 0, 1});
    burst.bLooping = true;
    burst.Seed = 1;
    burst.Play();
    engine.CreateObject("Flyer").AddComponent<TrailRenderer>();
    engine.RunFrames(10, 1.0f / 60.0f);

    NullRenderDevice device;
    SceneRenderer renderer;
    for (auto _ : state)
    {
        renderer.Render(engine, device, camera);
        benchmark::DoNotOptimize(device.GetStats().DrawCalls);
    }
}
BENCHMARK(BM_SceneFrame200Cubes);
