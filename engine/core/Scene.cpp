/*
 * Creates live and template roots by passing this scene and a template flag to the engine, and
 * picks the root list, Templates or Roots, that an object belongs in.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace tessel
{
Scene::Scene(Engine& engine, std::string name, bool bKeptScene)
    : OwningEngine(engine), Name(std::move(name)), bKept(bKeptScene)
{
}

SceneObject& Scene::CreateObject(std::string name) { return OwningEngine.NewObject(std::move(name), this, false); }

SceneObject& Scene::CreateTemplate(std::string name) { return OwningEngine.NewObject(std::move(name), this, true); }

std::vector<SceneObject*>& Scene::RootListFor(const SceneObject& object)
{
    return object.IsTemplate() ? Templates : Roots;
}
} // namespace tessel
