#pragma once
// The engine: owns every scene object, the scenes, the clocks, the routine scheduler and
// the tweens, and runs the frame loop; it reaches routines, tweens, HTTP, physics and
// drawing through the stage interfaces of FrameStages.h (and the render hook). One frame is, in order:
//   1. input (the input hook), then the network: HTTP transfers move on and those that
//      ended are completed (HttpClient::Poll, never waiting);
//   2. physics steps: as many fixed 0.02 s steps as game time has accumulated (none while
//      the time scale is 0), each = FixedUpdate, the physics world's step (which reports
//      contacts), then routines waiting for a physics step;
//   3. Start of components that have not started, then Update;
//   4. routines (waits for seconds, frames and other routines);
//   5. tweens;
//   6. LateUpdate;
//   7. deferred destroys, then a scene load asked for during the frame;
//   8. the render hook.
// Tests drive it with Step / RunFrames / RunUntil: frames of chosen lengths, real and game
// time both controlled, no sleeping. One engine exists at a time (Engine::Current()).
#include "engine/core/ComponentTypeLists.h"
#include "engine/core/FrameStages.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateList.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace tessel
{
class RoutineScheduler;
class TweenManager;
class HttpClient;

class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of `realSeconds` (game time advances by that times the time scale).
    void Step(float realSeconds);
    void RunFrames(int count, float realSeconds);
    // Runs frames of `frameSeconds` until game time reaches `gameTime` (at least one frame
    // when already there is not needed: returns at once). Stops after `maxFrames` frames.
    void RunUntilGameTime(double gameTime, float frameSeconds, int maxFrames = 1000000);
    void RunUntilRealTime(double realTime, float frameSeconds, int maxFrames = 1000000);
    bool IsInFrame() const { return bInFrame; }

    ClockState& GetClock() { return Clock; }
    SceneManager& GetScenes() { return *Scenes; }
    // The routine scheduler and the tweens, made on first use (defined by their modules).
    RoutineScheduler& GetRoutines();
    TweenManager& GetTweens();
    Random& GetRandom() { return Random::Global(); }
    // The HTTP facility, made on first use; polled at the start of every frame.
    HttpClient& GetHttp();

    // A new active root object in the active scene.
    SceneObject& CreateObject(std::string name);
    // Clones `original` with all its components and children. With a parent the copy keeps
    // the original's local placement under it; without, it gets the original's world
    // placement as a root of the active scene. nullptr when a component cannot be copied.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    // Destroys at the end of the current frame (at the end of the next one outside a frame).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Destroys now: callbacks run and handles read as empty before this returns.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // Look-ups over the loaded scenes (the active one and the kept one); templates are
    // never found, inactive objects only when asked. Those by a final type read the
    // engine's list of that type (ComponentTypeLists) instead of visiting every object.
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    SceneObject* FindObjectByName(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool bIncludeInactive = false) const
    {
        if constexpr (std::is_final_v<T>)
        {
            for (Component* component : TypeLists.Of(ComponentTypeLists::Existing, ComponentTypeOf<T>(), Objects))
            {
                if (IsFindable(component->Owner, bIncludeInactive))
                {
                    return static_cast<T*>(component);
                }
            }
            return nullptr;
        }
        for (const auto& object : Objects)
        {
            if (IsFindable(object.get(), bIncludeInactive))
            {
                if (T* found = object->GetComponent<T>())
                {
                    return found;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool bIncludeInactive = false) const
    {
        if constexpr (std::is_final_v<T>)
        {
            for (Component* component : TypeLists.Of(ComponentTypeLists::Existing, ComponentTypeOf<T>(), Objects))
            {
                if (IsFindable(component->Owner, bIncludeInactive))
                {
                    out.push_back(static_cast<T*>(component));
                }
            }
            return;
        }
        for (const auto& object : Objects)
        {
            if (IsFindable(object.get(), bIncludeInactive))
            {
                object->GetComponents<T>(out);
            }
        }
    }

    // Appends the live components of type T (enabled, on an object active in the hierarchy)
    // to `out`, in the order FindObjectsOfType gives them: the set FindObjectsOfType<T>
    // filtered by IsActiveAndEnabled, without looking at every object. From the first call
    // on, the engine keeps a list of them per type. T is a final type (the list holds
    // exactly that type).
    template <class T>
    void GetLiveComponents(std::vector<T*>& out)
    {
        static_assert(std::is_final_v<T> && std::is_base_of_v<Component, T>, "live lists hold one final type");
        for (Component* component : TypeLists.Of(ComponentTypeLists::Live, ComponentTypeOf<T>(), Objects))
        {
            out.push_back(static_cast<T*>(component));
        }
    }

    // Whether any object or component waits for a deferred destroy (IsDestroyQueued is
    // false for all of them otherwise).
    bool HasQueuedDestroys() const { return !DeferredDestroys.empty() || !DestroysRunning.empty(); }
    // Counts every component going live or dormant (enabled, disabled, its object activated,
    // deactivated or destroyed): while it stays the same, whatever was live still is.
    std::uint64_t GetLiveVersion() const { return LiveVersion; }
    // Counts every change to what the objects' components hear of contacts (see
    // SceneObject::GetContactHearers): while it stays the same, so do all of them.
    std::uint64_t GetContactHearersVersion() const { return ContactHearersVersion; }

    // Delivers OnApplicationPause(bPaused) to every enabled component of the loaded scenes.
    void SetApplicationPaused(bool bPaused);
    bool IsApplicationPaused() const { return bPaused; }

    void SetInputHook(std::function<void()> hook) { InputHook = std::move(hook); }
    void SetRenderHook(std::function<void()> hook) { RenderHook = std::move(hook); }
    // Not owned; nullptr removes it.
    void SetPhysicsStepper(IPhysicsStepper* stepper) { Physics = stepper; }

    std::size_t LiveObjectCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    SceneObject& NewObject(std::string name, Scene* scene, bool bTemplate, bool bActivate = true);
    SceneObject* CloneTree(const SceneObject& original, Scene* scene, CloneMap& map,
                           std::vector<Component*>& clonedComponents);
    bool IsFindable(const SceneObject* object, bool bIncludeInactive) const;

    // Lifecycle, driven by SceneObject and Component.
    void WakeComponent(Component& component);
    void GoLive(Component& component);
    void GoDormant(Component& component);
    // A live component whose type overrides Update joins or leaves the frame's walk.
    void SetUpdating(Component& component, bool bUpdating);
    void DestroyTree(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Bury(SceneObject& object);
    void FlushStarts();
    void RunList(UpdateList& list, void (Component::*callback)());
    void ProcessDeferredDestroys();
    void FreeGraveyard();
    void DestroyScene(Scene& scene);
    void PhysicsStep();
    void StopRoutinesOf(Component& component);

    ClockState Clock;
    std::unique_ptr<SceneManager> Scenes;
    std::unique_ptr<IRoutineStage> Routines;
    std::unique_ptr<ITweenStage> Tweens;
    std::unique_ptr<INetworkStage> Http;

    std::vector<std::unique_ptr<SceneObject>> Objects; // creation order; holes until compacted
    int ObjectHoles = 0;
    std::vector<std::unique_ptr<SceneObject>> Graveyard;
    std::vector<Handle<SceneObject>> ObjectsWithDeadComponents;
    std::vector<std::unique_ptr<Scene>> RetiredScenes;
    std::vector<Handle<Object>> DestroysRunning;
    std::vector<Handle<Object>> DeferredDestroys;
    std::vector<Handle<Component>> PendingStarts;
    std::vector<Handle<Component>> StartsRunning;
    UpdateList Updates{0};
    UpdateList LateUpdates{1};
    UpdateList FixedUpdates{2};
    // Lists of the components of the types looked up (made on the first look-up).
    mutable ComponentTypeLists TypeLists;

    std::function<void()> InputHook;
    std::function<void()> RenderHook;
    IPhysicsStepper* Physics = nullptr;
    double FixedAccumulator = 0.0;
    std::uint64_t LiveVersion = 0;
    std::uint64_t ContactHearersVersion = 0;
    bool bInFrame = false;
    bool bPaused = false;
    bool bShuttingDown = false;
};

// Shorthands for the current engine.
inline void Destroy(SceneObject& object) { Engine::Current().Destroy(object); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr)
{
    return Engine::Current().Instantiate(original, parent);
}
} // namespace tessel
