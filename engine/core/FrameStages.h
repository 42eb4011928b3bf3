#pragma once
// The parts of a frame that live outside the core, as the frame loop sees them. The core
// knows only these interfaces; the modules implement them (routine/ the scheduler, tween/
// the tween manager, net/ the HTTP client, physics/ the world's step) and the engine owns
// or points at them. The routine, tween and HTTP stages are made on first use through
// Engine::GetRoutines, GetTweens and GetHttp, which their modules define, so a frame that
// never used one skips it.
namespace tessel
{
class Component;

// The physics world's part of a frame; supplied by the physics module.
class IPhysicsStepper
{
public:
    virtual ~IPhysicsStepper() = default;
    // Advances the world by `seconds` and reports the contacts found.
    virtual void StepPhysics(float seconds) = 0;
};

// Routines: resumed after every physics step and once a frame after Update.
class IRoutineStage
{
public:
    virtual ~IRoutineStage() = default;
    virtual void ResumePhysicsStep() = 0;
    virtual void ResumeFrame() = 0;
    // Ends the routines of `owner` (it is being deactivated or destroyed).
    virtual void StopAll(Component& owner) = 0;
    virtual void StopEverything() = 0;
};

// Tweens: moved on once a frame after the routines.
class ITweenStage
{
public:
    virtual ~ITweenStage() = default;
    virtual void Update(float gameSeconds, float realSeconds) = 0;
    virtual void KillAll() = 0;
};

// The network: moved on at the start of every frame, never waiting.
class INetworkStage
{
public:
    virtual ~INetworkStage() = default;
    virtual void Poll() = 0;
};
} // namespace tessel
