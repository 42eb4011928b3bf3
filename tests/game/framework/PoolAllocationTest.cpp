// Handing pooled copies out and taking them back must not touch the heap once the pool
// and the engine's per-frame lists have warmed up.
#include "PoolTestScene.h"

#include "game/framework/PoolExtensionMethods.h"

#include "AllocationCounter.h"

namespace
{
using tessel::testing::AllocationCounter;
} // namespace

using namespace pooltest;

TEST(PoolAllocation, TheCounterSeesAllocations)
{
    AllocationCounter counter;
    // Called as functions, not through new-expressions, so an optimiser may not drop them.
    void* first = ::operator new(16);
    void* second = ::operator new[](64);
    ::operator delete(first);
    ::operator delete[](second);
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
