#pragma once
// Routines: C++20 coroutines run by the engine on a component.
//
//   Routine ContactPause() { Checker->SetEnabled(false); co_await WaitForSeconds(0.1f); ... }
//   StartRoutine(ContactPause());
//
// A routine's first segment runs at once, inside StartRoutine. It can wait for
//   WaitForSeconds(s)          s seconds of game time (stops while the time scale is 0);
//   WaitForSecondsRealtime(s)  s seconds of real time;
//   WaitForNextFrame()         the next frame (resumes after that frame's Updates);
//   WaitForPhysicsStep()       the next physics step (resumes right after it);
//   WaitUntil(predicate)       checked once per frame, after the Updates;
//   WaitFor(handle)            another routine to end (finish or be stopped);
//   co_await Other()           a nested routine, run on the same component; the caller
//                              continues as soon as it finishes, in the same frame.
// Waits for seconds, frames and predicates resume in the routine phase of a later frame,
// never in the frame they were issued in. A routine that stops itself ends at its next wait.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace tessel
{
class RoutineScheduler;
struct RoutineRecord;

namespace detail
{
// Coroutine frames come from size-classed free lists, so starting routines in steady
// play does not reach the heap.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size);
} // namespace detail

class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        std::coroutine_handle<promise_type> Parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) { detail::FreeRoutineFrame(frame, size); }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : Coroutine(other.Coroutine) { other.Coroutine = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it nested: its first segment runs now; when it finishes
    // without waiting, the caller goes on without suspending (no stack growth on long
    // chains of immediately finishing routines).
    bool await_ready() const noexcept { return !Coroutine || Coroutine.done(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(CoroutineHandle coroutine) : Coroutine(coroutine) {}
    CoroutineHandle Release()
    {
        CoroutineHandle c = Coroutine;
        Coroutine = {};
        return c;
    }

    CoroutineHandle Coroutine;
};

// Names a started routine; reads as not running once it ended.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler* scheduler, std::uint32_t index, std::uint32_t generation)
        : Scheduler(scheduler), Index(index), Generation(generation)
    {
    }
    RoutineScheduler* Scheduler = nullptr;
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;
};

enum class WaitKind : std::uint8_t
{
    None,
    GameSeconds,
    RealSeconds,
    NextFrame,
    PhysicsStep,
    Predicate,
    RoutineEnd,
};

// The awaitable behind every wait; made by the functions below.
struct RoutineWait
{
    WaitKind Kind = WaitKind::None;
    double Seconds = 0.0;
    std::function<bool()> Predicate;
    RoutineHandle Other;

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> coroutine);
    void await_resume() const noexcept {}
};

inline RoutineWait WaitForSeconds(float seconds) { return {WaitKind::GameSeconds, seconds, {}, {}}; }
inline RoutineWait WaitForSecondsRealtime(float seconds) { return {WaitKind::RealSeconds, seconds, {}, {}}; }
inline RoutineWait WaitForNextFrame() { return {WaitKind::NextFrame, 0.0, {}, {}}; }
inline RoutineWait WaitForPhysicsStep() { return {WaitKind::PhysicsStep, 0.0, {}, {}}; }
inline RoutineWait WaitUntil(std::function<bool()> predicate) { return {WaitKind::Predicate, 0.0, std::move(predicate), {}}; }
inline RoutineWait WaitFor(RoutineHandle other) { return {WaitKind::RoutineEnd, 0.0, {}, other}; }

// Waits `seconds` of game time, then calls `action`.
Routine DelayedCall(float seconds, std::function<void()> action);
} // namespace tessel
