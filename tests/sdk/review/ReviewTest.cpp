/*
 * Checks the store review service through the two steps a caller takes: request the flow, then
 * launch it with the information received. Both calls return a request object at once that
 * completes on a later frame, so callers poll IsDone and then look at HasError. Reviewer does this
 * in a routine and notes each step with its frame number, which lets tests compare the whole
 * course as a list of strings.
 */
#include "sdk/review/DesktopReviewManager.h"
#include "sdk/review/Review.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::sdk;

namespace
{
// Runs the review flow the way the game does: ask, poll once per frame, launch, poll.
struct Reviewer : Component
{
    // Entries have the form step@frame, such as flow@4.
    std::vector<std::string> Trace;

    // Runs up to its first wait inside StartRoutine, so the asked entry is there before another
    // frame runs. An error in the first step ends the routine without a launch.
    Routine AskForReview()
    {
        IReviewManager& manager = Review::Get();
        const std::shared_ptr<const ReviewRequest> request = manager.RequestReviewFlow();
        Trace.push_back("asked@" + std::to_string(Time::FrameCount()));
        while (!request->IsDone())
        {
            co_await WaitForNextFrame();
        }
        if (request->HasError())
        {
            Trace.push_back("flow error " + std::to_string(request->GetErrorCode()) + "@" +
                            std::to_string(Time::FrameCount()));
            co_return;
        }
        Trace.push_back("flow@" + std::to_string(Time::FrameCount()));
        const std::shared_ptr<const ReviewRequest> launch = manager.LaunchReviewFlow(request->GetResult());
        while (!launch->IsDone())
        {
            co_await WaitForNextFrame();
        }
        Trace.push_back((launch->HasError() ? "launch error " + std::to_string(launch->GetErrorCode()) : "launched") +
                        "@" + std::to_string(Time::FrameCount()));
    }
};

struct ReviewTest : testing::Test
{
    Engine TestEngine;
    ScopedDesktopReview Store;
    // Initialised from TestEngine, so it has to be declared after it.
    Reviewer* R = TestEngine.CreateObject("Reviewer").AddComponent<Reviewer>();

    void RunFrames(int count) { TestEngine.RunFrames(count, 1.0f / 60.0f); }
};
} // namespace

TEST_F(ReviewTest, InstalledServiceIsUsedAndRemovedAgain)
{
    EXPECT_EQ(&Review::Get(), &Store.Service);
    // Null takes the fixture's service out, and Get falls back to a different one.
    Review::Install(nullptr);
    IReviewManager& desktop = Review::Get();
    EXPECT_NE(&desktop, &Store.Service);
    Review::Install(&Store.Service);
}

// Asked in frame 3, the request is done in frame 4; the launch made in that frame is done in frame
// 5. Neither step completes in the frame that began it.
TEST_F(ReviewTest, EachRequestCompletesOnALaterFrame)
{
    RunFrames(3);
    LogCapture log;
    R->StartRoutine(R->AskForReview());
    EXPECT_EQ(R->Trace, (std::vector<std::string>{"asked@3"}));
    RunFrames(1);
    EXPECT_EQ(R->Trace, (std::vector<std::string>{"asked@3", "flow@4"}));
    RunFrames(1);
    EXPECT_EQ(R->Trace, (std::vector<std::string>{"asked@3", "flow@4", "launched@5"}));
    EXPECT_EQ(Store.Service.RequestFlowCount(), 1);
    EXPECT_EQ(Store.Service.SuccessfulLaunchCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Store review flow launched (desktop: no dialog is shown)."), 1);
}

TEST_F(ReviewTest, RequestMadeInsideAFrameIsNotDoneInThatFrame)
{
    RunFrames(1);
    const auto request = Review::Get().RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->GetResult().IsValid()); // nothing to launch before completion
    // Affects only requests made from here on: the first is still done after one frame, while this
    // one needs three.
    Store.Service.SetCompletionFrames(3);
    const auto slow = Review::Get().RequestReviewFlow();
    RunFrames(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->HasError());
    EXPECT_TRUE(request->GetResult().IsValid());
    EXPECT_FALSE(slow->IsDone());
    RunFrames(2);
    EXPECT_TRUE(slow->IsDone());
    EXPECT_NE(slow->GetResult().Token, request->GetResult().Token);
}

// Builds an engine and a store per case, so each trace starts at frame 0.
TEST(Review, ConfiguredErrorsEndTheFlowAtTheirStep)
{
    struct Case
    {
        int FlowError;
        int LaunchError;
        std::vector<std::string> Trace;
        // Counts failed launches as well: the second case ends with an error but still has one
        // launch.
        int Launches;
    };
    const Case cases[] = {
        {ReviewErrorCode::StoreNotFound, 0, {"asked@0", "flow error -1@1"}, 0},
        {0, ReviewErrorCode::InternalError, {"asked@0", "flow@1", "launch error -100@2"}, 1},
        {0, 0, {"asked@0", "flow@1", "launched@2"}, 1},
    };
    for (const Case& c : cases)
    {
        Engine engine;
        ScopedDesktopReview store;
        store.Service.SetRequestFlowError(c.FlowError);
        store.Service.SetLaunchError(c.LaunchError);
        Reviewer* reviewer = engine.CreateObject("Reviewer").AddComponent<Reviewer>();
        reviewer->StartRoutine(reviewer->AskForReview());
        // The longest trace ends at frame 2; the spare frames would show an entry too many.
        engine.RunFrames(5, 1.0f / 60.0f);
        EXPECT_EQ(reviewer->Trace, c.Trace);
        EXPECT_EQ(store.Service.LaunchCount(), c.Launches);
    }
}

// A token works for one launch. Using it again, passing an empty one or one that was not issued
// still gives a request object, which ends with InvalidRequest.
TEST_F(ReviewTest, LaunchNeedsReviewInformationFromACompletedRequestAndOnlyOnce)
{
    const auto request = Review::Get().RequestReviewFlow();
    RunFrames(1);
    const ReviewInfo info = request->GetResult();
    ASSERT_TRUE(info.IsValid());

    const auto first = Review::Get().LaunchReviewFlow(info);
    const auto again = Review::Get().LaunchReviewFlow(info);
    const auto none = Review::Get().LaunchReviewFlow(ReviewInfo{});
    const auto forged = Review::Get().LaunchReviewFlow(ReviewInfo{info.Token + 100});
    // The errors are read after a frame, because a refused launch also reports through its
    // request.
    RunFrames(1);
    EXPECT_FALSE(first->HasError());
    for (const auto& bad : {again, none, forged})
    {
        EXPECT_TRUE(bad->HasError());
        EXPECT_EQ(bad->GetErrorCode(), ReviewErrorCode::InvalidRequest);
    }
    EXPECT_EQ(Store.Service.SuccessfulLaunchCount(), 1);
}
