#pragma once
// Base of the components of which the game wants one reachable instance per type T:
// I() gives the registered instance, creating one on a new scene object named after T
// when none is registered; Exist() tells whether one is registered without creating it.
// An instance registers itself in its Awake, after its one-time Init() has run and
// EventInitComplete has been raised; a second live instance of T destroys its own scene
// object and logs "Two singletons at a time!". A destroyed instance counts as none.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <string>

namespace tessel::game
{
template <class T>
class AManager : public tessel::Component
{
public:
    // The registered instance; creates one when none is registered.
    static T* I()
    {
        if (!Exist())
        {
            Create();
        }
        return Instance.Get();
    }

    // Whether a live instance is registered; never creates one.
    static bool Exist() { return static_cast<bool>(Instance); }

    // Destroys the registered instance's scene object (now when `immediate`, otherwise at
    // the end of the frame) and forgets the instance.
    static void Destroy(bool immediate)
    {
        if (T* instance = Instance.Get())
        {
            tessel::SceneObject& object = instance->GetSceneObject();
            if (immediate)
            {
                tessel::Engine::Current().DestroyImmediate(object);
            }
            else
            {
                tessel::Engine::Current().Destroy(object);
            }
        }
        Instance.Reset();
    }

    // Raised each time an instance of T finishes its initialisation.
    static inline tessel::Event<> EventInitComplete;

    void Awake() override
    {
        if (!Exist())
        {
            if (!bInitialized)
            {
                InternalInit();
            }
            Instance = static_cast<T*>(this);
        }
        else if (static_cast<AManager*>(Instance.Get()) != this)
        {
            tessel::Engine::Current().Destroy(GetSceneObject());
            tessel::Log::Error("Two singletons at a time!", &Instance->GetSceneObject());
        }
    }

    virtual void StartUp() {}

protected:
    AManager() = default;
    AManager(const AManager&) = default;

    // Whether the instance's scene object is kept across scene loads.
    virtual bool DontDOnLoad() const { return false; }
    // One-time set-up of the instance, before it is registered.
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

    static void Create()
    {
        tessel::SceneObject& object = tessel::Engine::Current().CreateObject(std::string(tessel::TypeName<T>()));
        Instance = object.AddComponent<T>();
    }

    // Declared here, defined below the class: T is still incomplete where the base is named.
    static tessel::Handle<T> Instance;
    bool bInitialized = false;
};

template <class T>
tessel::Handle<T> AManager<T>::Instance;
} // namespace tessel::game
