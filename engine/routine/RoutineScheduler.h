#pragma once
// Runs the routines of every component: starts them, resumes them in the frame's routine
// phase and after physics steps, and ends them when stopped or when their component's
// object is deactivated or destroyed. An ended routine never resumes.
#include "engine/core/FrameStages.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <vector>

namespace tessel
{
class Engine;
class Component;

struct RoutineRecord
{
    Routine::CoroutineHandle Root; // owned
    Routine::CoroutineHandle Leaf; // the innermost nested routine, the one to resume
    Component* Owner = nullptr;
    RoutineWait Wait;
    double WaitUntilTime = 0.0;
    std::int64_t IssuedFrame = 0;
    std::int64_t IssuedStep = 0;
    std::uint32_t Generation = 1;
    bool bInUse = false;
    bool bExecuting = false;
    bool bStopRequested = false;
};

class RoutineScheduler final : public IRoutineStage
{
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first segment now; refused (with an error log) on an inactive object.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAll(Component& owner) override;
    void StopEverything() override;

    void ResumeFrame() override;
    void ResumePhysicsStep() override;

    bool IsRunning(const RoutineHandle& routine) const;
    int RunningCount() const;

    // The routine whose code is running now, or nullptr; used by the waits.
    static RoutineRecord* Current();

private:
    friend struct RoutineWait;
    friend class Routine;

    // Stamps the wait just stored in the record with the clocks of this moment.
    static void Issue(RoutineRecord& record);
    bool IsDue(const RoutineRecord& record) const;
    // Resumes the record's innermost routine and climbs out of nested routines that finish.
    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    RoutineRecord& At(std::uint32_t index) { return *Records[index]; }
    void CompactActive();

    struct ActiveEntry
    {
        std::uint32_t Index;
        std::uint32_t Generation;
    };

    Engine& OwningEngine;
    std::vector<std::unique_ptr<RoutineRecord>> Records; // slot i; never shrinks
    std::vector<std::uint32_t> FreeSlots;
    std::vector<ActiveEntry> Active; // in start order; ended entries until compacted
};
} // namespace tessel
