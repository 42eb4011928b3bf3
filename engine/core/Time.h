#pragma once
// The engine's clocks. Game time advances by the frame time times the time scale; real
// time advances regardless. Physics steps take a fixed 0.02 s of game time; inside one,
// DeltaTime() is that step. All values are seconds.
#include <cstdint>

namespace tessel
{
struct ClockState
{
    double GameTime = 0.0;
    double RealTime = 0.0;
    double FixedTime = 0.0;
    double SceneLoadTime = 0.0;
    float DeltaTime = 0.0f;
    float RealDeltaTime = 0.0f;
    float TimeScale = 1.0f;
    std::int64_t FrameCount = 0;
    std::int64_t PhysicsStepCount = 0;
    bool bInPhysicsStep = false;
};

class Time
{
public:
    static constexpr float FixedDeltaTime = 0.02f;

    // Game seconds of this frame (the fixed step inside a physics step).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GetTime();
    static double GetTimeAsDouble();
    static float RealTimeSinceStartup();
    static double RealTimeAsDouble();
    // Game seconds since the current scene finished loading.
    static float TimeSinceLevelLoad();
    static float GetTimeScale();
    // Scales game time from the next frame on; 0 stops game time and physics steps.
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    static std::int64_t PhysicsStepCount();

    static ClockState& State();
};
} // namespace tessel
