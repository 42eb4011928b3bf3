#pragma once
// A component belongs to one scene object and has an enabled flag. Its callbacks, all
// optional, run in this order of life:
//   Awake      once, when created on an object active in the hierarchy, or when its
//              object first becomes active (whether or not the component is enabled);
//   OnEnable   each time it becomes enabled while its object is active in the hierarchy;
//   Start      once, before the first Update, LateUpdate or FixedUpdate it receives, and
//              after every Awake/OnEnable of the same scene load;
//   FixedUpdate per physics step, Update per frame, LateUpdate after all Updates;
//   OnDisable  when it is disabled or its object leaves the active hierarchy;
//   OnDestroy  when it or its object is destroyed (only when Awake ran);
//   OnApplicationPause(bool) on every enabled component of every loaded scene.
// Disabled components and inactive objects get no per-frame or physics-step callbacks.
// Overrides of the callbacks must be public: the engine schedules only the per-frame
// callbacks a type overrides, which it finds out at compile time.
#include "engine/core/CloneMap.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace tessel
{
class SceneObject;
class Transform;
class Engine;
class Routine;
class RoutineHandle;

class Component : public Object
{
public:
    ~Component() override;

    SceneObject& GetSceneObject() const
    {
        assert(Owner);
        return *Owner;
    }
    Transform& GetTransform() const;
    std::string_view GetName() const override;
    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const;
    const ComponentType& GetType() const { return *Type; }

    bool IsEnabled() const { return bEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy: the component is live.
    bool IsActiveAndEnabled() const { return bLive; }

    // Whether a type that overrides Update has it called each frame while live (on unless
    // turned off). A component with nothing to do can leave the frame's walk, costing the
    // frame nothing, and join it again; the setting stays through disabling.
    bool IsUpdateEnabled() const { return !bUpdateOff; }
    void SetUpdateEnabled(bool bUpdating);

    template <class T>
    T* GetComponent() const;

    // Starts a routine on this component; its first segment runs inside this call. Ends when
    // it returns, when stopped, or when this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();
    // Calls `action` after `seconds` of game time, as a routine of this component.
    RoutineHandle CallAfter(float seconds, std::function<void()> action);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool bPaused) { (void)bPaused; }

    // Called on a fresh copy made by cloning, after every part of the tree was copied:
    // point references into the cloned tree at their copies (map.Remap(Field)).
    virtual void RemapReferences(const CloneMap& map) { (void)map; }

protected:
    Component() = default;
    // Copies the enabled flag only; the copy belongs to no object until the engine adds it.
    Component(const Component& other) : Object(other), bEnabled(other.bEnabled) {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class UpdateList;
    friend class RoutineScheduler;
    friend class ComponentTypeLists;

    SceneObject* Owner = nullptr;
    const ComponentType* Type = nullptr;
    bool bEnabled = true;
    bool bAwoken = false;
    bool bStarted = false;
    bool bLive = false; // OnEnable delivered and OnDisable not yet
    bool bUpdateOff = false;
    int ListSlots[3] = {-1, -1, -1};
    int TypeListSlots[2] = {-1, -1}; // places in the engine's lists of its type (ComponentTypeLists)
    int RoutineCount = 0;
};

namespace detail
{
template <class T>
Component* CloneComponent(const Component& source)
{
    if constexpr (std::is_copy_constructible_v<T>)
    {
        return new T(static_cast<const T&>(source));
    }
    else
    {
        (void)source;
        return nullptr;
    }
}

template <class T>
constexpr std::uint32_t CallbacksOf()
{
    std::uint32_t mask = 0;
    // An override changes the class named by the member pointer; an inherited one keeps
    // Component's. (Fails to compile when an override is not public.)
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
    {
        mask |= CallsUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
    {
        mask |= CallsLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
    {
        mask |= CallsFixedUpdate;
    }
    if constexpr (requires { typename T::ContactListenerTag; })
    {
        using Listener = typename T::ContactListenerTag;
        mask |= ListensToContacts;
        if constexpr (!std::is_same_v<decltype(&T::OnContactBegin), decltype(&Listener::OnContactBegin)>)
        {
            mask |= HearsContactBegin;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnContactStay), decltype(&Listener::OnContactStay)>)
        {
            mask |= HearsContactStay;
            if constexpr (T::bHearsRestingContacts)
            {
                mask |= HearsRestingStay;
            }
        }
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Listener::OnTriggerEnter)>)
        {
            mask |= HearsTriggerEnter;
        }
    }
    return mask;
}

template <class T>
void* AsContactListener(Component& component)
{
    using Listener = typename T::ContactListenerTag;
    return static_cast<Listener*>(static_cast<T*>(&component));
}

template <class T>
constexpr auto ContactListenerCaster() -> void* (*)(Component&)
{
    if constexpr (requires { typename T::ContactListenerTag; })
    {
        return &AsContactListener<T>;
    }
    else
    {
        return nullptr;
    }
}

template <class T>
inline constexpr char CastKey = 0;

// What the memo of a component type knows of casting its components to T.
enum class CastAnswer
{
    Unknown,
    No,
    Yes
};

template <class T>
CastAnswer KnownCast(const ComponentType& type, std::ptrdiff_t& offset)
{
    const void* key = &CastKey<T>;
    const int slot = ComponentCastMemo::SlotOf(key);
    for (int probe = 0; probe < 2; ++probe)
    {
        const ComponentCastMemo::Entry& entry = type.Casts.Entries[(slot + probe) % ComponentCastMemo::Size];
        if (entry.Target == key)
        {
            offset = entry.Offset;
            return entry.bMatches ? CastAnswer::Yes : CastAnswer::No;
        }
    }
    return CastAnswer::Unknown;
}

// `component` as a T, or nullptr: a dynamic_cast, answered from its type's memo after the
// first time (see ComponentCastMemo).
template <class T>
T* CastComponent(Component& component)
{
    static_assert(!std::is_const_v<T>);
    const ComponentType& type = component.GetType();
    std::ptrdiff_t offset = 0;
    switch (KnownCast<T>(type, offset))
    {
    case CastAnswer::Yes: return reinterpret_cast<T*>(reinterpret_cast<char*>(&component) + offset);
    case CastAnswer::No: return nullptr;
    case CastAnswer::Unknown: break;
    }
    T* result = dynamic_cast<T*>(&component);
    // Into the key's slot, or the next one when that is taken by another key (which then
    // may be replaced: a later look-up of it only asks RTTI again).
    ComponentCastMemo& memo = type.Casts;
    const int slot = ComponentCastMemo::SlotOf(&CastKey<T>);
    ComponentCastMemo::Entry* chosen = &memo.Entries[slot];
    if (chosen->Target != nullptr)
    {
        ComponentCastMemo::Entry& next = memo.Entries[(slot + 1) % ComponentCastMemo::Size];
        chosen = next.Target == nullptr ? &next : chosen;
    }
    ComponentCastMemo::Entry& entry = *chosen;
    entry.Target = &CastKey<T>;
    entry.bMatches = result != nullptr;
    entry.Offset = result ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(&component) : 0;
    return result;
}

template <class T>
const T* CastComponent(const Component& component)
{
    return CastComponent<T>(const_cast<Component&>(component));
}
} // namespace detail

template <class T>
const ComponentType& ComponentTypeOf()
{
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType type{TypeName<T>(), &detail::CloneComponent<T>, detail::CallbacksOf<T>(),
                                    detail::ContactListenerCaster<T>()};
    return type;
}
} // namespace tessel
