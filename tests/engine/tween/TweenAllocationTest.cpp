// Shows that steady play with the built-in transform tweens stays off the heap.
#include "TweenTestSupport.h"
#include "tests/engine/support/AllocationCounter.h"

namespace
{
using namespace tessel;
using tessel::testing::AllocationCounter;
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

    AllocationCounter::Start();
    for (int round = 0; round < 20; ++round)
    {
        PlayRound(content, label);
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_EQ(Completions, 21);
    EXPECT_EQ(content.GetLocalScale(), glm::vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(TweenAllocation, CounterSeesAllocations)
{
    // The counter itself works: a user setter with a large capture allocates.
    float value = 0.0f;
    const double padding[4] = {};
    AllocationCounter::Start();
    Tweens::To([&] { return value; }, [&value, padding](float v) { value = v + static_cast<float>(padding[0]); }, 1.0f,
               0.1f);
    EXPECT_GT(AllocationCounter::Stop(), 0);
}
} // namespace
