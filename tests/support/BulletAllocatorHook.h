#pragma once
// Routes Bullet's allocations through the allocation counter while a hook lives, so that
// counted stretches see what Bullet allocates too. Only for programs that link Bullet.
#include "AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace tessel::testing
{
class BulletAllocatorHook
{
public:
    BulletAllocatorHook() { btAlignedAllocSetCustom(&Allocate, &Free); }
    ~BulletAllocatorHook() { btAlignedAllocSetCustom(nullptr, nullptr); }
    BulletAllocatorHook(const BulletAllocatorHook&) = delete;
    BulletAllocatorHook& operator=(const BulletAllocatorHook&) = delete;

private:
    static void* Allocate(std::size_t size)
    {
        AllocationCounter::Note();
        return std::malloc(size);
    }
    static void Free(void* memory) { std::free(memory); }
};
} // namespace tessel::testing
