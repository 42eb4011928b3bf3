/*
 * Keeps a scene object's component list and carries its active state through components and
 * children. SetActive, Attach and a scene load decide whether the object may run; PropagateActive
 * then passes the answer to its own components first and its children after, leaving the engine to
 * wake, start or stop each component. Those engine calls can run callbacks that change the object
 * again, so flags are read afresh after each one. The contact listener table is derived from the
 * component list and is rebuilt when slots move.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace tessel
{
SceneObject::SceneObject(Engine& engine, std::string name, Scene* scene, bool bIsTemplate)
    : OwningEngine(&engine), Name(std::move(name)), OwningScene(scene), bTemplate(bIsTemplate)
{
    // Entered directly rather than through Attach, so the transform takes slot 0. Its Type must be
    // set first, because AddComponentEntry reads it from the component.
    auto transform = std::make_unique<Transform>();
    TransformPart = transform.get();
    transform->Owner = this;
    transform->Type = &ComponentTypeOf<Transform>();
    AddComponentEntry(std::move(transform));
}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType& type)
{
    assert(IsAlive() && "adding a component to a destroyed object");
    Component& c = *component;
    c.Owner = this;
    c.Type = &type;
    AddComponentEntry(std::move(component));
    // On an inactive object the component just waits in the list; PropagateActive wakes it when
    // the object becomes active.
    if (bActiveInHierarchy)
    {
        OwningEngine->WakeComponent(c);
        // Waking may destroy or disable the component, deactivate the object, or already have made
        // the component live, so each condition is tested again.
        if (c.IsAlive() && c.bEnabled && bActiveInHierarchy && !c.bLive)
        {
            OwningEngine->GoLive(c);
        }
    }
}

bool SceneObject::ParentAllowsActive() const
{
    if (bTemplate || bBeingDestroyed)
    {
        return false;
    }
    if (Transform* parent = TransformPart->GetParent())
    {
        // The parent's flag already accounts for its own ancestors, so one level is enough.
        return parent->GetSceneObject().bActiveInHierarchy;
    }
    // A root waits for its scene: bAwake is false while the builder runs, which keeps new objects
    // dormant.
    return OwningScene && OwningScene->bAwake;
}

void SceneObject::SetActive(bool bActive)
{
    if (bActiveSelf == bActive || !IsAlive())
    {
        return;
    }
    bActiveSelf = bActive;
    const bool bShouldBeActive = bActive && ParentAllowsActive();
    // Under an inactive parent only bActiveSelf changes: SetActive(true) gives false here, equal
    // to the current state, and no callback runs. The parent's later activation reads the flag.
    if (bShouldBeActive != bActiveInHierarchy)
    {
        PropagateActive(bShouldBeActive);
    }
}

void SceneObject::AddComponentEntry(std::unique_ptr<Component> component)
{
    // Type and reference are taken before the move empties the pointer.
    const ComponentType* type = component->Type;
    Component& added = *component;
    Components.push_back({std::move(component), type});
    OwningEngine->TypeLists.Add(ComponentTypeLists::Existing, added);
}

void SceneObject::DropDeadComponents()
{
    // Compacts in place and keeps the order. With A, dead B and C, C moves from slot 2 to slot 1,
    // which frees B, and the resize to 2 drops the emptied slot.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Components.size(); ++i)
    {
        if (Components[i].Part->IsAlive())
        {
            Components[kept] = std::move(Components[i]);
            ++kept;
        }
    }
    Components.resize(kept);
    // The listeners' places in the list moved.
    UpdateContactHearers();
}

void SceneObject::UpdateContactHearers()
{
    std::uint32_t hearers = 0;
    int listeners = 0;
    for (std::size_t i = 0; i < Components.size(); ++i)
    {
        Component& component = *Components[i].Part;
        const ComponentType& type = component.GetType();
        const std::uint32_t callbacks = type.Callbacks;
        const std::uint32_t heard = callbacks & (HearsContactBegin | HearsContactStay | HearsTriggerEnter | HearsRestingStay);
        if (!component.bLive || !type.AsContactListener || heard == 0)
        {
            continue;
        }
        hearers |= heard;
        // A fifth listener sets the count to -1, and it stays there for the rest of the walk,
        // while the hearers mask still gathers every live listener.
        if (listeners >= 0 && listeners < MaxContactListenerEntries)
        {
            ContactListeners[listeners++] = {type.AsContactListener(component), heard, static_cast<int>(i)};
        }
        else
        {
            listeners = -1;
        }
    }
    ContactHearers = hearers;
    ContactListenerCount = listeners;
    ++OwningEngine->ContactHearersVersion;
}

void SceneObject::PropagateActive(bool bActive)
{
    Engine& engine = *OwningEngine;
    if (bActive)
    {
        // Set before the callbacks: a component added by one goes live in Attach, and a callback
        // that deactivates the object is noticed by the loops below.
        bActiveInHierarchy = true;
        // Indexes, not iterators: an Awake or OnEnable may add components or children.
        for (std::size_t i = 0; i < Components.size(); ++i)
        {
            if (!bActiveInHierarchy)
            {
                return; // a callback deactivated the object again
            }
            Component& c = *Components[i].Part;
            if (!c.IsAlive())
            {
                continue;
            }
            if (!c.bAwoken)
            {
                engine.WakeComponent(c);
            }
            if (c.IsAlive() && c.bEnabled && !c.bLive && bActiveInHierarchy)
            {
                engine.GoLive(c);
            }
        }
        const std::vector<Transform*>& children = TransformPart->Children;
        for (std::size_t i = 0; i < children.size() && bActiveInHierarchy; ++i)
        {
            SceneObject& child = children[i]->GetSceneObject();
            // A child that a callback attached or activated is already active here and must not be
            // started twice.
            if (child.bActiveSelf && !child.bActiveInHierarchy && child.IsAlive())
            {
                child.PropagateActive(true);
            }
        }
    }
    else
    {
        // Cleared first, so a component added by a callback during the shutdown stays dormant.
        bActiveInHierarchy = false;
        for (std::size_t i = 0; i < Components.size(); ++i)
        {
            Component& c = *Components[i].Part;
            if (c.bLive)
            {
                engine.GoDormant(c);
            }
            // Deactivating an object ends the routines of its components.
            engine.StopRoutinesOf(c);
        }
        const std::vector<Transform*>& children = TransformPart->Children;
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            SceneObject& child = children[i]->GetSceneObject();
            if (child.bActiveInHierarchy)
            {
                child.PropagateActive(false);
            }
        }
    }
}

void SceneObject::KeepAcrossLoads()
{
    if (bTemplate || !IsAlive())
    {
        return;
    }
    // Called on a child, this moves the whole tree it belongs to, since scenes list roots only.
    SceneObject& root = TransformPart->GetRoot().GetSceneObject();
    Scene& kept = OwningEngine->GetScenes().GetKeptScene();
    if (root.OwningScene == &kept)
    {
        return;
    }
    if (root.OwningScene)
    {
        std::erase(root.OwningScene->Roots, &root);
    }
    kept.Roots.push_back(&root);
    struct Walk
    {
        // Each object holds its own scene pointer, which IsKeptAcrossLoads reads and a later
        // SetParent uses to find the root list, so the whole subtree is updated.
        static void SetScene(SceneObject& o, Scene* scene)
        {
            o.OwningScene = scene;
            for (Transform* child : o.TransformPart->Children)
            {
                SetScene(child->GetSceneObject(), scene);
            }
        }
    };
    // An object kept while its scene is still being built stays dormant; the load wakes
    // it with the rest of the scene.
    Walk::SetScene(root, &kept);
}

bool SceneObject::IsKeptAcrossLoads() const { return OwningScene && OwningScene->IsKeptScene(); }
} // namespace tessel
