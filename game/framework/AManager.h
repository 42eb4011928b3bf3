#pragma once
// Base of the components of which the program wants one reachable instance per concrete
// type T: `I()` gives the instance, creating one on a new scene object named after T when
// none is registered; `Exist()` tests without creating. A second live instance removes its
// own object. A registered instance whose object was destroyed counts as none.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace tessel::game
{
template <class T>
class AManager : public Component
{
public:
    // Raised each time an instance of T finishes InternalInit.
    static inline Event<> EventInitComplete;

    static T* I()
    {
        if (!Exist())
        {
            Create();
        }
        return Instance.Get();
    }
    static bool Exist() { return static_cast<bool>(Instance); }

    // Destroys the registered instance's object (now, or at the end of the frame) and
    // forgets the instance in every case.
    static void Destroy(bool immediate)
    {
        if (T* instance = Instance.Get())
        {
            SceneObject& object = instance->GetSceneObject();
            if (immediate)
            {
                object.GetEngine().DestroyImmediate(object);
            }
            else
            {
                object.GetEngine().Destroy(object);
            }
        }
        Instance.Reset();
    }

    // No part of the game calls it; subclasses may give it a meaning.
    virtual void StartUp() {}

    // The creation step. A subclass that declares its own Awake replaces it entirely.
    void Awake() override
    {
        if (!Exist())
        {
            if (!bInitialized)
            {
                InternalInit();
            }
            Instance = Handle<T>(static_cast<T*>(this));
        }
        else if (Instance.Get() != static_cast<T*>(this))
        {
            // The duplicate is not initialised; the registered instance stays untouched.
            GetSceneObject().GetEngine().Destroy(GetSceneObject());
            Log::Error("Two singletons at a time!", &Instance->GetSceneObject());
        }
    }

protected:
    AManager() = default;
    AManager(const AManager& other) : Component(other) {}

    virtual bool DontDOnLoad() const { return false; }
    virtual void Init() {}

    void InternalInit()
    {
        if (DontDOnLoad())
        {
            GetSceneObject().KeepAcrossLoads();
        }
        Init();
        bInitialized = true;
        if (EventInitComplete.HasSubscribers())
        {
            EventInitComplete.Raise();
        }
    }

    // A new empty object named after T with a T on it, registered as the instance.
    static void Create()
    {
        SceneObject& object = Engine::Current().CreateObject(std::string(TypeName<T>()));
        T* component = object.AddComponent<T>();
        // The creation step has normally registered it already; this changes nothing then.
        Instance = Handle<T>(component);
    }

    static inline Handle<T> Instance;
    bool bInitialized = false;
};
} // namespace tessel::game
