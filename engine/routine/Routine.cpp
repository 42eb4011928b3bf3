#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <new>
#include <vector>

namespace tessel
{
namespace detail
{
namespace
{
constexpr std::size_t FrameGranule = 64;
constexpr std::size_t PooledFrameLimit = 4096;
constexpr std::size_t FirstBatch = 16;

// The frames of one size: those made so far, and the ones free now. When none is free,
// the class makes as many more as it has (at least FirstBatch), so a new high of routines
// alive at once reaches the heap in doubling steps only, and the list never grows on a free.
struct FrameClass
{
    std::vector<void*> Free;
    std::size_t Made = 0;
};

struct FramePools
{
    FrameClass Classes[PooledFrameLimit / FrameGranule];
};

FramePools& Pools()
{
    // Never destroyed: frames freed at exit must still find their list, and the blocks
    // stay reachable for the leak checker.
    static FramePools* pools = new FramePools;
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + FrameGranule - 1) / FrameGranule - 1; }
} // namespace

void* AllocateRoutineFrame(std::size_t size)
{
    if (size > PooledFrameLimit)
    {
        return ::operator new(size);
    }
    FrameClass& frames = Pools().Classes[ClassOf(size)];
    if (frames.Free.empty())
    {
        const std::size_t batch = std::max(FirstBatch, frames.Made);
        frames.Free.reserve(frames.Made + batch);
        for (std::size_t i = 0; i < batch; ++i)
        {
            frames.Free.push_back(::operator new((ClassOf(size) + 1) * FrameGranule));
        }
        frames.Made += batch;
    }
    void* frame = frames.Free.back();
    frames.Free.pop_back();
    return frame;
}

void FreeRoutineFrame(void* frame, std::size_t size)
{
    if (size > PooledFrameLimit)
    {
        ::operator delete(frame);
        return;
    }
    Pools().Classes[ClassOf(size)].Free.push_back(frame);
}
} // namespace detail

void Routine::promise_type::unhandled_exception()
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    }
    catch (...)
    {
        Log::Error("A routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (Coroutine)
        {
            Coroutine.destroy();
        }
        Coroutine = other.Coroutine;
        other.Coroutine = {};
    }
    return *this;
}

Routine::~Routine()
{
    // A routine owns its frame until a scheduler takes it; a nested routine's frame is
    // owned by this temporary in its caller's frame and goes with it.
    if (Coroutine)
    {
        Coroutine.destroy();
    }
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent)
{
    RoutineRecord* record = RoutineScheduler::Current();
    assert(record && "a routine can only be awaited from a running routine");
    Coroutine.promise().Parent = parent;
    record->Leaf = Coroutine;
    Coroutine.resume();
    if (Coroutine.done())
    {
        // Finished without waiting: the caller goes on inline, without a transfer that
        // would grow the stack.
        record->Leaf = parent;
        return false;
    }
    return true;
}

bool RoutineHandle::IsRunning() const { return Scheduler && Scheduler->IsRunning(*this); }

bool RoutineWait::await_ready() const noexcept { return Kind == WaitKind::RoutineEnd && !Other.IsRunning(); }

void RoutineWait::await_suspend(std::coroutine_handle<> coroutine)
{
    RoutineRecord* record = RoutineScheduler::Current();
    assert(record && "a routine wait used outside a running routine");
    record->Leaf = Routine::CoroutineHandle::from_address(coroutine.address());
    record->Wait = std::move(*this);
    RoutineScheduler::Issue(*record);
}

Routine DelayedCall(float seconds, std::function<void()> action)
{
    co_await WaitForSeconds(seconds);
    if (action)
    {
        action();
    }
}
} // namespace tessel
