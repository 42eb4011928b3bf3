/*
 * Drives coroutines through an Engine frame by frame and pins down when each kind of wait resumes.
 * Runner's routines write begin and end lines into a Trace, with the frame number on the end line,
 * and its Update writes into the same list, so tests can compare the exact order of updates,
 * physics steps and resumptions. The first part of a routine runs inside StartRoutine, and later
 * parts run while the engine advances.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

namespace
{
struct Runner : Component
{
    std::vector<std::string> Trace;
    void Update() override { Trace.push_back("Update"); }

    // Both parameters are taken by value, so they live in the coroutine frame and are still valid
    // when the routine resumes frames later.
    Routine Waits(RoutineWait wait, std::string label)
    {
        Trace.push_back(label + ":begin");
        co_await std::move(wait);
        Trace.push_back(label + ":end@" + std::to_string(Time::FrameCount()));
    }
    Routine Finishes() { co_return; }
    Routine Chain(int depth)
    {
        if (depth > 0)
        {
            co_await Chain(depth - 1);
        }
    }
    Routine Nested()
    {
        Trace.push_back("outer:begin");
        co_await Inner();
        Trace.push_back("outer:end@" + std::to_string(Time::FrameCount()));
    }
    Routine Inner()
    {
        Trace.push_back("inner:begin");
        co_await WaitForNextFrame();
        Trace.push_back("inner:end@" + std::to_string(Time::FrameCount()));
    }
    // The first increment happens inside StartRoutine, so the count is one plus the number of
    // resumptions. The pointed-to counter must outlive the routine.
    Routine Forever(int* ticks)
    {
        for (;;)
        {
            ++*ticks;
            co_await WaitForNextFrame();
        }
    }
    Routine StopsItself(int* after)
    {
        StopAllRoutines();
        ++*after; // runs on to its next wait
        co_await WaitForNextFrame();
        ++*after;
    }
};

// Writes into the runner's list so that steps and resumptions can be ordered. Trace must be set
// before the first step because it is used without a check.
struct StepCounter : IPhysicsStepper
{
    std::vector<std::string>* Trace = nullptr;
    void StepPhysics(float) override { Trace->push_back("physics"); }
};

struct RoutineTest : ::testing::Test
{
    Engine TestEngine;
    // Must stay below TestEngine: members are initialised in declaration order, and this
    // initialiser uses the engine.
    Runner* R = TestEngine.CreateObject("Runner").AddComponent<Runner>();
    bool Contains(const std::string& line) const
    {
        return std::find(R->Trace.begin(), R->Trace.end(), line) != R->Trace.end();
    }
};
} // namespace

TEST_F(RoutineTest, FirstSegmentRunsInsideStart)
{
    R->StartRoutine(R->Waits(WaitForNextFrame(), "a"));
    EXPECT_EQ(R->Trace, (std::vector<std::string>{"a:begin"}));
    const RoutineHandle done = R->StartRoutine(R->Finishes());
    EXPECT_FALSE(done.IsRunning());
}

TEST_F(RoutineTest, NextFrameResumesAfterTheNextUpdates)
{
    TestEngine.Step(0.01f); // frame 1
    R->Trace.clear();
    R->StartRoutine(R->Waits(WaitForNextFrame(), "a"));
    TestEngine.Step(0.01f); // frame 2
    EXPECT_EQ(R->Trace, (std::vector<std::string>{"a:begin", "Update", "a:end@2"}));
}

TEST_F(RoutineTest, SecondsFollowGameTimeRealSecondsIgnoreTimeScale)
{
    const RoutineHandle game = R->StartRoutine(R->Waits(WaitForSeconds(0.1f), "game"));
    const RoutineHandle real = R->StartRoutine(R->Waits(WaitForSecondsRealtime(0.1f), "real"));
    Time::SetTimeScale(0.0f);
    // Five frames of 0.02 s make 0.1 s of real time but no game time, so only the real-time wait
    // ends. The game wait then needs five unfrozen frames of its own, and since frozen frames are
    // counted too, it ends in frame 10.
    TestEngine.RunFrames(5, 0.02f);
    EXPECT_TRUE(game.IsRunning());
    EXPECT_FALSE(real.IsRunning());
    EXPECT_TRUE(Contains("real:end@5"));
    Time::SetTimeScale(1.0f);
    TestEngine.RunFrames(4, 0.02f);
    EXPECT_TRUE(game.IsRunning());
    TestEngine.Step(0.02f);
    EXPECT_TRUE(Contains("game:end@10"));
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsAFrame)
{
    TestEngine.Step(0.01f);
    R->StartRoutine(R->Waits(WaitForSeconds(0.0f), "z"));
    // The routine began in frame 1, so a zero wait that did not suspend would have left this line
    // already.
    EXPECT_FALSE(Contains("z:end@1"));
    TestEngine.Step(0.01f);
    EXPECT_TRUE(Contains("z:end@2"));
}

TEST_F(RoutineTest, PhysicsStepWaitResumesRightAfterTheNextStep)
{
    StepCounter stepper;
    stepper.Trace = &R->Trace;
    TestEngine.SetPhysicsStepper(&stepper);
    R->StartRoutine(R->Waits(WaitForPhysicsStep(), "p"));
    Time::SetTimeScale(0.0f);
    TestEngine.Step(0.02f);
    EXPECT_FALSE(Contains("p:end@1")); // no step while frozen
    Time::SetTimeScale(1.0f);
    R->Trace.clear();
    TestEngine.Step(0.04f);
    // The 0.04 s frame holds two physics steps, and the routine resumes between them rather than
    // after both.
    EXPECT_EQ(R->Trace, (std::vector<std::string>{"physics", "p:end@2", "physics", "Update"}));
    // The stepper is a local that dies before the fixture's engine, so the engine has to let go of
    // the pointer first.
    TestEngine.SetPhysicsStepper(nullptr);
}

TEST_F(RoutineTest, PredicateAndOtherRoutine)
{
    bool bReady = false;
    R->StartRoutine(R->Waits(WaitUntil([&] { return bReady; }), "until"));
    const RoutineHandle slow = R->StartRoutine(R->Waits(WaitForSeconds(0.05f), "slow"));
    R->StartRoutine(R->Waits(WaitFor(slow), "after-slow"));
    TestEngine.RunFrames(2, 0.02f);
    EXPECT_FALSE(Contains("until:end@2"));
    EXPECT_FALSE(Contains("after-slow:end@2"));
    bReady = true;
    // Game time goes from 0.04 to 0.06 s and passes the 0.05 s wait. The routine waiting for slow
    // must end in that same frame, not one later.
    TestEngine.Step(0.02f);
    EXPECT_TRUE(Contains("until:end@3"));
    EXPECT_TRUE(Contains("slow:end@3"));
    EXPECT_TRUE(Contains("after-slow:end@3"));
    // Waiting for a routine that already ended does not suspend.
    R->StartRoutine(R->Waits(WaitFor(slow), "ended"));
    EXPECT_TRUE(Contains("ended:end@3"));
}

TEST_F(RoutineTest, NestedRoutineResumesItsCallerWhenItFinishes)
{
    TestEngine.Step(0.01f);
    R->Trace.clear();
    const RoutineHandle outer = R->StartRoutine(R->Nested());
    EXPECT_EQ(R->Trace, (std::vector<std::string>{"outer:begin", "inner:begin"}));
    TestEngine.Step(0.01f);
    EXPECT_FALSE(outer.IsRunning());
    // Returning from the inner routine costs no extra frame: both end lines carry frame 2.
    EXPECT_EQ(R->Trace, (std::vector<std::string>{"outer:begin", "inner:begin", "Update", "inner:end@2", "outer:end@2"}));
}

TEST_F(RoutineTest, LongChainOfImmediatelyFinishingRoutinesDoesNotGrowTheStack)
{
    // No level ever waits, so all 20001 routines begin and end inside this one call. If each level
    // resumed its caller through a nested native call, the stack would grow with the depth.
    const RoutineHandle chain = R->StartRoutine(R->Chain(20000));
    EXPECT_FALSE(chain.IsRunning());
}

TEST_F(RoutineTest, StoppedDeactivatedAndDestroyedRoutinesNeverResume)
{
    int ticks = 0;
    const RoutineHandle a = R->StartRoutine(R->Forever(&ticks));
    EXPECT_EQ(ticks, 1);
    R->StopRoutine(a);
    TestEngine.RunFrames(3, 0.01f);
    EXPECT_EQ(ticks, 1);

    R->StartRoutine(R->Forever(&ticks));
    R->StartRoutine(R->Forever(&ticks));
    EXPECT_EQ(ticks, 3);
    R->GetSceneObject().SetActive(false);
    TestEngine.RunFrames(3, 0.01f);
    // Reactivating the object must not revive the routines; deactivation ended them for good, so
    // the count stays at 3.
    R->GetSceneObject().SetActive(true);
    TestEngine.RunFrames(3, 0.01f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(TestEngine.GetRoutines().RunningCount(), 0);

    R->StartRoutine(R->Forever(&ticks));
    // R points to a component of the destroyed object, so the rest of the test uses only the
    // engine and the local counter.
    TestEngine.DestroyImmediate(R->GetSceneObject());
    TestEngine.RunFrames(3, 0.01f);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(TestEngine.GetRoutines().RunningCount(), 0);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines)
{
    int ticks = 0;
    R->StartRoutine(R->Forever(&ticks));
    R->SetEnabled(false);
    TestEngine.RunFrames(2, 0.01f);
    // One tick from the start plus one for each of the two frames.
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StopAllFromInsideEndsAtTheNextWait)
{
    int after = 0;
    const RoutineHandle self = R->StartRoutine(R->StopsItself(&after));
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self.IsRunning());
    TestEngine.RunFrames(2, 0.01f);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject)
{
    R->GetSceneObject().SetActive(false);
    LogCapture logs;
    int ticks = 0;
    // The call creates the coroutine, but its body must not run: ticks stays 0 and the returned
    // handle is not running.
    EXPECT_FALSE(R->StartRoutine(R->Forever(&ticks)).IsRunning());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1);
}

TEST_F(RoutineTest, DelayedCallRunsAfterGameSeconds)
{
    int calls = 0;
    R->CallAfter(0.25f, [&] { ++calls; });
    TestEngine.RunUntilGameTime(0.2, 0.05f);
    EXPECT_EQ(calls, 0);
    TestEngine.RunUntilGameTime(0.25, 0.05f);
    EXPECT_EQ(calls, 1);
    const RoutineHandle cancelled = R->CallAfter(0.1f, [&] { ++calls; });
    // A delayed call counts as a routine of the component, so stopping all routines cancels it as
    // well.
    R->StopAllRoutines();
    TestEngine.RunFrames(10, 0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(cancelled.IsRunning());
}
