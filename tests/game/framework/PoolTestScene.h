#pragma once
// Shared set-up of the object pool tests: a scene "MyMain" whose builder places the pool
// manager on an object "ObjectPool" and configures it, the way a real scene does before
// the manager's Awake runs.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/framework/IPoolObject.h"
#include "game/framework/PoolObject.h"
#include "game/framework/TheObjectPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pooltest
{
using namespace tessel;
using namespace tessel::game;

// Counts the pool's begin/end-of-play calls on a copy.
class PlayProbe : public Component, public IPoolObject
{
public:
    int BeginPlays = 0;
    int EndPlays = 0;
    void PoolBeginPlay() override { ++BeginPlays; }
    void PoolEndPlay() override { ++EndPlays; }
};

inline PoolObject& Pooled(const SceneObject* object)
{
    EXPECT_NE(object, nullptr);
    PoolObject* pooled = object ? object->GetComponent<PoolObject>() : nullptr;
    EXPECT_NE(pooled, nullptr);
    return *pooled;
}

inline PlayProbe& Probe(const SceneObject* object) { return *object->GetComponent<PlayProbe>(); }

// A template `name` with PoolObject (unless `bPooled` is false) and PlayProbe.
inline SceneObject& MakeTemplate(Scene& scene, std::string name, bool bPooled = true)
{
    SceneObject& prefab = scene.CreateTemplate(std::move(name));
    if (bPooled)
    {
        prefab.AddComponent<PoolObject>();
    }
    prefab.AddComponent<PlayProbe>();
    return prefab;
}

using Configure = std::function<void(Scene&, TheObjectPool&)>;

// Loads the scene and returns its registered manager.
inline TheObjectPool& LoadPoolScene(Engine& engine, const Configure& configure)
{
    engine.GetScenes().Register("MyMain", [configure](Scene& scene) {
        SceneObject& holder = scene.CreateObject("ObjectPool");
        TheObjectPool* pool = holder.AddComponent<TheObjectPool>();
        if (configure)
        {
            configure(scene, *pool);
        }
    });
    engine.GetScenes().LoadScene("MyMain");
    EXPECT_TRUE(TheObjectPool::Exist());
    return *TheObjectPool::I();
}

// One pool of `size` copies of a template "Cube" under `tag`.
inline Configure SinglePool(const std::string& tag, int size, ResizePolicy resize, float lifetime = -1.0f)
{
    return [=](Scene& scene, TheObjectPool& pool) {
        SceneObject& prefab = MakeTemplate(scene, "Cube");
        prefab.GetComponent<PoolObject>()->Lifetime = lifetime;
        pool.Pools.push_back(Pool{tag, MakePrefabList({&prefab}), size, resize});
    };
}

inline GOPool& LivePool(std::string_view tag)
{
    GOPool* pool = TheObjectPool::I()->FindPool(tag);
    EXPECT_NE(pool, nullptr) << tag;
    return *pool;
}

// Ids of the copies waiting in the queue, head first.
inline std::vector<int> QueuedIds(const GOPool& pool)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < pool.AvailableObjects.Size(); ++i)
    {
        const PoolObject* copy = pool.AvailableObjects[i].Get();
        ids.push_back(copy ? copy->PoolID : -100);
    }
    return ids;
}

// A scene with the pool manager, loaded by the test through LoadPoolScene.
class PoolSceneTest : public ::testing::Test
{
protected:
    TheObjectPool& LoadPoolScene(const Configure& configure) { return pooltest::LoadPoolScene(TheEngine, configure); }
    TheObjectPool& LoadSinglePool(const std::string& tag, int size, ResizePolicy resize, float lifetime = -1.0f)
    {
        return LoadPoolScene(SinglePool(tag, size, resize, lifetime));
    }

    Engine TheEngine;
    LogCapture Logs;
};
} // namespace pooltest
