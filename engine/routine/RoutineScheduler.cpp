/*
 * Keeps started coroutines in reusable records and resumes each when what it waits for has come.
 * Start takes the coroutine over, gives it a free slot and runs it at once to its first wait;
 * ResumeFrame and ResumePhysicsStep later walk Active in start order and resume those that are
 * due. Finish ends a routine and raises its record's generation, so that old handles and Active
 * entries stop matching. Running names the record whose code is on the stack; while it is set,
 * Active is not compacted. Stopping a routine that is executing just sets a flag, which Resume
 * acts on when control returns.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace tessel
{
namespace
{
// Null outside routine code. One variable serves all schedulers, and Resume saves and restores it
// around each run.
RoutineRecord* Running = nullptr;
constexpr double TimeEpsilon = 1e-5;
} // namespace

RoutineScheduler::RoutineScheduler(Engine& engine) : OwningEngine(engine)
{
    // Room in the lists only; the records themselves are made in Start.
    Records.reserve(64);
    Active.reserve(64);
    FreeSlots.reserve(64);
}

// Finish lowers the count in each routine's owner, so components with routines still held here
// must exist at this point.
RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineRecord* RoutineScheduler::Current() { return Running; }

// Turns a wait's length into an absolute time: 1.5 game seconds issued at game time 12.0 end at
// 13.5. The frame and step are stamped for every kind, because IsDue and ResumePhysicsStep compare
// against them.
void RoutineScheduler::Issue(RoutineRecord& record)
{
    const ClockState& clock = Time::State();
    record.IssuedFrame = clock.FrameCount;
    record.IssuedStep = clock.PhysicsStepCount;
    switch (record.Wait.Kind)
    {
    case WaitKind::GameSeconds: record.WaitUntilTime = clock.GameTime + record.Wait.Seconds; break;
    case WaitKind::RealSeconds: record.WaitUntilTime = clock.RealTime + record.Wait.Seconds; break;
    default: break;
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine)
{
    if (!owner.IsAlive() || !owner.Owner || !owner.GetSceneObject().IsActiveInHierarchy())
    {
        Log::Error("A routine couldn't be started because the object '" + std::string(owner.GetName()) +
                       "' is inactive or destroyed",
                   &owner);
        return {};
    }
    Routine::CoroutineHandle root = routine.Release();
    if (!root)
    {
        return {};
    }
    if (FreeSlots.empty())
    {
        // More routines at once than ever before: room for as many again (at least 16), so
        // that play reaches the heap here in doubling steps only. Lowest slots go first.
        const std::size_t have = Records.size();
        // Grows 0 to 16, then 32, then 64.
        const std::size_t total = have + std::max<std::size_t>(16, have);
        Records.reserve(total);
        FreeSlots.reserve(total);
        Active.reserve(total);
        for (std::size_t slot = have; slot < total; ++slot)
        {
            Records.push_back(std::make_unique<RoutineRecord>());
        }
        // The test reads the slot before lowering it, so the unsigned counter stops correctly even
        // when `have` is 0: the body sees 15 down to 0 for the first 16 slots.
        for (std::size_t slot = total; slot-- > have;)
        {
            FreeSlots.push_back(static_cast<std::uint32_t>(slot));
        }
    }
    const std::uint32_t index = FreeSlots.back();
    FreeSlots.pop_back();
    RoutineRecord& record = At(index);
    record.Root = root;
    record.Leaf = root;
    record.Owner = &owner;
    record.Wait = RoutineWait{};
    record.bInUse = true;
    record.bStopRequested = false;
    // Finish takes this one back.
    ++owner.RoutineCount;
    // Entered before the first run, so routines started by that run come after this one in Active.
    Active.push_back({index, record.Generation});
    // Made before Resume, since the routine may end in its first segment and raise the generation.
    // The handle must carry the old one to read as ended.
    const RoutineHandle handle(this, index, record.Generation);
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& routine) const
{
    if (routine.Scheduler != this || routine.Index >= Records.size())
    {
        return false;
    }
    const RoutineRecord& record = *Records[routine.Index];
    // The generation tells this routine from a later one in the same slot. A requested stop counts
    // as ended at once, though the frame still exists.
    return record.bInUse && record.Generation == routine.Generation && !record.bStopRequested;
}

int RoutineScheduler::RunningCount() const
{
    return static_cast<int>(std::count_if(Records.begin(), Records.end(), [](const auto& r) {
        return r->bInUse && !r->bStopRequested;
    }));
}

void RoutineScheduler::Stop(const RoutineHandle& routine)
{
    if (!IsRunning(routine))
    {
        return;
    }
    RoutineRecord& record = At(routine.Index);
    if (record.bExecuting)
    {
        // Its code is on the stack: the frame goes when that code reaches its next wait.
        record.bStopRequested = true;
        return;
    }
    Finish(routine.Index);
}

void RoutineScheduler::StopAll(Component& owner)
{
    for (const ActiveEntry& entry : Active)
    {
        RoutineRecord& record = At(entry.Index);
        if (record.bInUse && record.Generation == entry.Generation && record.Owner == &owner)
        {
            Stop(RoutineHandle(this, entry.Index, entry.Generation));
        }
    }
    CompactActive();
}

void RoutineScheduler::StopEverything()
{
    for (std::uint32_t i = 0; i < Records.size(); ++i)
    {
        // A record whose code is on the stack is passed over: destroying a coroutine that is not
        // suspended is undefined behaviour.
        if (Records[i]->bInUse && !Records[i]->bExecuting)
        {
            Finish(i);
        }
    }
    CompactActive();
}

void RoutineScheduler::Finish(std::uint32_t index)
{
    RoutineRecord& record = At(index);
    assert(record.bInUse && !record.bExecuting);
    Routine::CoroutineHandle root = record.Root;
    Component* owner = record.Owner;
    record.Root = {};
    record.Leaf = {};
    record.Owner = nullptr;
    record.bInUse = false;
    record.bStopRequested = false;
    // A handle holding generation 3 no longer matches once this is 4, even when the slot is in use
    // again.
    ++record.Generation;
    FreeSlots.push_back(index);
    --owner->RoutineCount;
    // Destroying the root destroys the nested routines it is waiting in, through the
    // temporaries that own them. Locals' destructors may start routines: the record is free.
    root.destroy();
    record.Wait = RoutineWait{};
}

void RoutineScheduler::Resume(std::uint32_t index)
{
    RoutineRecord& record = At(index);
    // A routine may start another, whose first segment then runs inside this one. The outer record
    // is put back afterwards.
    RoutineRecord* previous = Running;
    Running = &record;
    record.bExecuting = true;
    // The old wait is used up. None is never due, so a record left without a new wait is not
    // resumed by the passes.
    record.Wait.Kind = WaitKind::None;
    record.Leaf.resume();
    // A nested routine that finished hands control back to its caller, in a loop rather
    // than by recursion.
    while (!record.bStopRequested && record.Leaf.done())
    {
        // If A waits in B and B in C, the end of C resumes B, and if B ends too, A follows. The
        // root has no parent, which ends the climb.
        Routine::CoroutineHandle parent = record.Leaf.promise().Parent;
        if (!parent)
        {
            break;
        }
        record.Leaf = parent;
        parent.resume();
    }
    // Cleared before Finish, which asserts that the record is not executing.
    record.bExecuting = false;
    Running = previous;
    if (record.bStopRequested || record.Root.done())
    {
        Finish(index);
    }
}

// Clock and predicate waits need a later frame than the one they were issued in, so even a wait of
// 0 seconds lasts until the next frame.
bool RoutineScheduler::IsDue(const RoutineRecord& record) const
{
    const ClockState& clock = Time::State();
    const bool bLaterFrame = clock.FrameCount > record.IssuedFrame;
    switch (record.Wait.Kind)
    {
    case WaitKind::GameSeconds: return bLaterFrame && clock.GameTime + TimeEpsilon >= record.WaitUntilTime;
    case WaitKind::RealSeconds: return bLaterFrame && clock.RealTime + TimeEpsilon >= record.WaitUntilTime;
    case WaitKind::NextFrame: return bLaterFrame;
    // The frame is tested first, so the predicate is not called in the frame that issued it. An
    // empty predicate counts as true.
    case WaitKind::Predicate: return bLaterFrame && (!record.Wait.Predicate || record.Wait.Predicate());
    // No later frame is needed: when the other routine ends earlier in the same pass, the waiting
    // one goes on in that pass.
    case WaitKind::RoutineEnd: return !record.Wait.Other.IsRunning();
    // Physics waits are left to ResumePhysicsStep.
    case WaitKind::PhysicsStep:
    case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame()
{
    // Routines started during this pass wait for a later one.
    const std::size_t count = Active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // A copy, not a reference: Resume may start routines, and the growing vector may move its
        // entries.
        const ActiveEntry entry = Active[i];
        RoutineRecord& record = At(entry.Index);
        // The slot may have been freed or given to another routine since the entry was made, hence
        // the generation check.
        if (record.bInUse && record.Generation == entry.Generation && !record.bExecuting && IsDue(record))
        {
            Resume(entry.Index);
        }
    }
    CompactActive();
}

void RoutineScheduler::ResumePhysicsStep()
{
    const std::int64_t step = Time::State().PhysicsStepCount;
    const std::size_t count = Active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const ActiveEntry entry = Active[i];
        RoutineRecord& record = At(entry.Index);
        // A wait issued at step count 7 is resumed once the count is 8, so a routine that waits
        // again during this pass stays put until a further step.
        if (record.bInUse && record.Generation == entry.Generation && !record.bExecuting &&
            record.Wait.Kind == WaitKind::PhysicsStep && step > record.IssuedStep)
        {
            Resume(entry.Index);
        }
    }
    CompactActive();
}

void RoutineScheduler::CompactActive()
{
    // Only the outermost pass compacts: a nested one must not move entries under it.
    if (Running)
    {
        return;
    }
    // The survivors keep their order, so routines go on being resumed in start order.
    std::erase_if(Active, [this](const ActiveEntry& entry) {
        const RoutineRecord& record = At(entry.Index);
        return !record.bInUse || record.Generation != entry.Generation;
    });
}

// Defined here so that the engine's core needs nothing of this module: the scheduler is
// the engine's routine stage, made on first use.
RoutineScheduler& Engine::GetRoutines()
{
    if (!Routines)
    {
        Routines = std::make_unique<RoutineScheduler>(*this);
    }
    return static_cast<RoutineScheduler&>(*Routines);
}
} // namespace tessel
