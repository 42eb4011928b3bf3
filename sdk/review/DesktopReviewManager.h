#pragma once
// The review flow on a desktop: no store, so no dialog; each request completes after
// CompletionFrames frames (1: on the next frame), with the error set for that kind of
// request, or without one. Launches are logged ("Store review flow launched (desktop: no
// dialog is shown).") so a person playing can see that the game asked. Tests set errors
// and read the counts.
#include "sdk/review/Review.h"

#include <cstdint>
#include <set>

namespace tessel::sdk
{
class DesktopReviewManager final : public IReviewManager
{
public:
    std::shared_ptr<const ReviewRequest> RequestReviewFlow() override;
    std::shared_ptr<const ReviewRequest> LaunchReviewFlow(const ReviewInfo& info) override;

    // 0 completes without error; any other code is what later requests complete with.
    void SetRequestFlowError(int errorCode) { RequestFlowError = errorCode; }
    void SetLaunchError(int errorCode) { LaunchError = errorCode; }
    // Frames from the one a request is made in to the one it completes on; at least 1.
    void SetCompletionFrames(int frames) { CompletionFrames = frames < 1 ? 1 : frames; }

    int RequestFlowCount() const { return RequestFlowCalls; }
    int LaunchCount() const { return LaunchCalls; }
    // Launches that completed, or will complete, without error.
    int SuccessfulLaunchCount() const { return SuccessfulLaunches; }

private:
    std::int64_t CompletionFrame() const;

    int RequestFlowError = 0;
    int LaunchError = 0;
    int CompletionFrames = 1;
    int RequestFlowCalls = 0;
    int LaunchCalls = 0;
    int SuccessfulLaunches = 0;
    std::uint64_t NextToken = 1;
    std::set<std::uint64_t> IssuedTokens; // review information not launched yet
};

// Installs a fresh desktop stand-in for its lifetime (tests configure it through Service).
class ScopedDesktopReview
{
public:
    ScopedDesktopReview() { Review::Install(&Service); }
    ~ScopedDesktopReview() { Review::Install(nullptr); }
    ScopedDesktopReview(const ScopedDesktopReview&) = delete;
    ScopedDesktopReview& operator=(const ScopedDesktopReview&) = delete;
    DesktopReviewManager Service;
};
} // namespace tessel::sdk
