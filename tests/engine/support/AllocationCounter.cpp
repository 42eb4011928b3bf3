// Replaces every global allocation operator of the engine test program with counting
// ones that forward to malloc/free (all forms, so sanitizer builds see matching pairs).
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Both variables are constant-initialised, so allocations made by static initialisers before main
// already find counting switched off.
long AllocationCount = 0;
bool bCountAllocations = false;
} // namespace

namespace tessel::testing
{
void AllocationCounter::Start()
{
    AllocationCount = 0;
    bCountAllocations = true;
}

long AllocationCounter::Stop()
{
    bCountAllocations = false;
    return AllocationCount;
}

long AllocationCounter::Count() { return AllocationCount; }

// For memory that does not come from the operators below. A hook that gets its memory from
// operator new must not call this too, or one allocation counts twice.
void AllocationCounter::Note()
{
    if (bCountAllocations)
    {
        ++AllocationCount;
    }
}
} // namespace tessel::testing

namespace
{
void* Allocate(std::size_t size)
{
    if (bCountAllocations)
    {
        ++AllocationCount;
    }
    // malloc(0) may return null, which would be taken for a failure here, while operator new has
    // to return a non-null pointer even for size 0.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (bCountAllocations)
    {
        ++AllocationCount;
    }
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc may require: 40 bytes at
    // alignment 32 give 71 / 32 * 32 = 64. Size 0 stays 0 and is replaced by one full alignment
    // unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded))
    {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The exception has to be caught here, since one leaving a noexcept function ends the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// free accepts memory from both malloc and aligned_alloc, so every delete form can ignore size and
// alignment.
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

