/*
 * Checks single tweens by stepping the game in fixed frames and reading back the values they
 * write, mostly on a transform's scale. The first groups cover time: easing, the two clocks,
 * delays and what is left of a frame. The next cover rotation, parented and single-axis moves, and
 * tweens that go through a getter and a setter. The last ones end tweens by handle, by target, by
 * destroying the target or all at once, also from inside completion callbacks, and check that
 * nothing is written or reported afterwards. Expected values follow from the elapsed share of the
 * duration, mostly with linear easing.
 */
#include "TweenTestSupport.h"

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"

#include <string>

using namespace tessel;
using tessel::testing::TweenFixture;

namespace
{
using TweenTiming = TweenFixture;

TEST_F(TweenTiming, DefaultEaseIsOutQuadAndTheEndIsExactAtTheDuration)
{
    Transform& box = MakeTransform();
    int completions = 0;
    Tweens::ScaleTo(box, glm::vec3(2.0f, 3.0f, 4.0f), 0.4f).OnComplete([&] { ++completions; });
    Game.Step(0.2f);
    // Half the time, OutQuad: three quarters of the way.
    EXPECT_NEAR(box.GetLocalScale().x, 1.75f, 1e-5f);
    EXPECT_NEAR(box.GetLocalScale().z, 3.25f, 1e-5f);
    // At 0.3 of 0.4 s the callback must still be waiting; the next step reaches the duration and
    // has to complete the tween although the three steps are summed in floating point.
    Game.Step(0.1f);
    EXPECT_EQ(completions, 0);
    Game.Step(0.1f);
    EXPECT_EQ(completions, 1);
    // Compared without a tolerance, because the last write has to be the target itself and not an
    // eased value close to it.
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(2.0f, 3.0f, 4.0f));
    Game.RunFrames(3, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweens::IsTweening(box));
}

// One row of the clock table: how fast game time runs, which clock the tween follows and the frame
// in which it should end.
struct ClockCase
{
    // GoogleTest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.Name; }
    const char* Name;
    float TimeScale;
    bool bRealTime;
    int FramesToComplete; // of 0.1 s; 0 = never
};

class TweenClocks : public TweenFixture, public ::testing::WithParamInterface<ClockCase>
{
};

TEST_P(TweenClocks, AdvanceOnTheirOwnClock)
{
    const ClockCase& c = GetParam();
    Time::SetTimeScale(c.TimeScale);
    Transform& box = MakeTransform();
    // Frames are counted from 1 here, so 0 can stand for a tween that never completed, as it does
    // in the table.
    int completedAtFrame = 0;
    Tweens::ScaleTo(box, glm::vec3(2.0f), 0.5f).SetRealTime(c.bRealTime).OnComplete([&] {
        completedAtFrame = static_cast<int>(Time::FrameCount());
    });
    // Thirty frames are well beyond the slowest finite case, which needs 10, so an unfinished
    // tween is really standing still.
    Game.RunFrames(30, 0.1f);
    EXPECT_EQ(completedAtFrame, c.FramesToComplete);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(c.FramesToComplete ? 2.0f : 1.0f));
}

// At double speed a 0.1 s frame gives 0.2 s of game time, so 0.5 s need 2.5 frames and the tween
// ends in the third. At half speed each frame gives 0.05 s, which makes 10. The real-time rows
// stay at 5 whatever the scale.
INSTANTIATE_TEST_SUITE_P(Tween, TweenClocks,
                         ::testing::Values(ClockCase{"GameTime", 1.0f, false, 5}, ClockCase{"GameHalfSpeed", 0.5f, false, 10},
                                           ClockCase{"GameDoubleSpeed", 2.0f, false, 3},
                                           ClockCase{"GameFrozen", 0.0f, false, 0},
                                           ClockCase{"RealFrozen", 0.0f, true, 5},
                                           ClockCase{"RealHalfSpeed", 0.5f, true, 5}),
                         [](const ::testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.Name); });

// The scale goes from 1 to 3 in one second, so 0.25 s give 1.5. The frozen second adds nothing,
// and the next 0.25 s lead to 2.0, as if there had been no pause.
TEST_F(TweenTiming, FrozenGameTimeTweenResumesWhereItStopped)
{
    Transform& box = MakeTransform();
    Tweens::ScaleTo(box, glm::vec3(3.0f), 1.0f).SetEase(Ease::Linear);
    Game.Step(0.25f);
    EXPECT_NEAR(box.GetLocalScale().x, 1.5f, 1e-5f);
    Time::SetTimeScale(0.0f);
    Game.RunFrames(10, 0.1f);
    EXPECT_NEAR(box.GetLocalScale().x, 1.5f, 1e-5f);
    Time::SetTimeScale(1.0f);
    Game.Step(0.25f);
    EXPECT_NEAR(box.GetLocalScale().x, 2.0f, 1e-5f);
}

TEST_F(TweenTiming, DelayWaitsThenReadsTheStartValue)
{
    Transform& box = MakeTransform();
    int completions = 0;
    Tweens::ScaleTo(box, glm::vec3(3.0f), 0.2f).SetEase(Ease::Linear).SetDelay(0.3f).OnComplete([&] { ++completions; });
    Game.RunFrames(2, 0.1f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(1.0f));
    // A tween that is still waiting out its delay already counts as active for its target.
    EXPECT_TRUE(Tweens::IsTweening(box));
    // Changed during the delay: the tween starts from here.
    box.SetLocalScale(glm::vec3(2.0f));
    // This step uses up the last of the 0.3 s delay. The tween starts with no time left over, so
    // the scale remains at the new start value.
    Game.Step(0.1f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(2.0f));
    Game.Step(0.1f);
    // Halfway from 2 to 3. A start value read when the tween was made would give 2.0 here, halfway
    // from 1 to 3.
    EXPECT_NEAR(box.GetLocalScale().x, 2.5f, 1e-5f);
    EXPECT_EQ(completions, 0);
    Game.Step(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(3.0f));
}

// Of the 0.35 s step, 0.1 goes to the delay and the remaining 0.25 to the tween, which gives 1.25.
// Without the carry-over the scale would still be 1.
TEST_F(TweenTiming, TimeLeftOverInAFrameCarriesPastTheDelay)
{
    Transform& box = MakeTransform();
    Tweens::ScaleTo(box, glm::vec3(2.0f), 1.0f).SetEase(Ease::Linear).SetDelay(0.1f);
    Game.Step(0.35f);
    EXPECT_NEAR(box.GetLocalScale().x, 1.25f, 1e-5f);
}

// Even with no duration the tween waits for an update, so a callback is never run while the tween
// is still being set up. Frozen game time must not hold it back, since it needs no time to pass.
TEST_F(TweenTiming, ZeroLengthTweenCompletesAtItsFirstUpdateEvenWhenFrozen)
{
    Time::SetTimeScale(0.0f);
    Transform& box = MakeTransform();
    int completions = 0;
    Tweens::ScaleTo(box, glm::vec3(0.0f), 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    Game.Step(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(0.0f));
}

TEST_F(TweenTiming, NegativeLengthsAreLoggedAndUsedAsZero)
{
    // Created ahead of the tween, because both warnings are logged while the tween is set up and
    // are checked before any frame runs.
    LogCapture log;
    Transform& box = MakeTransform();
    Tweens::ScaleTo(box, glm::vec3(2.0f), -1.0f).SetDelay(-0.5f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "A tween duration below 0 was used as 0"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "A tween delay below 0 was used as 0"));
    // With both lengths at 0, even this very short step is enough to finish.
    Game.Step(0.01f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(2.0f));
}

// A tween started by game code inside a frame counts its seconds from that moment, as a
// routine's wait does: both end in the same frame.
class StartsBoth : public Component
{
public:
    void Update() override
    {
        // Update runs in each frame, so the flag limits the pair to one start. Both are started in
        // the same call, which is what makes their end frames comparable.
        if (bDone)
        {
            return;
        }
        bDone = true;
        Tweens::ScaleTo(GetTransform(), glm::vec3(2.0f), 0.5f).OnComplete([this] { TweenFrame = Time::FrameCount(); });
        CallAfter(0.5f, [this] { RoutineFrame = Time::FrameCount(); });
    }
    bool bDone = false;
    // Both frame numbers stay 0 until their callback runs, so a callback that never came cannot
    // pass for frame 6.
    std::int64_t TweenFrame = 0;
    std::int64_t RoutineFrame = 0;
};

// The pair is started in frame 1, whose time does not count for it. The five frames after it make
// up the 0.5 s, so both end in frame 6; counting the starting frame would end them in frame 5.
TEST_F(TweenTiming, TweenMadeInAFrameEndsWithARoutineWaitMadeThen)
{
    SceneObject& object = Game.CreateObject("Starter");
    auto* starter = object.AddComponent<StartsBoth>();
    Game.Step(0.1f);
    // Made in this frame: not moved by it.
    EXPECT_EQ(object.GetTransform().GetLocalScale(), glm::vec3(1.0f));
    Game.RunFrames(8, 0.1f);
    EXPECT_EQ(starter->TweenFrame, 6);
    EXPECT_EQ(starter->RoutineFrame, 6);
}

// The curve gets the elapsed share of the duration, and half of it cubed is 0.125. The default
// easing would give 0.75 at this point.
TEST_F(TweenTiming, CustomCurveReplacesTheEasing)
{
    Transform& box = MakeTransform();
    Tweens::LocalMoveY(box, 1.0f, 1.0f).SetEaseCurve([](float t) { return t * t * t; });
    Game.Step(0.5f);
    EXPECT_NEAR(box.GetLocalPosition().y, 0.125f, 1e-5f);
    Game.Step(0.5f);
    EXPECT_EQ(box.GetLocalPosition().y, 1.0f);
}

using TransformTweens = TweenFixture;

TEST_F(TransformTweens, RotationTakesTheShortestArcAndEndsExactly)
{
    Transform& box = MakeTransform();
    Tweens::LocalRotateTo(box, glm::vec3(0.0f, 270.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Game.Step(0.5f);
    // 270 degrees one way is 90 the other: halfway is at -45 (read back as 315).
    EXPECT_NEAR(box.GetLocalEulerAngles().y, 315.0f, 1e-2f);
    Game.Step(0.5f);
    const glm::quat expected = Transform::QuatFromEuler(glm::vec3(0.0f, 270.0f, 0.0f));
    // A quaternion and its negative describe the same rotation, so only the size of the dot
    // product matters. A value of 1 means the two orientations agree.
    EXPECT_NEAR(std::abs(glm::dot(box.GetLocalRotation(), expected)), 1.0f, 1e-6f);
}

// The parent is shifted by 10 and scaled by 2, so the world target (14, 2, 0) is (2, 1, 0) in its
// space: (14 - 10) / 2 and 2 / 2. Checking both shows that the tween aims at the world position
// and not at a local one.
TEST_F(TransformTweens, WorldMoveEndsAtTheWorldPositionUnderAParent)
{
    Transform& parent = MakeTransform("Parent");
    parent.SetLocalPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    parent.SetLocalScale(glm::vec3(2.0f));
    Transform& child = MakeTransform("Child");
    child.SetParent(&parent, false);
    Tweens::MoveTo(child, glm::vec3(14.0f, 2.0f, 0.0f), 0.3f);
    Game.RunFrames(3, 0.1f);
    EXPECT_NEAR(glm::distance(child.GetPosition(), glm::vec3(14.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(child.GetLocalPosition(), glm::vec3(2.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(TransformTweens, HeightMoveLeavesTheOtherAxesToOthers)
{
    Transform& box = MakeTransform();
    box.SetLocalPosition(glm::vec3(1.0f, 5.0f, 1.0f));
    Tweens::LocalMoveY(box, 0.0f, 0.2f);
    Game.Step(0.1f);
    // Stands for other code that moves x during the tween. If the tween wrote back the whole
    // position it had at its start, x would return to 1 in the next step.
    box.SetLocalPosition(glm::vec3(7.0f, box.GetLocalPosition().y, 1.0f));
    Game.Step(0.1f);
    EXPECT_EQ(box.GetLocalPosition(), glm::vec3(7.0f, 0.0f, 1.0f));
}

// Tweens of one value do not cancel each other; both stay active and update in the order they were
// made. The second one's write is what remains, so the final scale is 4 and not 2.
TEST_F(TransformTweens, LaterTweenOfTheSameValueWritesLast)
{
    Transform& box = MakeTransform();
    Tween first = Tweens::ScaleTo(box, glm::vec3(2.0f), 0.4f).SetEase(Ease::Linear);
    Tweens::ScaleTo(box, glm::vec3(4.0f), 0.4f).SetEase(Ease::Linear);
    Game.Step(0.2f);
    // Both start in the same update: the first from 1 (writing 1.5), the second from what
    // the first wrote, halfway to 4.
    EXPECT_NEAR(box.GetLocalScale().x, 2.75f, 1e-5f);
    EXPECT_TRUE(first.IsActive());
    Game.Step(0.2f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(4.0f));
}

using ValueTweens = TweenFixture;

TEST_F(ValueTweens, GetterIsReadWhenTheTweenStartsAndSetterGetsEveryStep)
{
    float value = 0.0f;
    int writes = 0;
    // The lambdas refer to locals of the test, which have to stay alive for as long as the tween
    // can run.
    Tweens::To([&] { return value; }, [&](float v) { value = v, ++writes; }, 10.0f, 0.2f)
        .SetEase(Ease::Linear)
        .SetDelay(0.1f);
    // Changed after the tween was made but before its delay ends, so the result shows when the
    // getter is read. From 4 to 10 the halfway value is 7; from 0 it would be 5.
    value = 4.0f;
    Game.Step(0.1f);
    EXPECT_EQ(writes, 1); // started: the start value written
    EXPECT_EQ(value, 4.0f);
    Game.Step(0.1f);
    EXPECT_NEAR(value, 7.0f, 1e-5f);
    Game.Step(0.1f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(writes, 3);
}

// The colour belongs to the test and not to the owner, so it can still be watched after the owner
// is gone. The owner only ties the tween's life to the object: destroying it must stop the setter
// and leave the completion callback unrun.
TEST_F(ValueTweens, ColourTweenOfAnOwnerEndsSilentlyWithIt)
{
    SceneObject& owner = Game.CreateObject("Tinted");
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 0.0f);
    int completions = 0;
    Tween fade = Tweens::To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                            glm::vec4(0.0f, 1.0f, 0.0f, 1.0f), 0.4f, &owner)
                     .SetEase(Ease::Linear)
                     .OnComplete([&] { ++completions; });
    Game.Step(0.2f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    EXPECT_TRUE(Tweens::IsTweening(owner));
    Game.DestroyImmediate(owner);
    EXPECT_FALSE(fade.IsActive());
    const glm::vec4 left = colour;
    Game.RunFrames(5, 0.1f);
    EXPECT_EQ(colour, left);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Game.GetTweens().ActiveCount(), 0);
}

// One way to end a tween: through its handle or its target, with or without completing, and while
// it plays or still waits.
struct KillCase
{
    friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.Name; }
    const char* Name;
    bool bByTarget;
    bool bComplete;
    bool bDuringDelay;
};

class TweenKill : public TweenFixture, public ::testing::WithParamInterface<KillCase>
{
};

// After 0.5 s the linear scale from 1 to 3 stands at 2, or still at 1 when a one-second delay
// holds it. A completing kill writes the end value and runs the callback once, even if the tween
// had not started. A plain kill leaves the value where it was.
TEST_P(TweenKill, StopsWithOrWithoutCompleting)
{
    const KillCase& c = GetParam();
    Transform& box = MakeTransform();
    int completions = 0;
    Tween tween = Tweens::ScaleTo(box, glm::vec3(3.0f), 1.0f)
                      .SetEase(Ease::Linear)
                      .SetDelay(c.bDuringDelay ? 1.0f : 0.0f)
                      .OnComplete([&] { ++completions; });
    Game.Step(0.5f);
    const glm::vec3 before = box.GetLocalScale();
    EXPECT_EQ(before, glm::vec3(c.bDuringDelay ? 1.0f : 2.0f));
    if (c.bByTarget)
    {
        EXPECT_EQ(Tweens::Kill(box, c.bComplete), 1);
    }
    else
    {
        tween.Kill(c.bComplete);
    }
    EXPECT_EQ(completions, c.bComplete ? 1 : 0);
    EXPECT_EQ(box.GetLocalScale(), c.bComplete ? glm::vec3(3.0f) : before);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(box));
    // Nothing writes any more.
    box.SetLocalScale(glm::vec3(5.0f));
    // Two seconds cover the longest case, a one-second delay and a one-second tween, so any late
    // write would replace the 5.
    Game.RunFrames(20, 0.1f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(5.0f));
    EXPECT_EQ(completions, c.bComplete ? 1 : 0);
    // The handle is already ended, so asking it to complete must not run the callback a second
    // time.
    tween.Kill(true);
    EXPECT_EQ(completions, c.bComplete ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenKill,
                         ::testing::Values(KillCase{"HandleStop", false, false, false},
                                           KillCase{"HandleComplete", false, true, false},
                                           KillCase{"TargetStop", true, false, false},
                                           KillCase{"TargetComplete", true, true, false},
                                           KillCase{"TargetCompleteInDelay", true, true, true},
                                           KillCase{"HandleStopInDelay", false, false, true}),
                         [](const ::testing::TestParamInfo<KillCase>& p) { return std::string(p.param.Name); });

using TweenTargets = TweenFixture;

// A kill by target compares the object the tween was made for and returns how many it ended. Both
// tweens of a go, whichever value they drive, while b's goes on.
TEST_F(TweenTargets, KillByTargetTouchesOnlyThatObject)
{
    Transform& a = MakeTransform("A");
    Transform& b = MakeTransform("B");
    Tweens::ScaleTo(a, glm::vec3(2.0f), 1.0f);
    Tweens::LocalMoveTo(a, glm::vec3(1.0f), 1.0f);
    Tween other = Tweens::ScaleTo(b, glm::vec3(2.0f), 1.0f);
    // The scene object is not its transform.
    EXPECT_EQ(Tweens::Kill(a.GetSceneObject()), 0);
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(b));
}

TEST_F(TweenTargets, DestroyedTargetEndsItsTweenSilently)
{
    Transform& box = MakeTransform();
    int completions = 0;
    Tween tween = Tweens::ScaleTo(box, glm::vec3(2.0f), 0.3f).OnComplete([&] { ++completions; });
    Game.Step(0.1f);
    Game.Destroy(box.GetSceneObject()); // at the end of the next frame
    // The object is destroyed at the end of this step, with 0.2 of the 0.3 s played, so the tween
    // is cut off before it could complete on its own.
    Game.Step(0.1f);
    EXPECT_FALSE(tween.IsActive());
    Game.RunFrames(5, 0.1f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Game.GetTweens().ActiveCount(), 0);
}

TEST_F(TweenTargets, EndedHandleStaysEndedWhenItsSlotIsReused)
{
    Transform& a = MakeTransform("A");
    Transform& b = MakeTransform("B");
    Tween first = Tweens::ScaleTo(a, glm::vec3(2.0f), 0.0f);
    Game.Step(0.1f);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tweens::ScaleTo(b, glm::vec3(2.0f), 1.0f).SetEase(Ease::Linear);
    // The test means something only if the second tween took over the first one's slot, so it
    // stops here if the indices differ.
    ASSERT_EQ(first.GetId().Index, second.GetId().Index);
    // Each call goes through the ended handle and would harm the new tween if only the index were
    // compared: the delay would hold b at 1, the easing would change its halfway value and the
    // kill would end it.
    first.SetDelay(10.0f).SetEase(Ease::InBack).Kill();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    Game.Step(0.5f);
    EXPECT_NEAR(b.GetLocalScale().x, 1.5f, 1e-5f);
}

// The sequence and its item are ended along with the plain tween, and neither completion callback
// runs. A completing kill through the old handle afterwards also does nothing.
TEST_F(TweenTargets, KillAllEndsEverythingSilently)
{
    Transform& box = MakeTransform();
    int completions = 0;
    Tween tween = Tweens::ScaleTo(box, glm::vec3(2.0f), 1.0f).OnComplete([&] { ++completions; });
    Tweens::NewSequence().Append(Tweens::LocalMoveTo(box, glm::vec3(1.0f), 1.0f)).OnComplete([&] { ++completions; });
    Game.Step(0.1f);
    const glm::vec3 scale = box.GetLocalScale();
    Game.GetTweens().KillAll();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Game.GetTweens().ActiveCount(), 0);
    Game.RunFrames(20, 0.1f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(box.GetLocalScale(), scale);
    tween.Kill(true);
    EXPECT_EQ(completions, 0);
}

// Ways a completion callback can end another tween before it runs.
struct ReentryCase
{
    friend void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.Name; }
    const char* Name;
    int How; // 0 by handle, 1 by target, 2 everything
};

class TweenReentry : public TweenFixture, public ::testing::WithParamInterface<ReentryCase>
{
};

TEST_P(TweenReentry, TweenKilledInAnEarlierCallbackNeverRunsAgain)
{
    Transform& a = MakeTransform("A");
    Transform& b = MakeTransform("B");
    int laterCompletions = 0;
    // Declared first so that the callback of the first tween can capture it by reference; it is
    // assigned before any frame runs.
    Tween later;
    Tweens::ScaleTo(a, glm::vec3(2.0f), 0.2f).OnComplete(
        [&]
        {
            switch (GetParam().How)
            {
            case 0: later.Kill(); break;
            case 1: Tweens::Kill(b); break;
            default: Game.GetTweens().KillAll(); break;
            }
        });
    // Made second: it updates after the first in the same frame, and would complete then.
    later = Tweens::ScaleTo(b, glm::vec3(2.0f), 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++laterCompletions; });
    Game.Step(0.1f);
    EXPECT_NEAR(b.GetLocalScale().x, 1.5f, 1e-5f);
    Game.Step(0.1f);
    // In the second frame a completes and its callback ends the other tween before that one's
    // turn. So b keeps the 1.5 from the first frame, where a further update would have brought it
    // to 2. This also covers KillAll being called while tweens are being updated.
    EXPECT_EQ(a.GetLocalScale(), glm::vec3(2.0f));
    EXPECT_NEAR(b.GetLocalScale().x, 1.5f, 1e-5f);
    EXPECT_EQ(laterCompletions, 0);
    Game.RunFrames(3, 0.1f);
    EXPECT_EQ(laterCompletions, 0);
    EXPECT_EQ(Game.GetTweens().ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenReentry,
                         ::testing::Values(ReentryCase{"ByHandle", 0}, ReentryCase{"ByTarget", 1},
                                           ReentryCase{"Everything", 2}),
                         [](const ::testing::TestParamInfo<ReentryCase>& p) { return std::string(p.param.Name); });

using TweenCallbacks = TweenFixture;

// By the time its callback runs, the finished tween no longer counts for its target, so a callback
// can test for other tweens. The one it starts reads 2 as its start and first moves in frame 3, to
// 1.5.
TEST_F(TweenCallbacks, CallbackStartsTheNextTweenOnTheSameTarget)
{
    Transform& box = MakeTransform();
    int backCompletions = 0;
    Tweens::ScaleTo(box, glm::vec3(2.0f), 0.2f).OnComplete(
        [&]
        {
            EXPECT_FALSE(Tweens::IsTweening(box));
            Tweens::ScaleTo(box, glm::vec3(1.0f), 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++backCompletions; });
        });
    Game.RunFrames(2, 0.1f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(2.0f)); // the new one waits for the next frame
    EXPECT_TRUE(Tweens::IsTweening(box));
    Game.Step(0.1f);
    EXPECT_NEAR(box.GetLocalScale().x, 1.5f, 1e-5f);
    Game.Step(0.1f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(backCompletions, 1);
}

TEST_F(TweenCallbacks, CallbackKillsTheOtherTweensOfItsTarget)
{
    Transform& box = MakeTransform();
    // The count is 1 because the completing move is already over and only the scale is left to
    // end.
    Tweens::LocalMoveTo(box, glm::vec3(1.0f), 0.1f).OnComplete([&] { EXPECT_EQ(Tweens::Kill(box), 1); });
    Tweens::ScaleTo(box, glm::vec3(2.0f), 1.0f);
    Game.Step(0.1f);
    // Read after the kill, so the test does not depend on whether the scale had moved in that
    // frame.
    const glm::vec3 scale = box.GetLocalScale();
    Game.RunFrames(5, 0.1f);
    EXPECT_EQ(box.GetLocalScale(), scale);
    EXPECT_EQ(box.GetLocalPosition(), glm::vec3(1.0f));
}

// The callback adds a tween to the very target being killed. The kill must not take it in as well:
// it reports 1, leaves the scale at 2, and the new tween then runs its 0.2 s down to 0.5.
TEST_F(TweenCallbacks, CompletingKillSparesTweensItsCallbacksStart)
{
    Transform& box = MakeTransform();
    Tweens::ScaleTo(box, glm::vec3(2.0f), 1.0f).OnComplete(
        [&] { Tweens::ScaleTo(box, glm::vec3(0.5f), 0.2f); });
    EXPECT_EQ(Tweens::Kill(box, true), 1);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(Tweens::IsTweening(box));
    Game.RunFrames(2, 0.1f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(0.5f));
}

// All three tweens are due in the same frame. The first callback destroys the target it shares
// with the second, whose callback must then not run, while the third has another target and still
// has to complete.
TEST_F(TweenCallbacks, CallbackMayDestroyItsOwnTarget)
{
    Transform& box = MakeTransform();
    Transform& other = MakeTransform("Other");
    int otherCompletions = 0;
    Tweens::ScaleTo(box, glm::vec3(2.0f), 0.1f).OnComplete([&] { Game.DestroyImmediate(box.GetSceneObject()); });
    Tweens::ScaleTo(box, glm::vec3(3.0f), 0.1f).OnComplete([&] { ADD_FAILURE() << "target is gone"; });
    Tweens::ScaleTo(other, glm::vec3(3.0f), 0.1f).OnComplete([&] { ++otherCompletions; });
    Game.RunFrames(2, 0.1f);
    EXPECT_EQ(otherCompletions, 1);
    EXPECT_EQ(Game.GetTweens().ActiveCount(), 0);
}
} // namespace
