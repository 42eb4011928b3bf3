/*
 * Replaces the program's global operator new and delete and keeps tallies of allocations and
 * bytes. The operators funnel into Allocate and Free, which update the tallies while at least one
 * counter is alive. Counter objects hold no numbers of their own: they read one shared set, so
 * constructing or resetting one restarts the figures for any other alive.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
// Constant-initialised, so the operators can use them even for allocations made while other static
// objects are still being constructed.
std::atomic<int> ActiveCounters{0};
std::atomic<long> Allocations{0};
std::atomic<long> LiveBytes{0};
std::atomic<long> MostLiveBytes{0};

// Uses the block's usable size both ways, so a free subtracts exactly what its allocation added. A
// block from before the counting started would subtract bytes that were never added.
void NoteBytes(void* memory, bool bAllocated)
{
    if (!memory || ActiveCounters.load(std::memory_order_relaxed) == 0)
    {
        return;
    }
    const auto bytes = static_cast<long>(malloc_usable_size(memory));
    if (!bAllocated)
    {
        LiveBytes.fetch_sub(bytes, std::memory_order_relaxed);
        return;
    }
    // fetch_add returns the old value, so the size is added again: 100 live bytes plus a block of
    // 24 gives 124.
    const long live = LiveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long most = MostLiveBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads most, so the loop retries only while this thread's figure is still
    // higher and never lowers a peak set by another thread.
    while (live > most && !MostLiveBytes.compare_exchange_weak(most, live, std::memory_order_relaxed))
    {
    }
}

// Returns null on failure, having counted the attempt already. Alignment 0 from the plain
// operators selects malloc. aligned_alloc gets a size rounded up to a multiple of the alignment:
// 100 bytes at 64 become 128.
void* Allocate(std::size_t size, std::size_t alignment)
{
    if (ActiveCounters.load(std::memory_order_relaxed) > 0)
    {
        Allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which callers would take for exhausted memory, while operator new
    // must return a real pointer even for size 0.
    size = size == 0 ? 1 : size;
    // malloc and aligned_alloc pair with free, so sanitizer builds see matching calls.
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    NoteBytes(memory, true);
    return memory;
}

void Free(void* memory)
{
    // Measured before the release, as the size can only be asked of a live block.
    NoteBytes(memory, false);
    std::free(memory);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* memory = Allocate(size, alignment))
    {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

namespace tessel::testing
{
AllocationCounter::AllocationCounter()
{
    // Cleared before counting is switched on, so a first counter starts from zero without wiping
    // allocations it should have seen.
    Reset();
    ++ActiveCounters;
}

AllocationCounter::~AllocationCounter() { --ActiveCounters; }

long AllocationCounter::Count() const { return Allocations.load(); }

long AllocationCounter::PeakBytes() const { return MostLiveBytes.load(); }

void AllocationCounter::Reset()
{
    Allocations = 0;
    LiveBytes = 0;
    MostLiveBytes = 0;
}

// Raises the count only; the bytes of such an allocation do not enter the peak.
void AllocationCounter::Note()
{
    if (ActiveCounters.load(std::memory_order_relaxed) > 0)
    {
        Allocations.fetch_add(1, std::memory_order_relaxed);
    }
}
} // namespace tessel::testing

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
// The nothrow forms call Allocate directly, so failure reaches the caller as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
// The forms of delete all come down to this, since free needs neither the size nor the alignment.
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete[](void* memory) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t) noexcept { Free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { Free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { Free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { Free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { Free(memory); }
