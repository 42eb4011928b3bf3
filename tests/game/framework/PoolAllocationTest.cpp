// Handing pooled copies out and taking them back must not touch the heap once the pool
// and the engine's per-frame lists have warmed up. This file replaces the global
// allocation functions for the whole test program; they count only while asked to.
#include "PoolTestScene.h"

#include "game/framework/PoolExtensionMethods.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> bCounting{false};
std::atomic<long> Allocations{0};

void* Allocate(std::size_t size, std::size_t alignment)
{
    if (bCounting.load(std::memory_order_relaxed))
    {
        Allocations.fetch_add(1, std::memory_order_relaxed);
    }
    size = size == 0 ? 1 : size;
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    return memory;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* memory = Allocate(size, alignment))
    {
        return memory;
    }
    throw std::bad_alloc();
}

// Counts the allocations made while it lives.
class AllocationCounter
{
public:
    AllocationCounter()
    {
        Allocations = 0;
        bCounting = true;
    }
    ~AllocationCounter() { bCounting = false; }
    long Count() const { return Allocations.load(); }
};
} // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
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

using namespace pooltest;

TEST(PoolAllocation, TheCounterSeesAllocations)
{
    AllocationCounter counter;
    auto* value = new int(3);
    delete value;
    std::string longText(64, 'x');
    EXPECT_EQ(counter.Count(), 2);
}

TEST(PoolAllocation, GetAndPutBackAllocateNothingAfterWarmUp)
{
    struct Case
    {
        const char* Name;
        int Size;
        ResizePolicy Resize;
    };
    // Four copies are asked for per round: LIMIT serves them all, REUSE takes back two,
    // GROW grows from one to four during the warm-up.
    const Case cases[] = {
        {"LIMIT", 4, ResizePolicy::LIMIT},
        {"REUSE", 2, ResizePolicy::REUSE},
        {"GROW", 1, ResizePolicy::GROW},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Engine engine;
        LogCapture logs;
        pooltest::LoadPoolScene(engine, SinglePool("CubePrefab", c.Size, c.Resize));
        const glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        SceneObject* handedOut[4] = {};
        auto round = [&]() {
            for (int i = 0; i < 4; ++i)
            {
                const glm::vec3 position(0.0f, 1.0f, static_cast<float>(i));
                handedOut[i] = TheObjectPool::Get("CubePrefab", position, rotation, true);
            }
            for (SceneObject* copy : handedOut)
            {
                TheObjectPool::PutBack(copy->GetComponent<PoolObject>());
            }
            PoolDestroy(TheObjectPool::Get("CubePrefab", true));
        };
        for (int frame = 0; frame < 3; ++frame)
        {
            round();
            engine.Step(0.02f);
        }
        long allocations = 0;
        for (int frame = 0; frame < 5; ++frame)
        {
            {
                AllocationCounter counter;
                round();
                allocations += counter.Count();
            }
            engine.Step(0.02f);
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(logs.Records().size(), 0u);
    }
}
