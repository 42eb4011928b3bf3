#pragma once
// A scene object: a name, a tag, an active flag of its own (active in the hierarchy only
// when every ancestor is active too), a transform and components. Scene objects are made
// by a Scene or the Engine and destroyed through the Engine; templates are scene objects
// that never run (no callbacks, never found) and exist to be cloned.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tessel
{
class Scene;
class Engine;

class SceneObject final : public Object
{
public:
    ~SceneObject() override;

    std::string_view GetName() const override { return Name; }
    const std::string& GetObjectName() const { return Name; }
    void SetName(std::string name) { Name = std::move(name); }
    const std::string& GetTag() const { return Tag; }
    void SetTag(std::string tag) { Tag = std::move(tag); }
    // Compared in line, not by a call into the C library: contact rules ask it of every
    // touching neighbour each step, and tags are a few letters.
    bool CompareTag(std::string_view tag) const
    {
        if (Tag.size() != tag.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < tag.size(); ++i)
        {
            if (Tag[i] != tag[i])
            {
                return false;
            }
        }
        return true;
    }

    bool IsActiveSelf() const { return bActiveSelf; }
    bool IsActiveInHierarchy() const { return bActiveInHierarchy; }
    // Changes the object's own flag; the subtree gets its enable/disable (and first
    // Awake) callbacks when that changes its active state in the hierarchy.
    void SetActive(bool bActive);

    Transform& GetTransform() const { return *TransformPart; }
    Scene* GetScene() const { return OwningScene; }
    bool IsTemplate() const { return bTemplate; }
    // Keeps the object's root, with all its children, across scene loads.
    void KeepAcrossLoads();
    bool IsKeptAcrossLoads() const;

    template <class T, class... ArgTypes>
    T* AddComponent(ArgTypes&&... args)
    {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
        T* component = new T(std::forward<ArgTypes>(args)...);
        Attach(std::unique_ptr<Component>(component), ComponentTypeOf<T>());
        return component;
    }
    // The first component that is a T (or derives from it, or implements it), or nullptr.
    template <class T>
    T* GetComponent() const
    {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        {
            // Nothing derives from a final type: it is found by its component type alone,
            // without a cast (contact handlers look one up on every persisting contact).
            const ComponentType* wanted = &ComponentTypeOf<T>();
            for (const ComponentSlot& slot : Components)
            {
                if (slot.Type == wanted && slot.Part->IsAlive())
                {
                    return static_cast<T*>(slot.Part.get());
                }
            }
            return nullptr;
        }
        for (std::size_t i = 0; i < Components.size(); ++i)
        {
            if (T* found = CastAt<T>(i))
            {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (std::size_t i = 0; i < Components.size(); ++i)
        {
            if (T* found = CastAt<T>(i))
            {
                out.push_back(found);
            }
        }
    }
    // Depth first through this object and its children.
    template <class T>
    T* GetComponentInChildren(bool bIncludeInactive = false) const
    {
        if (!bIncludeInactive && !bActiveInHierarchy && !bTemplate)
        {
            return nullptr;
        }
        if (T* found = GetComponent<T>())
        {
            return found;
        }
        for (Transform* child : TransformPart->GetChildren())
        {
            if (T* found = child->GetSceneObject().template GetComponentInChildren<T>(bIncludeInactive))
            {
                return found;
            }
        }
        return nullptr;
    }
    int GetComponentCount() const { return static_cast<int>(Components.size()); }
    Component& GetComponentAt(int index) const { return *Components.at(static_cast<std::size_t>(index)).Part; }
    // The type of the component at `index`, read without touching the component.
    const ComponentType& GetComponentTypeAt(int index) const { return *Components.at(static_cast<std::size_t>(index)).Type; }

    Engine& GetEngine() const { return *OwningEngine; }

    // The contact callbacks (HearsContactBegin, HearsContactStay, HearsTriggerEnter,
    // HearsRestingStay) that live components of this object override: the physics world
    // skips objects that hear nothing of a report without looking at their components.
    std::uint32_t GetContactHearers() const { return ContactHearers; }

    // A live component of this object whose type listens to contacts: the component as its
    // listener interface (see ComponentType::AsContactListener), the contact callbacks its
    // type overrides and its place in the component list.
    struct ContactListenerEntry
    {
        void* Listener = nullptr;
        std::uint32_t Callbacks = 0;
        int Index = 0;
    };
    static constexpr int MaxContactListenerEntries = 4;
    // The live listening components in component order, kept up to date as components go
    // live or dormant and as dead ones leave the list, so that reports need not walk every
    // component. -1 when there are more than MaxContactListenerEntries: walk them then.
    int GetContactListenerCount() const { return ContactListenerCount; }
    const ContactListenerEntry& GetContactListener(int index) const
    {
        assert(index >= 0 && index < ContactListenerCount);
        return ContactListeners[index];
    }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    friend class ComponentTypeLists;

    SceneObject(Engine& engine, std::string name, Scene* scene, bool bIsTemplate);
    void Attach(std::unique_ptr<Component> component, const ComponentType& type);
    // Whether the parent (or, for a root, the scene) lets this object be active.
    bool ParentAllowsActive() const;
    void PropagateActive(bool bActive);
    void UpdateContactHearers();
    void AddComponentEntry(std::unique_ptr<Component> component);
    // Removes the destroyed components from the lists.
    void DropDeadComponents();

    // The live component at `index` as a T, or nullptr. Look-ups run every physics step: the
    // type list is read first, so components that cannot be a T are not touched.
    template <class T>
    T* CastAt(std::size_t index) const
    {
        std::ptrdiff_t offset = 0;
        const detail::CastAnswer answer = detail::KnownCast<T>(*Components[index].Type, offset);
        if (answer == detail::CastAnswer::No)
        {
            return nullptr;
        }
        Component& component = *Components[index].Part;
        if (!component.IsAlive())
        {
            return nullptr;
        }
        return answer == detail::CastAnswer::Yes
                   ? reinterpret_cast<T*>(reinterpret_cast<char*>(&component) + offset)
                   : detail::CastComponent<T>(component);
    }

    Engine* OwningEngine;
    std::string Name;
    std::string Tag = "Untagged";
    Scene* OwningScene;
    Transform* TransformPart = nullptr;
    // A component beside its type: look-ups read the types and find the component they
    // want in the same cache lines.
    struct ComponentSlot
    {
        std::unique_ptr<Component> Part;
        const ComponentType* Type = nullptr;
    };
    std::vector<ComponentSlot> Components;
    bool bActiveSelf = true;
    bool bActiveInHierarchy = false;
    bool bTemplate;
    bool bBeingDestroyed = false;
    int StoreIndex = -1;
    std::uint32_t ContactHearers = 0;
    int ContactListenerCount = 0;
    ContactListenerEntry ContactListeners[MaxContactListenerEntries];
};

template <class T>
T* Component::GetComponent() const
{
    return GetSceneObject().GetComponent<T>();
}
} // namespace tessel
