// Counts every allocation of the test program, to show that steady play with the built-in
// transform tweens stays off the heap. The replacement operators forward to malloc/free
// (all forms, so sanitizer builds see matching pairs).
#include "TweenTestSupport.h"

#include <cstdlib>
#include <new>

namespace
{
long AllocationCount = 0;
bool bCountAllocations = false;

void* Allocate(std::size_t size)
{
    if (bCountAllocations)
    {
        ++AllocationCount;
    }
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

namespace
{
using namespace tessel;
using tessel::testing::TweenFixture;

class TweenAllocation : public TweenFixture
{
protected:
    // What a popup and a score label do over and over: punch open, shrink away, re-punch.
    void PlayRound(Transform& content, Transform& label)
    {
        content.SetLocalScale(glm::vec3(1.0f));
        Tweens::PunchScale(content, glm::vec3(0.2f, 0.2f, 0.0f), 0.5f, 3, 1.0f)
            .SetRealTime()
            .OnComplete([this] { ++Completions; });
        for (int i = 0; i < 3; ++i)
        {
            Tweens::Kill(label);
            label.SetLocalScale(glm::vec3(1.0f));
            Tweens::PunchScale(label, glm::vec3(1.05f), 0.2f, 1, 1.0f);
            Game.Step(0.05f);
        }
        Game.RunFrames(8, 0.05f);
        Tweens::ScaleTo(content, glm::vec3(0.0f, 0.0f, 1.0f), 0.4f).SetEase(Ease::InBack).SetRealTime();
        Tweens::LocalMoveY(label, 2.0f, 0.1f).SetDelay(0.05f);
        Game.RunFrames(10, 0.05f);
    }

    int Completions = 0;
};

TEST_F(TweenAllocation, SteadyPlayOfTransformTweensDoesNotAllocate)
{
    Transform& content = MakeTransform("Content");
    Transform& label = MakeTransform("Label");
    Game.RunFrames(2, 0.05f); // the engine's own first-frame work
    PlayRound(content, label);
    ASSERT_EQ(Game.GetTweens().ActiveCount(), 0);

    AllocationCount = 0;
    bCountAllocations = true;
    for (int round = 0; round < 20; ++round)
    {
        PlayRound(content, label);
    }
    bCountAllocations = false;

    EXPECT_EQ(AllocationCount, 0);
    EXPECT_EQ(Completions, 21);
    EXPECT_EQ(content.GetLocalScale(), glm::vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(TweenAllocation, CounterSeesAllocations)
{
    // The counter itself works: a user setter with a large capture allocates.
    float value = 0.0f;
    const double padding[4] = {};
    AllocationCount = 0;
    bCountAllocations = true;
    Tweens::To([&] { return value; }, [&value, padding](float v) { value = v + static_cast<float>(padding[0]); }, 1.0f,
               0.1f);
    bCountAllocations = false;
    EXPECT_GT(AllocationCount, 0);
}
} // namespace
