/*
 * Runs tween sequences frame by frame on a stepped game clock and checks the order, the frame and
 * the written values of their items. Callbacks made by the shared fixture append "name@frame" to
 * one event list, so a single comparison covers what ran, in which order and when. The tests build
 * a chain, step the game by fixed lengths, then compare the events and the transforms. Later
 * groups end a sequence early: by handle, by target, by destroying an object, or from inside one
 * of its own callbacks.
 */
#include "TweenTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

using namespace tessel;
using tessel::testing::TweenFixture;

namespace
{
class SequenceFixture : public TweenFixture
{
protected:
    // The frame number is read when the callback runs, not when it is made, so "scale@2" means the
    // callback ran in frame 2. The callable holds a pointer to the fixture and must not be run
    // after the test ends.
    std::function<void()> Note(std::string what)
    {
        return [this, what] { Events.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }

    std::vector<std::string> Events;
};

// The parameter is the frame length in seconds.
class SequenceTiming : public SequenceFixture, public ::testing::WithParamInterface<float>
{
};

TEST_P(SequenceTiming, ItemsPlayInOrderAndFrameRemaindersCarryOver)
{
    const float frame = GetParam();
    Transform& box = MakeTransform();
    // Timeline: scale ends at 0.3, the callback runs at 0.5, the move ends at 1.0.
    Tweens::NewSequence()
        .Append(Tweens::ScaleTo(box, glm::vec3(2.0f), 0.3f).OnComplete(Note("scale")))
        .AppendInterval(0.2f)
        .AppendCallback(Note("callback"))
        .Append(Tweens::LocalMoveTo(box, glm::vec3(0.0f, 4.0f, 0.0f), 0.5f).SetEase(Ease::Linear).OnComplete(Note("move")))
        .OnComplete(Note("sequence"));
    // Gives the first frame whose end reaches a moment on the timeline. With 0.25 s frames, 0.3 /
    // 0.25 = 1.2 gives frame 2 and 0.5 / 0.25 = 2 also gives frame 2. The small subtraction keeps
    // a quotient that rounding left just above a whole number from counting as one frame more.
    const auto frameOf = [frame](double seconds)
    { return std::to_string(static_cast<int>(std::ceil(seconds / frame - 1e-4))); };

    bool bCheckedMidMove = false;
    // The frame limit ends the loop if an event never comes. The shortest frame, 0.05 s, needs 20
    // steps for the one-second timeline, so 40 leaves room.
    for (int i = 0; i < 40 && Events.size() < 4; ++i)
    {
        Game.Step(frame);
        const double now = Time::GetTimeAsDouble();
        // Both ends are left out, so that rounding at 0.5 or 1.0 cannot pick a frame in which the
        // move has not begun or is already over.
        if (now > 0.5 + 1e-6 && now < 1.0 - 1e-6)
        {
            // The move started exactly at 0.5, whatever the frame length.
            EXPECT_NEAR(box.GetLocalPosition().y, 4.0f * static_cast<float>((now - 0.5) / 0.5), 1e-4f);
            bCheckedMidMove = true;
        }
    }
    const std::vector<std::string> expected{"scale@" + frameOf(0.3), "callback@" + frameOf(0.5), "move@" + frameOf(1.0),
                                            "sequence@" + frameOf(1.0)};
    // The move and the sequence share a frame because the sequence ends with its last item; the
    // item's callback comes first.
    EXPECT_EQ(Events, expected);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(box.GetLocalPosition(), glm::vec3(0.0f, 4.0f, 0.0f));
    // Guards against a loop that never reached the check above. A frame shorter than the
    // half-second move has to end inside it at least once.
    EXPECT_TRUE(bCheckedMidMove || frame >= 0.5f);
}

// The lengths differ in how they meet the timeline: 0.05 and 0.1 land on each boundary, 0.25 puts
// the scale's end and the callback into one frame, and 0.3 overshoots the later boundaries.
INSTANTIATE_TEST_SUITE_P(Sequence, SequenceTiming, ::testing::Values(0.05f, 0.1f, 0.25f, 0.3f),
                         [](const ::testing::TestParamInfo<float>& p)
                         { return "Frame" + std::to_string(static_cast<int>(p.param * 1000.0f)) + "ms"; });

using SequenceItems = SequenceFixture;

// At 0.3 s the second tween is halfway from 2 back to 1, which gives 1.5. If it had read its start
// when it was made, it would run from 1 to 1 and the scale would be 1.
TEST_F(SequenceItems, EachTweenReadsItsStartWhenItsTurnComes)
{
    Transform& box = MakeTransform();
    Tweens::NewSequence()
        .Append(Tweens::ScaleTo(box, glm::vec3(2.0f), 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::ScaleTo(box, glm::vec3(1.0f), 0.2f).SetEase(Ease::Linear));
    Game.RunFrames(3, 0.1f);
    EXPECT_NEAR(box.GetLocalScale().x, 1.5f, 1e-5f);
}

// Both tweens start at 0, and the callback waits for the 0.4 s move, not for the 0.2 s scale that
// was appended before it. That puts it in frame 4, after the move's own callback.
TEST_F(SequenceItems, JoinedTweenPlaysWithThePreviousAndTheNextWaitsForTheLongest)
{
    Transform& box = MakeTransform();
    Tweens::NewSequence()
        .Append(Tweens::ScaleTo(box, glm::vec3(2.0f), 0.2f).OnComplete(Note("scale")))
        .Join(Tweens::LocalMoveTo(box, glm::vec3(1.0f, 0.0f, 0.0f), 0.4f).OnComplete(Note("move")))
        .AppendCallback(Note("after"));
    Game.Step(0.1f);
    EXPECT_GT(box.GetLocalScale().x, 1.0f);
    EXPECT_GT(box.GetLocalPosition().x, 0.0f);
    Game.RunFrames(4, 0.1f);
    EXPECT_EQ(Events, (std::vector<std::string>{"scale@2", "move@4", "after@4"}));
}

// Game time is frozen, so the item can move only on the sequence's real-time clock; its own
// SetRealTime(false) has no effect. The delays add up: 0.2 for the sequence and 0.1 for the item,
// so the scale starts at 0.3 and ends at 0.5.
TEST_F(SequenceItems, SequenceClockAndDelayRuleItsItemsWhichKeepTheirOwnDelays)
{
    Time::SetTimeScale(0.0f);
    Transform& box = MakeTransform();
    Tweens::NewSequence()
        .Append(Tweens::ScaleTo(box, glm::vec3(2.0f), 0.2f).SetEase(Ease::Linear).SetRealTime(false).SetDelay(0.1f))
        .SetDelay(0.2f)
        .SetRealTime()
        .OnComplete(Note("sequence"));
    Game.RunFrames(3, 0.1f);
    // The 0.3 s so far are used up by the two delays, so the scale is still at its start value.
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(1.0f));
    Game.Step(0.1f);
    EXPECT_NEAR(box.GetLocalScale().x, 1.5f, 1e-5f);
    Game.Step(0.1f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(Events, (std::vector<std::string>{"sequence@5"}));
}

// Nothing is reported when the sequence is made; the completion comes in frame 1, as for a tween
// of zero length.
TEST_F(SequenceItems, EmptySequenceCompletesAtItsFirstUpdate)
{
    Tweens::NewSequence().OnComplete(Note("sequence"));
    Game.Step(0.1f);
    EXPECT_EQ(Events, (std::vector<std::string>{"sequence@1"}));
}

// Append has to end the tween it cannot take in. Left active, the tween would run by itself and
// reach 2 within the first of the two frames.
TEST_F(SequenceItems, TweenAppendedToAnEndedSequenceDoesNotPlayAlone)
{
    Transform& box = MakeTransform();
    Sequence sequence = Tweens::NewSequence();
    sequence.Kill();
    Tween tween = Tweens::ScaleTo(box, glm::vec3(2.0f), 0.1f);
    sequence.Append(tween);
    EXPECT_FALSE(tween.IsActive());
    Game.RunFrames(2, 0.1f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(1.0f));
}

class SequenceKill : public SequenceFixture, public ::testing::WithParamInterface<bool>
{
};

// The kill comes at 0.1 s, halfway through the first item. Completing runs the remaining items at
// once and in order, without waiting out the one-second interval, so all four events carry frame
// 1. Stopping leaves a at 1.5, b untouched and no event.
TEST_P(SequenceKill, StopsOrRunsTheRestToTheEndInOrder)
{
    const bool bComplete = GetParam();
    Transform& a = MakeTransform("A");
    Transform& b = MakeTransform("B");
    Tween running = Tweens::NewSequence()
                        .Append(Tweens::ScaleTo(a, glm::vec3(2.0f), 0.2f).SetEase(Ease::Linear).OnComplete(Note("a")))
                        .AppendCallback(Note("callback"))
                        .AppendInterval(1.0f)
                        .Append(Tweens::LocalMoveTo(b, glm::vec3(1.0f), 0.2f).OnComplete(Note("b")))
                        .OnComplete(Note("sequence"));
    Game.Step(0.1f);
    running.Kill(bComplete);
    EXPECT_FALSE(running.IsActive());
    if (bComplete)
    {
        EXPECT_EQ(Events, (std::vector<std::string>{"a@1", "callback@1", "b@1", "sequence@1"}));
        EXPECT_EQ(a.GetLocalScale(), glm::vec3(2.0f));
        EXPECT_EQ(b.GetLocalPosition(), glm::vec3(1.0f));
    }
    else
    {
        EXPECT_TRUE(Events.empty());
        EXPECT_NEAR(a.GetLocalScale().x, 1.5f, 1e-5f);
        EXPECT_EQ(b.GetLocalPosition(), glm::vec3(0.0f));
    }
    const std::size_t eventsAfterKill = Events.size();
    // Two seconds are longer than the whole 1.4 s timeline, so an item that survived the kill
    // would show up here.
    Game.RunFrames(20, 0.1f);
    EXPECT_EQ(Events.size(), eventsAfterKill);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_FALSE(Tweens::IsTweening(b));
    EXPECT_EQ(Game.GetTweens().ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sequence, SequenceKill, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Complete" : "Stop"; });

using SequenceTargets = SequenceFixture;

// The kill by target reaches into the sequence and counts both scales of a, the one playing and
// the one still waiting. The first keeps its 0.2 s, so the callback runs in frame 2. The second
// takes no time, so b ends at 0.4, in frame 4; had it kept its place, b would end in frame 6.
TEST_F(SequenceTargets, KillingAnItemsTargetLeavesTheSequenceRunning)
{
    Transform& a = MakeTransform("A");
    Transform& b = MakeTransform("B");
    Tweens::NewSequence()
        .Append(Tweens::ScaleTo(a, glm::vec3(2.0f), 0.2f).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(Tweens::ScaleTo(a, glm::vec3(3.0f), 0.2f).OnComplete(Note("a again")))
        .Append(Tweens::ScaleTo(b, glm::vec3(2.0f), 0.2f).OnComplete(Note("b")))
        .OnComplete(Note("sequence"));
    Game.Step(0.1f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(a), 2);
    const glm::vec3 left = a.GetLocalScale();
    Game.RunFrames(6, 0.1f);
    EXPECT_EQ(a.GetLocalScale(), left);
    // The playing item keeps its place in time; the one that had not begun takes none.
    EXPECT_EQ(Events, (std::vector<std::string>{"callback@2", "b@4", "sequence@4"}));
}

// The items move the box, which stays alive, so only the sequences' link to the panel can end them
// here.
TEST_F(SequenceTargets, SequenceOfATargetIsKilledAndEndedWithIt)
{
    SceneObject& panel = Game.CreateObject("Panel");
    Transform& box = MakeTransform();
    Tweens::NewSequence(&panel).Append(Tweens::ScaleTo(box, glm::vec3(2.0f), 0.2f)).OnComplete(Note("killed"));
    Tweens::NewSequence(&panel).Append(Tweens::LocalMoveTo(box, glm::vec3(1.0f), 0.2f)).OnComplete(Note("destroyed"));
    EXPECT_TRUE(Tweens::IsTweening(panel));
    Game.Step(0.1f);
    // Both belong to the panel: destroying it ends them silently, items included.
    Game.DestroyImmediate(panel);
    EXPECT_FALSE(Tweens::IsTweening(panel));
    Game.RunFrames(5, 0.1f);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Game.GetTweens().ActiveCount(), 0);
    EXPECT_FALSE(Tweens::IsTweening(box));
}

TEST_F(SequenceTargets, KillByTheSequencesTarget)
{
    SceneObject& panel = Game.CreateObject("Panel");
    Transform& box = MakeTransform();
    Tweens::NewSequence(&panel).Append(Tweens::ScaleTo(box, glm::vec3(2.0f), 0.2f)).OnComplete(Note("sequence"));
    // The count is 1 because the sequence is what belongs to the panel; its item is completed with
    // it but not counted. No frame has run yet, hence "sequence@0".
    EXPECT_EQ(Tweens::Kill(panel, true), 1);
    EXPECT_EQ(Events, (std::vector<std::string>{"sequence@0"}));
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(2.0f));
}

// The destroyed target's item still fills its time: b starts at 0.2 and ends in frame 4. If the
// item were dropped at 0.1, b would already end in frame 3.
TEST_F(SequenceTargets, DestroyedItemTargetIsSkippedSilently)
{
    Transform& a = MakeTransform("A");
    Transform& b = MakeTransform("B");
    Tweens::NewSequence()
        .Append(Tweens::ScaleTo(a, glm::vec3(2.0f), 0.2f).OnComplete(Note("a")))
        .Append(Tweens::ScaleTo(b, glm::vec3(2.0f), 0.2f).OnComplete(Note("b")))
        .OnComplete(Note("sequence"));
    Game.Step(0.1f);
    Game.DestroyImmediate(a.GetSceneObject());
    Game.RunFrames(4, 0.1f);
    EXPECT_EQ(Events, (std::vector<std::string>{"b@4", "sequence@4"}));
}

using SequenceCallbacks = SequenceFixture;

TEST_F(SequenceCallbacks, CallbackThatKillsItsSequenceEndsItThere)
{
    Transform& box = MakeTransform();
    // Declared before the chain so that the callback can capture it by reference. It is assigned
    // in time because callbacks wait for the first update.
    Sequence sequence;
    sequence = Tweens::NewSequence()
                   .AppendCallback([&] { sequence.Kill(); })
                   .Append(Tweens::ScaleTo(box, glm::vec3(2.0f), 0.1f).OnComplete(Note("scale")))
                   .OnComplete(Note("sequence"));
    // The callback stands at time 0, so it runs in frame 1, and that frame still has 0.1 s to
    // give. The scale would finish in it if the kill did not stop the sequence on the spot.
    Game.RunFrames(3, 0.1f);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(Game.GetTweens().ActiveCount(), 0);
}

// The completing kill runs the rest from inside the first item's callback, so the five-second move
// also ends in frame 1. The update that made that callback must not play those items again when it
// resumes, or events would appear twice.
TEST_F(SequenceCallbacks, ItemCallbackThatCompletesItsSequenceRunsTheRestOnce)
{
    Transform& box = MakeTransform();
    Sequence sequence;
    sequence = Tweens::NewSequence()
                   .Append(Tweens::ScaleTo(box, glm::vec3(2.0f), 0.1f).OnComplete([&] { sequence.Kill(true); }))
                   .AppendCallback(Note("callback"))
                   .Append(Tweens::LocalMoveTo(box, glm::vec3(1.0f), 5.0f).OnComplete(Note("move")))
                   .OnComplete(Note("sequence"));
    Game.RunFrames(3, 0.1f);
    EXPECT_EQ(Events, (std::vector<std::string>{"callback@1", "move@1", "sequence@1"}));
    EXPECT_EQ(box.GetLocalPosition(), glm::vec3(1.0f));
}

TEST_F(SequenceCallbacks, CallbackStartsANewSequenceOnTheSameTarget)
{
    // A button's release: the running animation is replaced from inside its own callback.
    Transform& button = MakeTransform("Button");
    Tween current;
    current = Tweens::NewSequence()
                  .Append(Tweens::ScaleTo(button, glm::vec3(1.03f), 0.18f))
                  .AppendCallback(
                      [&]
                      {
                          // The lines after the kill still use the captures of this running
                          // callback, so ending the sequence must not destroy the callable before
                          // it returns.
                          current.Kill();
                          current = Tweens::NewSequence()
                                        .Append(Tweens::ScaleTo(button, glm::vec3(1.0f), 0.12f))
                                        .OnComplete(Note("settled"));
                      })
                  .AppendInterval(1.0f)
                  .OnComplete(Note("never"));
    // The first scale ends at 0.18, in frame 3, where the callback swaps the sequences. The new
    // one first advances in frame 4 and its 0.12 s end in frame 5. The old one's interval never
    // runs out, so "never" is not recorded.
    Game.RunFrames(6, 0.06f);
    EXPECT_EQ(Events, (std::vector<std::string>{"settled@5"}));
    EXPECT_EQ(button.GetLocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(current.IsActive());
}
} // namespace
