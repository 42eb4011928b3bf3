#pragma once
// The store's in-app review flow: ask for a review flow, then launch it with the review
// information obtained. Both requests complete asynchronously, on a later frame, with or
// without an error code; callers poll IsDone() once per frame (from a routine). Whether
// a dialog is shown, and whether the player reviews, is the store's business and is not
// reported.
#include <cstdint>
#include <memory>

namespace tessel::sdk
{
// Error codes a request can complete with (the store may report others).
struct ReviewErrorCode
{
    static constexpr int StoreNotFound = -1;  // no store on this device
    static constexpr int InvalidRequest = -2; // e.g. a launch with review information not from this manager
    static constexpr int InternalError = -100;
};

// Obtained from a completed RequestReviewFlow; valid for one launch.
struct ReviewInfo
{
    std::uint64_t Token = 0; // 0: none
    bool IsValid() const { return Token != 0; }
};

// One asynchronous request. Its outcome is fixed when it is made and shows from the
// frame it completes on.
class ReviewRequest
{
public:
    ReviewRequest(std::int64_t completesOnFrame, int errorCode, ReviewInfo info)
        : CompletesOnFrame(completesOnFrame), Error(errorCode), Info(info)
    {
    }

    // True from the completion frame on (read through the engine's frame count).
    bool IsDone() const;
    // Meaningful once done.
    bool HasError() const { return IsDone() && Error != 0; }
    // 0 without error, or before completion.
    int GetErrorCode() const { return IsDone() ? Error : 0; }
    // For a completed flow request without error: what LaunchReviewFlow needs; else none.
    ReviewInfo GetResult() const { return IsDone() && Error == 0 ? Info : ReviewInfo{}; }

private:
    std::int64_t CompletesOnFrame;
    int Error;
    ReviewInfo Info;
};

class IReviewManager
{
public:
    virtual ~IReviewManager() = default;
    // Never null.
    virtual std::shared_ptr<const ReviewRequest> RequestReviewFlow() = 0;
    // Never null; completes with InvalidRequest for information this manager did not give,
    // or gave for a launch already made.
    virtual std::shared_ptr<const ReviewRequest> LaunchReviewFlow(const ReviewInfo& info) = 0;
};
} // namespace tessel::sdk
