// Handing a pooled copy out and taking it back, the cost every cube, perk and effect pays.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/framework/PoolObject.h"
#include "game/framework/TheObjectPool.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace tessel;
using namespace tessel::game;

void LoadPool(Engine& engine, int size, ResizePolicy resize)
{
    engine.GetScenes().Register("Bench", [size, resize](Scene& scene) {
        SceneObject& prefab = scene.CreateTemplate("Cube");
        prefab.AddComponent<PoolObject>();
        TheObjectPool* pool = scene.CreateObject("ObjectPool").AddComponent<TheObjectPool>();
        pool->Pools.push_back(Pool{"CubePrefab", MakePrefabList({&prefab}), size, resize});
    });
    engine.GetScenes().LoadScene("Bench");
}

// Enabling a copy appends it to the engine's update list, which is compacted once a
// frame; a frame is run (untimed) every so often so the list stays at its frame size.
constexpr int CyclesPerFrame = 256;

void RunFrameUntimed(benchmark::State& state, Engine& engine)
{
    state.PauseTiming();
    engine.Step(0.02f);
    state.ResumeTiming();
}

void BM_PoolGetPutBack(benchmark::State& state)
{
    Engine engine;
    LoadPool(engine, 16, ResizePolicy::LIMIT);
    const glm::vec3 position(0.0f, 1.0f, 2.0f);
    const glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    int cycles = 0;
    for (auto _ : state)
    {
        SceneObject* copy = TheObjectPool::Get("CubePrefab", position, rotation, true);
        TheObjectPool::PutBack(copy->GetComponent<PoolObject>());
        if (++cycles % CyclesPerFrame == 0)
        {
            RunFrameUntimed(state, engine);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolGetPutBack);

// Every copy is out, so each request takes one back first.
void BM_PoolReuseWhenDry(benchmark::State& state)
{
    Engine engine;
    LoadPool(engine, static_cast<int>(state.range(0)), ResizePolicy::REUSE);
    for (int i = 0; i < state.range(0); ++i)
    {
        TheObjectPool::Get("CubePrefab", true);
    }
    int cycles = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(TheObjectPool::Get("CubePrefab", true));
        if (++cycles % CyclesPerFrame == 0)
        {
            RunFrameUntimed(state, engine);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolReuseWhenDry)->Arg(8)->Arg(64);
} // namespace
