/*
 * Answers clock queries from the current engine's ClockState, or from one shared idle state when
 * there is no engine. Game-time readers switch to the fixed-step values while bInPhysicsStep is
 * set.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace tessel
{
ClockState& Time::State()
{
    if (Engine::HasCurrent())
    {
        return Engine::Current().GetClock();
    }
    // Code that reads the clocks with no engine (plain unit tests) sees a stopped clock.
    static ClockState idle;
    return idle;
}

float Time::DeltaTime() { return State().bInPhysicsStep ? FixedDeltaTime : State().DeltaTime; }
float Time::UnscaledDeltaTime() { return State().RealDeltaTime; }
float Time::GetTime() { return static_cast<float>(GetTimeAsDouble()); }
double Time::GetTimeAsDouble() { return State().bInPhysicsStep ? State().FixedTime : State().GameTime; }
float Time::RealTimeSinceStartup() { return static_cast<float>(State().RealTime); }
double Time::RealTimeAsDouble() { return State().RealTime; }
// Subtracts as doubles and narrows last: near 100000 s neighbouring floats are about 0.008 s
// apart, too coarse for short times.
float Time::TimeSinceLevelLoad() { return static_cast<float>(GetTimeAsDouble() - State().SceneLoadTime); }
float Time::GetTimeScale() { return State().TimeScale; }
void Time::SetTimeScale(float scale) { State().TimeScale = scale < 0.0f ? 0.0f : scale; }
std::int64_t Time::FrameCount() { return State().FrameCount; }
std::int64_t Time::PhysicsStepCount() { return State().PhysicsStepCount; }
} // namespace tessel
