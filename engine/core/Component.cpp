/*
 * Gives components shortcuts to their scene object and, through it, to the engine's routine
 * scheduler. GetName, SetEnabled and StopAllRoutines handle a missing Owner themselves; the other
 * shortcuts go through GetSceneObject.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace tessel
{
Component::~Component() = default;

Transform& Component::GetTransform() const { return GetSceneObject().GetTransform(); }

std::string_view Component::GetName() const { return Owner ? Owner->GetName() : std::string_view(); }

const std::string& Component::GetTag() const { return GetSceneObject().GetTag(); }

bool Component::CompareTag(std::string_view tag) const { return GetSceneObject().CompareTag(tag); }

void Component::SetEnabled(bool enabled)
{
    if (bEnabled == enabled)
    {
        return;
    }
    // Stored before the engine is told, so code run by GoLive or GoDormant sees the new value, and
    // a repeated call from there returns early.
    bEnabled = enabled;
    // On an inactive object only the flag changes.
    if (!Owner || !IsAlive() || !Owner->IsActiveInHierarchy())
    {
        return;
    }
    Engine& engine = Owner->GetEngine();
    if (enabled)
    {
        engine.GoLive(*this);
    }
    else
    {
        engine.GoDormant(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    return GetSceneObject().GetEngine().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine)
{
    GetSceneObject().GetEngine().GetRoutines().Stop(routine);
}

void Component::StopAllRoutines()
{
    if (Owner)
    {
        Owner->GetEngine().GetRoutines().StopAll(*this);
    }
}

RoutineHandle Component::CallAfter(float seconds, std::function<void()> action)
{
    // The pending call is an ordinary routine of this component, so its handle can be passed to
    // StopRoutine.
    return StartRoutine(DelayedCall(seconds, std::move(action)));
}
} // namespace tessel
