/*
 * Replaces the global operator new and delete so that heap requests pass through one helper, which
 * adds to a shared tally while any counter is alive. Counters hold no tally of their own:
 * constructing or resetting one zeroes it for the others alive too. Note feeds the same tally for
 * memory obtained elsewhere.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// A number, not a flag, so overlapping counters keep counting until the last is destroyed.
std::atomic<int> ActiveCounters{0};
std::atomic<long> Allocations{0};

// Returns null on failure, leaving it to the caller to throw or pass it on. aligned_alloc gets the
// size rounded up to a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
void* Allocate(std::size_t size, std::size_t alignment)
{
    if (ActiveCounters.load(std::memory_order_relaxed) > 0)
    {
        Allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // operator new must give a non-null pointer even for zero bytes, while malloc(0) may return
    // null and look like a failure.
    size = size == 0 ? 1 : size;
    // malloc and aligned_alloc pair with free, so sanitizer builds see matching calls.
    return alignment <= alignof(std::max_align_t)
               ? std::malloc(size)
               : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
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
    Allocations = 0;
    ++ActiveCounters;
}

AllocationCounter::~AllocationCounter() { --ActiveCounters; }

long AllocationCounter::Count() const { return Allocations.load(); }

void AllocationCounter::Reset() { Allocations = 0; }

void AllocationCounter::Note()
{
    if (ActiveCounters.load(std::memory_order_relaxed) > 0)
    {
        Allocations.fetch_add(1, std::memory_order_relaxed);
    }
}
} // namespace tessel::testing

// Alignment 0 takes the malloc branch, so the rounding never divides by it.
void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
// Calls Allocate directly, since an exception leaving a noexcept function would end the program.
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
// free takes blocks from both malloc and aligned_alloc, so size and alignment can be ignored.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
