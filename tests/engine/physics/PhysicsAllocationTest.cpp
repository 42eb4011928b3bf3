// Steady physics stays off the heap: after a warm-up, stepping 60 boxes that rest on a floor
// and are knocked into each other allocates nothing, neither through the global operators
// (counted by the test program) nor through Bullet's own allocator hook.
#include "PhysicsFixture.h"
#include "AllocationCounter.h"
#include "BulletAllocatorHook.h"

#include <btBulletDynamicsCommon.h>


namespace
{
using namespace tessel;
using tessel::testing::AllocationCounter;
using tessel::testing::BulletAllocatorHook;
using tessel::testing::ContactKind;
using tessel::testing::PhysicsFixture;

// Counts contact callbacks without storing them.
class ContactCounter : public Component, public IContactListener
{
public:
    long Begins = 0;
    long Stays = 0;
    void OnContactBegin(const Contact& contact) override { Begins += contact.Other ? 1 : 0; }
    void OnContactStay(const Contact& contact) override { Stays += contact.Other ? 1 : 0; }
};

class PhysicsAllocation : public PhysicsFixture
{
protected:
    BulletAllocatorHook Hook;
};

TEST_F(PhysicsAllocation, SteadyStepsOfSixtyBoxesAllocateNothing)
{
    SceneObject& floor = MakeFloor();
    ContactCounter& floorContacts = *floor.AddComponent<ContactCounter>();
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 60; ++i)
    {
        // Rows of touching boxes, two layers high.
        const float x = static_cast<float>(i % 10) * 1.02f - 5.0f;
        const float z = static_cast<float>((i / 10) % 3) * 3.0f - 3.0f;
        const float y = 0.5f + static_cast<float>(i / 30) * 1.05f;
        Rigidbody& box = MakeBox("Box", glm::vec3(x, y, z));
        box.GetSceneObject().AddComponent<ContactCounter>();
        boxes.push_back(&box);
    }
    const auto kick = [&](int round) {
        // Knock a few boxes into their neighbours: pairs begin, persist and end.
        for (int k = 0; k < 4; ++k)
        {
            Rigidbody& box = *boxes[static_cast<std::size_t>((round * 7 + k * 13) % 60)];
            box.AddForce(glm::vec3((k % 2 == 0) ? 3.0f : -3.0f, 1.0f, 0.5f), ForceMode::Impulse);
        }
    };
    for (int step = 0; step < 300; ++step) // warm-up: every pool and array reaches its size
    {
        if (step % 10 == 0)
        {
            kick(step / 10);
        }
        Steps(1);
    }
    const auto boxBegins = [&] {
        long begins = 0;
        for (Rigidbody* box : boxes)
        {
            begins += box->GetSceneObject().GetComponent<ContactCounter>()->Begins;
        }
        return begins;
    };
    const long staysBefore = floorContacts.Stays;
    const long beginsBefore = boxBegins();

    long allocations = 0;
    {
        AllocationCounter counter;
        for (int step = 0; step < 300; ++step)
        {
            if (step % 10 == 0)
            {
                kick(step / 10);
            }
            Steps(1);
        }
        allocations = counter.Count();
    }

    EXPECT_EQ(allocations, 0);
    EXPECT_GT(floorContacts.Stays - staysBefore, 300 * 20); // the boxes really rest on the floor
    EXPECT_GT(boxBegins() - beginsBefore, 10);             // and keep meeting each other
}

TEST_F(PhysicsAllocation, BodiesOfPooledObjectsComeAndGoWithoutAllocating)
{
    // As a pool does: objects deactivated when they are given back, re-placed and activated
    // when handed out again, landing among the others.
    SceneObject& floor = MakeFloor();
    ContactCounter& floorContacts = *floor.AddComponent<ContactCounter>();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 24; ++i)
    {
        Rigidbody& box = MakeBox("Box", glm::vec3(static_cast<float>(i % 6) * 1.5f - 4.0f, 0.5f,
                                                  static_cast<float>(i / 6) * 1.5f - 2.0f));
        boxes.push_back(&box.GetSceneObject());
    }
    const auto round = [&](int r) {
        for (int k = 0; k < 3; ++k)
        {
            SceneObject& box = *boxes[static_cast<std::size_t>((r * 5 + k * 7) % 24)];
            if (box.IsActiveSelf())
            {
                box.SetActive(false);
            }
            else
            {
                box.GetTransform().SetPosition(glm::vec3(static_cast<float>((r + k) % 6) * 1.5f - 4.0f, 2.0f,
                                                         static_cast<float>(k) * 1.5f - 2.0f));
                box.SetActive(true);
            }
        }
        Steps(3);
    };
    for (int r = 0; r < 100; ++r)
    {
        round(r);
    }
    const long beginsBefore = floorContacts.Begins;
    long allocations = 0;
    {
        AllocationCounter counter;
        for (int r = 100; r < 300; ++r)
        {
            round(r);
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(floorContacts.Begins - beginsBefore, 100); // the returning boxes land on the floor
}

TEST_F(PhysicsAllocation, CounterSeesBulletAllocations)
{
    {
        AllocationCounter counter;
        MakeBox("Box", glm::vec3(0.0f, 3.0f, 0.0f)); // a new body allocates through Bullet's hook
        EXPECT_GT(counter.Count(), 0);
    }
    void* memory = btAlignedAlloc(64, 16);
    {
        AllocationCounter counter;
        btAlignedFree(memory);
        memory = btAlignedAlloc(64, 16);
        EXPECT_EQ(counter.Count(), 1);
    }
    btAlignedFree(memory);
}
} // namespace
