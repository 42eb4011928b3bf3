/*
 * Runs the frame and owns the objects that live through it. Step drives everything: it advances
 * the clock, polls input and requests, runs the due physics steps, then Start, Update, routines,
 * tweens and LateUpdate, and finally destroys, loads scenes and frees memory. Components enter the
 * walked lists through GoLive and leave them through GoDormant. Destruction has two stages:
 * objects are first taken out of the store and marked dead, and their memory is released by
 * FreeGraveyard once no callback of the frame can still be running on them.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace tessel
{
namespace
{
Engine* CurrentEngine = nullptr;

// Waits and run-until targets within this many seconds count as reached: frame lengths
// like 0.02 s are not exact in binary, and a sum of them must still reach 0.1 s.
constexpr double TimeEpsilon = 1e-5;
} // namespace

Engine::Engine()
{
    assert(!CurrentEngine && "one engine at a time");
    CurrentEngine = this;
    Scenes = std::make_unique<SceneManager>(*this);
}

Engine::~Engine()
{
    bShuttingDown = true;
    // Objects first, with their OnDisable/OnDestroy, while routines and tweens still exist.
    DestroyScene(Scenes->GetActiveScene());
    DestroyScene(Scenes->GetKeptScene());
    ProcessDeferredDestroys();
    if (Tweens)
    {
        Tweens->KillAll();
    }
    if (Routines)
    {
        Routines->StopEverything();
    }
    FreeGraveyard();
    // Clear writes into the components that are still listed, so it has to run before the objects
    // owning them are freed.
    TypeLists.Clear();
    Objects.clear();
    Routines.reset();
    Tweens.reset();
    Scenes.reset();
    // Last: the routines and components that held requests are gone; a request held
    // anywhere else ends as cancelled.
    Http.reset();
    CurrentEngine = nullptr;
}

Engine& Engine::Current()
{
    assert(CurrentEngine && "no engine");
    return *CurrentEngine;
}

bool Engine::HasCurrent() { return CurrentEngine != nullptr; }

void Engine::StopRoutinesOf(Component& component)
{
    // A component counts routines only once one was started, so the scheduler exists then.
    if (component.RoutineCount > 0 && Routines)
    {
        Routines->StopAll(component);
    }
}

SceneObject& Engine::NewObject(std::string name, Scene* scene, bool bTemplate, bool bActivate)
{
    assert(scene);
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), scene, bTemplate));
    SceneObject& ref = *object;
    // StoreIndex must equal the object's position in Objects: Bury uses it to find the owning
    // pointer, and the type lists sort by it.
    ref.StoreIndex = static_cast<int>(Objects.size());
    Objects.push_back(std::move(object));
    scene->RootListFor(ref).push_back(&ref);
    if (bActivate && ref.ParentAllowsActive())
    {
        ref.PropagateActive(true);
    }
    return ref;
}

SceneObject& Engine::CreateObject(std::string name) { return NewObject(std::move(name), &Scenes->GetActiveScene(), false); }

// Copies one object, then its children by recursion, without activating anything. On a component
// that cannot be copied it returns null and leaves the objects made so far in the store, for
// Instantiate to remove.
SceneObject* Engine::CloneTree(const SceneObject& original, Scene* scene, CloneMap& map,
                               std::vector<Component*>& clonedComponents)
{
    SceneObject& copy = NewObject(original.Name, scene, false, false);
    copy.Tag = original.Tag;
    copy.bActiveSelf = original.bActiveSelf;
    const Transform& from = *original.TransformPart;
    Transform& to = *copy.TransformPart;
    to.LocalPosition = from.LocalPosition;
    to.LocalRotation = from.LocalRotation;
    to.LocalScale = from.LocalScale;
    to.Touch();
    map.Add(original, copy);
    map.Add(from, to);

    // Starts past the first slot: the new object already has a transform, and its values were
    // copied by hand above.
    for (std::size_t i = 1; i < original.Components.size(); ++i)
    {
        const Component& source = *original.Components[i].Part;
        if (!source.IsAlive())
        {
            continue;
        }
        Component* component = source.Type->Clone(source);
        if (!component)
        {
            Log::Error("Cannot clone '" + original.Name + "': its component " + std::string(source.Type->Name) +
                       " cannot be copied");
            return nullptr;
        }
        // The copy constructor leaves owner and type empty, so both are set here before the
        // component is entered in its object.
        component->Owner = &copy;
        component->Type = source.Type;
        copy.AddComponentEntry(std::unique_ptr<Component>(component));
        map.Add(source, *component);
        clonedComponents.push_back(component);
    }

    to.Children.reserve(from.Children.capacity());
    for (const Transform* child : from.Children)
    {
        SceneObject* childCopy = CloneTree(child->GetSceneObject(), scene, map, clonedComponents);
        if (!childCopy)
        {
            return nullptr;
        }
        // NewObject listed the child as a root of the scene. It now gets a parent, so it must
        // leave that list.
        std::erase(scene->Roots, childCopy);
        childCopy->TransformPart->Parent = &to;
        to.Children.push_back(childCopy->TransformPart);
    }
    return &copy;
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent)
{
    if (!original.IsAlive())
    {
        return nullptr;
    }
    Scene* scene = parent ? parent->GetSceneObject().GetScene() : &Scenes->GetActiveScene();
    CloneMap map;
    std::vector<Component*> clonedComponents;
    // Whatever lies in the store from this index on was made by this clone, which lets a failed
    // copy be found again.
    const std::size_t firstNew = Objects.size();
    SceneObject* copy = CloneTree(original, scene, map, clonedComponents);
    if (!copy)
    {
        // Nothing of the partial copy has run: remove it without callbacks.
        for (std::size_t i = firstNew; i < Objects.size(); ++i)
        {
            // A child is linked only after its own subtree is complete, so a failure can leave
            // several separate pieces. If C fails in the chain A, B, C, all three are still
            // parentless and are destroyed one by one. Pieces already linked go with their parent,
            // leaving null entries that the first test skips.
            if (Objects[i] && Objects[i]->IsAlive() && !Objects[i]->TransformPart->Parent)
            {
                DestroyTree(*Objects[i]);
            }
        }
        return nullptr;
    }
    // Runs after the whole tree is copied, so that the map is complete, and before activation, so
    // that Awake and OnEnable already see references into the copy.
    for (Component* component : clonedComponents)
    {
        component->RemapReferences(map);
    }

    Transform& t = *copy->TransformPart;
    if (parent)
    {
        std::erase(scene->Roots, copy);
        t.Parent = parent;
        t.Touch();
        parent->Children.push_back(&t);
    }
    else
    {
        // Without a parent the copy takes the original's world pose as its local one. An original
        // at x = 2 under an unrotated, unscaled parent at x = 5 gives a copy at x = 7. With a
        // parent given, the local value 2 is kept instead.
        const Transform& from = *original.TransformPart;
        t.LocalPosition = from.GetPosition();
        t.LocalRotation = from.GetRotation();
        t.LocalScale = from.GetLossyScale();
        t.Touch();
    }
    if (copy->bActiveSelf && copy->ParentAllowsActive())
    {
        copy->PropagateActive(true);
    }
    return copy;
}

// Only queues the object; DestroyTree runs on it in ProcessDeferredDestroys. An object already in
// the middle of its destruction is not queued again.
void Engine::Destroy(SceneObject& object)
{
    if (object.IsAlive() && !object.bBeingDestroyed)
    {
        object.MarkDestroyQueued();
        DeferredDestroys.emplace_back(&object);
    }
}

void Engine::Destroy(Component& component)
{
    if (dynamic_cast<Transform*>(&component))
    {
        Log::Error("A transform cannot be destroyed on its own; destroy its object instead", &component);
        return;
    }
    if (component.IsAlive())
    {
        component.MarkDestroyQueued();
        DeferredDestroys.emplace_back(&component);
    }
}

void Engine::DestroyImmediate(SceneObject& object) { DestroyTree(object); }

void Engine::DestroyImmediate(Component& component)
{
    if (dynamic_cast<Transform*>(&component))
    {
        Log::Error("A transform cannot be destroyed on its own; destroy its object instead", &component);
        return;
    }
    DestroyComponentNow(component);
}

void Engine::WakeComponent(Component& component)
{
    // Set before the call, so that a component destroyed from inside its own Awake still gets its
    // OnDestroy.
    component.bAwoken = true;
    component.Awake();
}

// Registers the component everywhere before calling OnEnable, since that callback may disable or
// destroy it again and GoDormant must then find the entries to undo. bLive comes first because the
// Live list accepts only live components.
void Engine::GoLive(Component& component)
{
    component.bLive = true;
    ++LiveVersion;
    TypeLists.Add(ComponentTypeLists::Live, component);
    const std::uint32_t callbacks = component.Type->Callbacks;
    if (callbacks & ListensToContacts)
    {
        component.Owner->UpdateContactHearers();
    }
    if ((callbacks & CallsUpdate) && !component.bUpdateOff)
    {
        Updates.Add(component);
    }
    if (callbacks & CallsLateUpdate)
    {
        LateUpdates.Add(component);
    }
    if (callbacks & CallsFixedUpdate)
    {
        FixedUpdates.Add(component);
    }
    if (!component.bStarted)
    {
        // Toggling a component before its Start can queue it more than once. FlushStarts checks
        // bStarted, so Start still runs once.
        PendingStarts.emplace_back(&component);
    }
    component.OnEnable();
}

void Engine::SetUpdating(Component& component, bool bUpdating)
{
    if (bUpdating)
    {
        Updates.Add(component);
    }
    else
    {
        Updates.Remove(component);
    }
}

// Undoes GoLive in the same order, with OnDisable last. bStarted is left as it is, so a component
// that is enabled again does not get a second Start.
void Engine::GoDormant(Component& component)
{
    component.bLive = false;
    ++LiveVersion;
    TypeLists.Remove(ComponentTypeLists::Live, component);
    if (component.Type->Callbacks & ListensToContacts)
    {
        component.Owner->UpdateContactHearers();
    }
    Updates.Remove(component);
    LateUpdates.Remove(component);
    FixedUpdates.Remove(component);
    component.OnDisable();
}

// Works in stages: deactivate the tree, which makes its components dormant, call OnDestroy from
// the top object down, unlink the top object, then bury the whole tree. Burying last keeps objects
// and links usable while the callbacks run.
void Engine::DestroyTree(SceneObject& object)
{
    if (!object.IsAlive() || object.bBeingDestroyed)
    {
        return;
    }
    if (object.bActiveInHierarchy)
    {
        object.PropagateActive(false);
    }
    struct Walk
    {
        static void CallOnDestroy(Engine& engine, SceneObject& o)
        {
            // Set before any OnDestroy of this object, so that a callback destroying the same
            // object again returns at once.
            o.bBeingDestroyed = true;
            // Walks by index and reads the size each time, because OnDestroy may add components
            // and so move the array.
            for (std::size_t i = 0; i < o.Components.size(); ++i)
            {
                Component& c = *o.Components[i].Part;
                if (!c.IsAlive())
                {
                    continue;
                }
                engine.StopRoutinesOf(c);
                if (c.bAwoken)
                {
                    // Cleared before the call so that OnDestroy cannot be delivered twice.
                    c.bAwoken = false;
                    c.OnDestroy();
                }
            }
            for (std::size_t i = 0; i < o.TransformPart->Children.size(); ++i)
            {
                CallOnDestroy(engine, o.TransformPart->Children[i]->GetSceneObject());
            }
        }
    };
    Walk::CallOnDestroy(*this, object);

    Transform& t = *object.TransformPart;
    if (t.Parent)
    {
        std::erase(t.Parent->Children, &t);
        t.Parent = nullptr;
    }
    else if (object.OwningScene)
    {
        std::erase(object.OwningScene->RootListFor(object), &object);
    }
    Bury(object);
}

void Engine::Bury(SceneObject& object)
{
    for (Transform* child : object.TransformPart->Children)
    {
        Bury(child->GetSceneObject());
    }
    for (auto& slot : object.Components)
    {
        TypeLists.Remove(ComponentTypeLists::Existing, *slot.Part);
        slot.Part->MarkDestroyed();
    }
    object.MarkDestroyed();
    const std::size_t index = static_cast<std::size_t>(object.StoreIndex);
    assert(Objects[index].get() == &object);
    // Freed at the end of the frame: the object may be the one whose callback is running.
    Graveyard.push_back(std::move(Objects[index]));
    ++ObjectHoles;
}

void Engine::DestroyComponentNow(Component& component)
{
    if (!component.IsAlive())
    {
        return;
    }
    if (component.bLive)
    {
        GoDormant(component);
    }
    StopRoutinesOf(component);
    if (component.bAwoken)
    {
        component.bAwoken = false;
        component.OnDestroy();
    }
    TypeLists.Remove(ComponentTypeLists::Existing, component);
    component.MarkDestroyed();
    // The dead component stays in its object's list (skipped by every look-up) until the
    // end of the frame, so that a walk over the list in progress is not disturbed.
    ObjectsWithDeadComponents.emplace_back(component.Owner);
}

void Engine::ProcessDeferredDestroys()
{
    // A destroy callback may ask for more destroys; those run in the same pass.
    while (!DeferredDestroys.empty())
    {
        // Requests made by callbacks land in the other, now empty, vector, so the one being walked
        // never changes. The outer loop then takes them in turn.
        DestroysRunning.swap(DeferredDestroys);
        for (const Handle<Object>& handle : DestroysRunning)
        {
            Object* target = handle.Get();
            // The target may have gone since it was queued, for example together with a parent
            // handled earlier in this walk.
            if (!target)
            {
                continue;
            }
            if (auto* object = dynamic_cast<SceneObject*>(target))
            {
                DestroyTree(*object);
            }
            else if (auto* component = dynamic_cast<Component*>(target))
            {
                DestroyComponentNow(*component);
            }
        }
        DestroysRunning.clear();
    }
}

// Must run when no walk over objects or components is in progress, since it frees memory and
// renumbers the store.
void Engine::FreeGraveyard()
{
    for (const Handle<SceneObject>& handle : ObjectsWithDeadComponents)
    {
        if (SceneObject* object = handle.Get())
        {
            object->DropDeadComponents();
        }
    }
    ObjectsWithDeadComponents.clear();
    Graveyard.clear();
    RetiredScenes.clear();
    if (ObjectHoles > 0)
    {
        std::erase(Objects, nullptr);
        for (std::size_t i = 0; i < Objects.size(); ++i)
        {
            // Closing the gaps moved the objects: after [A, null, C] becomes [A, C], the index of
            // C goes from 2 to 1.
            Objects[i]->StoreIndex = static_cast<int>(i);
        }
        ObjectHoles = 0;
    }
}

void Engine::DestroyScene(Scene& scene)
{
    // DestroyTree takes the object out of this list, which is what ends the loop. Roots created by
    // callbacks along the way are destroyed as well.
    while (!scene.Roots.empty())
    {
        DestroyTree(*scene.Roots.back());
    }
    while (!scene.Templates.empty())
    {
        DestroyTree(*scene.Templates.back());
    }
}

bool Engine::IsFindable(const SceneObject* object, bool bIncludeInactive) const
{
    return object && object->IsAlive() && !object->bTemplate && !object->bBeingDestroyed &&
           (bIncludeInactive || object->bActiveInHierarchy);
}

SceneObject* Engine::FindWithTag(std::string_view tag) const
{
    for (const auto& object : Objects)
    {
        if (IsFindable(object.get(), false) && object->Tag == tag)
        {
            return object.get();
        }
    }
    return nullptr;
}

// Appends to `out` without clearing it, in store order.
void Engine::FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const
{
    for (const auto& object : Objects)
    {
        if (IsFindable(object.get(), false) && object->Tag == tag)
        {
            out.push_back(object.get());
        }
    }
}

SceneObject* Engine::FindObjectByName(std::string_view name) const
{
    for (const auto& object : Objects)
    {
        if (IsFindable(object.get(), false) && object->Name == name)
        {
            return object.get();
        }
    }
    return nullptr;
}

void Engine::SetApplicationPaused(bool bIsPaused)
{
    bPaused = bIsPaused;
    // Indices are used because a callback may create objects and move the array. Objects added
    // that way are reached by this same walk.
    for (std::size_t i = 0; i < Objects.size(); ++i)
    {
        SceneObject* object = Objects[i].get();
        if (!IsFindable(object, false))
        {
            continue;
        }
        for (std::size_t j = 0; j < object->Components.size(); ++j)
        {
            Component& c = *object->Components[j].Part;
            if (c.bLive)
            {
                c.OnApplicationPause(bIsPaused);
            }
        }
    }
}

std::size_t Engine::LiveObjectCount() const
{
    return static_cast<std::size_t>(std::count_if(Objects.begin(), Objects.end(), [](const auto& o) {
        return o && o->IsAlive() && !o->bTemplate;
    }));
}

// Repeats until no Start is pending, so a component made live by another's Start is started in the
// same call. One that was disabled while waiting is dropped here and queued again by GoLive.
void Engine::FlushStarts()
{
    while (!PendingStarts.empty())
    {
        StartsRunning.swap(PendingStarts);
        for (const Handle<Component>& handle : StartsRunning)
        {
            Component* component = handle.Get();
            if (component && component->bLive && !component->bStarted)
            {
                component->bStarted = true;
                component->Start();
            }
        }
        StartsRunning.clear();
    }
}

void Engine::RunList(UpdateList& list, void (Component::*callback)())
{
    // Components made live during the walk wait for the next one.
    const std::size_t count = list.Size();
    list.SetWalking(true);
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* component = list.At(i);
        // A component enabled during Update joins LateUpdates before that list is walked, but its
        // Start is still pending. It is passed over here and gets its first LateUpdate next frame.
        if (component && component->bStarted)
        {
            (component->*callback)();
        }
    }
    list.SetWalking(false);
    list.Compact();
}

// Order matters: pending Starts first, then FixedUpdate, then the simulation, so that what
// FixedUpdate sets takes part in this step. Routines waiting for physics resume after it and see
// its result.
void Engine::PhysicsStep()
{
    Clock.bInPhysicsStep = true;
    Clock.FixedTime += Time::FixedDeltaTime;
    ++Clock.PhysicsStepCount;
    FlushStarts();
    RunList(FixedUpdates, &Component::FixedUpdate);
    if (Physics)
    {
        Physics->StepPhysics(Time::FixedDeltaTime);
    }
    if (Routines)
    {
        Routines->ResumePhysicsStep();
    }
    Clock.bInPhysicsStep = false;
}

void Engine::Step(float realSeconds)
{
    assert(!bInFrame && "Step called from inside a frame");
    assert(CurrentEngine == this);
    if (realSeconds < 0.0f)
    {
        realSeconds = 0.0f;
    }
    bInFrame = true;
    ++Clock.FrameCount;
    Clock.RealDeltaTime = realSeconds;
    Clock.DeltaTime = realSeconds * Clock.TimeScale;
    Clock.RealTime += realSeconds;
    Clock.GameTime += Clock.DeltaTime;

    if (InputHook)
    {
        InputHook();
    }
    if (Http)
    {
        Http->Poll();
    }

    FixedAccumulator += Clock.DeltaTime;
    // Runs as many fixed steps as the game time covers and carries the rest over: with a step of
    // 0.02 s, a frame of 0.05 s runs two and keeps 0.01 s. The tolerance may leave the accumulator
    // slightly below zero, which the next frame makes up. At a time scale of 0 nothing
    // accumulates.
    while (FixedAccumulator >= Time::FixedDeltaTime - TimeEpsilon)
    {
        FixedAccumulator -= Time::FixedDeltaTime;
        PhysicsStep();
    }
    // Physics time never runs ahead of game time.
    Clock.FixedTime = std::min(Clock.FixedTime, Clock.GameTime);

    FlushStarts();
    RunList(Updates, &Component::Update);
    if (Routines)
    {
        Routines->ResumeFrame();
    }
    // Tweens advance between Update and LateUpdate, so LateUpdate sees this frame's tweened
    // values.
    if (Tweens)
    {
        Tweens->Update(Clock.DeltaTime, Clock.RealDeltaTime);
    }
    RunList(LateUpdates, &Component::LateUpdate);

    ProcessDeferredDestroys();
    Scenes->ProcessPendingLoad();
    // The scene change can run callbacks that ask for more destroys; these are handled before
    // memory is freed, not a frame later.
    ProcessDeferredDestroys();
    FreeGraveyard();
    if (RenderHook)
    {
        RenderHook();
    }
    bInFrame = false;
}

void Engine::RunFrames(int count, float realSeconds)
{
    for (int i = 0; i < count; ++i)
    {
        Step(realSeconds);
    }
}

void Engine::RunUntilGameTime(double gameTime, float frameSeconds, int maxFrames)
{
    assert(frameSeconds > 0.0f);
    // Stops at maxFrames even if the target is not reached, which happens when the time scale is 0
    // and game time stands still. The tolerance keeps rounding from adding a frame: five frames of
    // 0.02 s reach 0.1 s.
    for (int i = 0; i < maxFrames && Clock.GameTime + TimeEpsilon < gameTime; ++i)
    {
        Step(frameSeconds);
    }
}

void Engine::RunUntilRealTime(double realTime, float frameSeconds, int maxFrames)
{
    assert(frameSeconds > 0.0f);
    // Compares unscaled time, so it gets to its target even while game time is stopped.
    for (int i = 0; i < maxFrames && Clock.RealTime + TimeEpsilon < realTime; ++i)
    {
        Step(frameSeconds);
    }
}
} // namespace tessel
