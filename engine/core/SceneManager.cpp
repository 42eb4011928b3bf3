#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <vector>

namespace tessel
{
SceneManager::SceneManager(Engine& engine)
    : OwningEngine(engine), Active(std::make_unique<Scene>(engine, "Untitled", false)),
      Kept(std::make_unique<Scene>(engine, "KeptAcrossLoads", true))
{
    Active->bAwake = true;
    Kept->bAwake = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder)
{
    assert(builder);
    Builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const { return Builders.count(std::string(name)) > 0; }

bool SceneManager::LoadScene(std::string_view name)
{
    if (!IsRegistered(name))
    {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    if (OwningEngine.IsInFrame())
    {
        // Replacing the scene under a running callback would destroy its caller.
        PendingLoad = std::string(name);
        return true;
    }
    LoadNow(std::string(name));
    return true;
}

void SceneManager::ProcessPendingLoad()
{
    if (PendingLoad.empty())
    {
        return;
    }
    std::string name;
    name.swap(PendingLoad);
    LoadNow(name);
}

void SceneManager::LoadNow(const std::string& name)
{
    Engine& engine = OwningEngine;
    engine.DestroyScene(*Active);
    engine.ProcessDeferredDestroys();

    // The old scene is kept until the objects that pointed at it are freed.
    engine.RetiredScenes.push_back(std::move(Active));
    Active = std::make_unique<Scene>(engine, name, false);
    ClockState& clock = engine.GetClock();
    clock.SceneLoadTime = clock.GameTime;
    Active->LoadTime = clock.GameTime;

    Builders.at(name)(*Active);

    Active->bAwake = true;
    // A copy of the roots: an Awake may move its object to the kept scene (which shifts the
    // list under an index) or create more roots, which wake as they are made.
    // Handles, since an Awake may also destroy an object at once.
    std::vector<Handle<SceneObject>> roots;
    for (Scene* scene : {Active.get(), Kept.get()})
    {
        roots.insert(roots.end(), scene->Roots.begin(), scene->Roots.end());
    }
    for (const Handle<SceneObject>& handle : roots)
    {
        SceneObject* root = handle.Get();
        if (root && root->IsAlive() && root->IsActiveSelf() && !root->IsActiveInHierarchy() && root->ParentAllowsActive())
        {
            root->PropagateActive(true);
        }
    }
    SceneLoaded.Raise(*Active, LoadSceneMode::Single);
}
} // namespace tessel
