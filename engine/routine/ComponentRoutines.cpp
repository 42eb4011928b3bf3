// The routine calls of Component. They live with the routines, so that the engine's core
// includes nothing of this module (the core only declares them).
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace tessel
{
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
    return StartRoutine(DelayedCall(seconds, std::move(action)));
}
} // namespace tessel
