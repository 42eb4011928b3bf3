#pragma once
// A scene: the root objects made by its builder (and later at run time), and the
// templates its objects clone. Objects kept across loads live in the engine's kept scene.
#include <string>
#include <vector>

namespace tessel
{
class Engine;
class SceneObject;

class Scene
{
public:
    const std::string& GetName() const { return Name; }
    // A new, active, empty root object. While the scene's builder runs, objects stay
    // dormant; they get their Awake/OnEnable once the builder has returned.
    SceneObject& CreateObject(std::string name);
    // A new template root: never active, never found, only cloned.
    SceneObject& CreateTemplate(std::string name);
    const std::vector<SceneObject*>& GetRootObjects() const { return Roots; }
    const std::vector<SceneObject*>& GetTemplates() const { return Templates; }
    bool IsKeptScene() const { return bKept; }
    // Game time at which the scene finished loading.
    double GetLoadTime() const { return LoadTime; }

    Scene(Engine& engine, std::string name, bool bKeptScene);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    friend class Engine;
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;

    Engine& OwningEngine;
    std::string Name;
    std::vector<SceneObject*>& RootListFor(const SceneObject& object);

    std::vector<SceneObject*> Roots;
    std::vector<SceneObject*> Templates;
    bool bKept;
    bool bAwake = false;
    double LoadTime = 0.0;
};
} // namespace tessel
