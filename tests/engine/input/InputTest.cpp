/*
 * Puts touch, mouse, pointer and key events into an Input and checks what it shows frame by frame.
 * What a test injects or feeds stays unseen until the next engine step polls it; only then does
 * the test read touches and keys back. Touch phases queued together play out one per frame, while
 * a key press shows for a single frame. The fixture gives each test its own engine and input, so
 * touches and presses do not carry over.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

using namespace tessel;

namespace tessel
{
// Lives in the namespace of TouchPhase because GoogleTest finds it by argument-dependent lookup;
// failed comparisons of phase lists then print names.
void PrintTo(TouchPhase phase, std::ostream* out)
{
    *out << ToString(phase);
}
} // namespace tessel

namespace
{
struct InputTest : ::testing::Test
{
    // Declared before TestInput, which is built from it and must be destroyed first.
    Engine TestEngine;
    Input TestInput{TestEngine};

    void Step() { TestEngine.Step(1.0f / 60.0f); }
};

// Records the touch that Update sees, to show that the poll runs before it.
class TouchReader : public Component
{
public:
    std::vector<TouchPhase> Seen;
    void Update() override
    {
        const Input& input = Input::Current();
        if (input.TouchCount() > 0)
        {
            Seen.push_back(input.GetTouch(0).Phase);
        }
    }
};

struct Expected
{
    TouchPhase Phase;
    glm::vec2 Position;
    glm::vec2 Delta;
};
} // namespace

TEST_F(InputTest, InjectedPhasesShowOneFramePerPhaseThenTheTouchIsGone)
{
    struct Frame
    {
        std::optional<TouchPhase> Inject;
        glm::vec2 Position;
        Expected Want;
    };
    // The rows follow one touch, so each delta counts from the row before: (130, 180) - (100, 200)
    // = (30, -20). The position given with Stationary is ignored, so (999, 999) leaves no trace
    // and the last delta is (140, 170) - (130, 180) = (10, -10).
    const Frame frames[] = {
        {TouchPhase::Began, {100, 200}, {TouchPhase::Began, {100, 200}, {0, 0}}},
        {std::nullopt, {}, {TouchPhase::Stationary, {100, 200}, {0, 0}}},
        {TouchPhase::Moved, {130, 180}, {TouchPhase::Moved, {130, 180}, {30, -20}}},
        {TouchPhase::Moved, {130, 180}, {TouchPhase::Moved, {130, 180}, {0, 0}}}, // injected Moved stays Moved
        {TouchPhase::Stationary, {999, 999}, {TouchPhase::Stationary, {130, 180}, {0, 0}}},
        {TouchPhase::Ended, {140, 170}, {TouchPhase::Ended, {140, 170}, {10, -10}}},
    };
    for (const Frame& frame : frames)
    {
        if (frame.Inject)
        {
            TestInput.InjectTouch(3, *frame.Inject, frame.Position);
        }
        Step();
        ASSERT_EQ(TestInput.TouchCount(), 1);
        const Touch& touch = TestInput.GetTouch(0);
        EXPECT_EQ(touch.Id, 3);
        EXPECT_EQ(touch.Phase, frame.Want.Phase) << ToString(touch.Phase);
        EXPECT_EQ(touch.Position, frame.Want.Position);
        EXPECT_EQ(touch.DeltaPosition, frame.Want.Delta);
        EXPECT_EQ(touch.StartPosition, glm::vec2(100, 200));
    }
    // The Ended frame still lists the touch; it takes one more step to go.
    Step();
    EXPECT_EQ(TestInput.TouchCount(), 0);
    EXPECT_EQ(TestInput.FindTouch(3), nullptr);
}

TEST_F(InputTest, PhasesQueuedTogetherPlayOutOverTheFollowingFrames)
{
    TestInput.InjectTouch(1, TouchPhase::Began, {10, 10});
    TestInput.InjectTouch(1, TouchPhase::Moved, {20, 10});
    TestInput.InjectTouch(1, TouchPhase::Cancelled, {20, 10});
    std::vector<TouchPhase> phases;
    // Three phases need three frames; the fourth step would catch a touch that stays on after
    // Cancelled.
    for (int i = 0; i < 4; ++i)
    {
        Step();
        if (TestInput.TouchCount() > 0)
        {
            phases.push_back(TestInput.GetTouch(0).Phase);
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Cancelled}));
}

TEST_F(InputTest, FeedMergesMovesButNeverLosesAPressOrRelease)
{
    // A press and release between two frames still give a Began and an Ended frame.
    TestInput.FeedMouseDown({5, 5});
    TestInput.FeedMouseUp({6, 6});
    Step();
    ASSERT_EQ(TestInput.TouchCount(), 1);
    EXPECT_EQ(TestInput.GetTouch(0).Id, Input::MouseId);
    EXPECT_EQ(TestInput.GetTouch(0).Phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(TestInput.TouchCount(), 1);
    EXPECT_EQ(TestInput.GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(TestInput.GetTouch(0).Position, glm::vec2(6, 6));

    // Hover moves of a pointer that is up are nothing.
    TestInput.FeedMouseMove({50, 50});
    Step();
    EXPECT_EQ(TestInput.TouchCount(), 0);

    TestInput.FeedMouseDown({10, 10});
    Step();
    TestInput.FeedMouseMove({12, 10});
    TestInput.FeedMouseMove({15, 14});
    Step();
    EXPECT_EQ(TestInput.GetTouch(0).Phase, TouchPhase::Moved);
    // Both moves fell between two steps, so one frame shows the last place. The delta counts from
    // the place shown a frame earlier: (15, 14) - (10, 10) = (5, 4), not (3, 4) from the merged
    // move.
    EXPECT_EQ(TestInput.GetTouch(0).Position, glm::vec2(15, 14));
    EXPECT_EQ(TestInput.GetTouch(0).DeltaPosition, glm::vec2(5, 4));
    TestInput.FeedMouseMove({15, 14}); // no change of place
    Step();
    // Fed moves are judged by place, whereas an injected Moved to the same place stays Moved.
    EXPECT_EQ(TestInput.GetTouch(0).Phase, TouchPhase::Stationary);
}

TEST_F(InputTest, TouchesAreListedInTheOrderTheyBegan)
{
    // The larger id goes down first, so a list sorted by id would fail.
    TestInput.FeedPointerDown(7, {1, 1});
    Step();
    TestInput.FeedPointerDown(2, {2, 2});
    TestInput.FeedPointerUp(7, {1, 1});
    Step();
    ASSERT_EQ(TestInput.TouchCount(), 2);
    EXPECT_EQ(TestInput.GetTouch(0).Id, 7);
    EXPECT_EQ(TestInput.GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(TestInput.GetTouch(1).Id, 2);
    EXPECT_EQ(TestInput.GetTouch(1).Phase, TouchPhase::Began);
    EXPECT_EQ(TestInput.GameTouchCount(), 2);
    // An ended touch still counts in its last frame. Once it is gone the later one moves up, so an
    // index does not name a touch for long; the id does.
    Step();
    ASSERT_EQ(TestInput.TouchCount(), 1);
    EXPECT_EQ(TestInput.GetTouch(0).Id, 2);
}

TEST_F(InputTest, InjectingForATouchThatIsNotDownIsReportedAndIgnored)
{
    LogCapture capture;
    TestInput.InjectTouch(4, TouchPhase::Moved, {1, 1});
    Step();
    EXPECT_EQ(TestInput.TouchCount(), 0);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Input: no touch 4 is down; injected phase ignored"));

    TestInput.InjectTouch(4, TouchPhase::Began, {1, 1});
    Step();
    // Injected touches and fed pointers share their ids, so this press meets the injected touch
    // and is dropped; the touch carries on instead of beginning again.
    TestInput.FeedPointerDown(4, {2, 2});
    Step();
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Input: pointer 4 pressed while already down; ignored"));
    EXPECT_EQ(TestInput.GetTouch(0).Phase, TouchPhase::Stationary);
}

TEST_F(InputTest, UpdateSeesTheTouchesOfItsOwnFrame)
{
    TouchReader* reader = TestEngine.CreateObject("Reader").AddComponent<TouchReader>();
    TestInput.InjectTouch(0, TouchPhase::Began, {1, 1});
    Step();
    TestInput.InjectTouch(0, TouchPhase::Ended, {1, 1});
    Step();
    Step();
    EXPECT_EQ(reader->Seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(InputTest, ALetterKeyIsSeenByTheNextFrameOnlyAndOnlyAsItself)
{
    TestInput.FeedKeyPress('m');
    EXPECT_FALSE(TestInput.WasKeyPressed('m')); // not before the frame polls
    Step();
    EXPECT_TRUE(TestInput.WasKeyPressed('m'));
    EXPECT_FALSE(TestInput.WasKeyPressed('n'));
    EXPECT_FALSE(TestInput.WasBackPressed());
    Step();
    EXPECT_FALSE(TestInput.WasKeyPressed('m'));
    // Two letters in one frame; anything but a lower-case letter is no key at all.
    TestInput.FeedKeyPress('a');
    TestInput.FeedKeyPress('z');
    // The backtick and the opening brace stand right before 'a' and right after 'z' in ASCII, so
    // they test both ends of the accepted range.
    for (const char other : {'M', '1', ' ', '\0', '{', '`'})
    {
        TestInput.FeedKeyPress(other);
    }
    Step();
    EXPECT_TRUE(TestInput.WasKeyPressed('a') && TestInput.WasKeyPressed('z'));
    // 'm' joins this list because it was pressed in an earlier frame and must not come back.
    for (const char other : {'M', '1', ' ', '\0', '{', '`', 'm'})
    {
        EXPECT_FALSE(TestInput.WasKeyPressed(other)) << static_cast<int>(other);
    }
}

TEST_F(InputTest, TheBackKeyIsSeenByTheNextFrameOnly)
{
    EXPECT_FALSE(TestInput.WasBackPressed());
    TestInput.FeedBackKey();
    EXPECT_FALSE(TestInput.WasBackPressed()); // not before the frame polls
    Step();
    EXPECT_TRUE(TestInput.WasBackPressed());
    Step();
    EXPECT_FALSE(TestInput.WasBackPressed());
    // Two presses between frames are one frame's press.
    TestInput.FeedBackKey();
    TestInput.FeedBackKey();
    Step();
    EXPECT_TRUE(TestInput.WasBackPressed());
    // The second press is not kept for the following frame, unlike touch phases, which queue up.
    Step();
    EXPECT_FALSE(TestInput.WasBackPressed());
}
