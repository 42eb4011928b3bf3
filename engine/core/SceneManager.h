#pragma once
// Scenes are registered by name with a builder and loaded by name. A load replaces the
// current scene: every object of it is destroyed except those kept across loads; the new
// scene's builder runs, then its objects get Awake/OnEnable, then SceneLoaded is raised,
// before the new scene's first frame. A load asked for during a frame happens at the end
// of that frame; asked for outside a frame, it happens at once.
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessel
{
class Engine;
class Scene;

enum class LoadSceneMode
{
    Single
};

class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    // False (with an error log) when no scene of that name is registered.
    bool LoadScene(std::string_view name);
    // The scene that new objects go to; never null (an empty "Untitled" scene at first).
    Scene& GetActiveScene() const { return *Active; }
    Scene& GetKeptScene() const { return *Kept; }
    bool HasPendingLoad() const { return !PendingLoad.empty(); }

    Event<Scene&, LoadSceneMode> SceneLoaded;

private:
    friend class Engine;
    void LoadNow(const std::string& name);
    void ProcessPendingLoad();

    Engine& OwningEngine;
    std::unordered_map<std::string, Builder> Builders;
    std::unique_ptr<Scene> Active;
    std::unique_ptr<Scene> Kept;
    std::string PendingLoad;
};
} // namespace tessel
