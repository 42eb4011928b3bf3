#include "sdk/review/DesktopReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tessel::sdk
{
// Time::FrameCount() is the frame running now (or the last one, between frames), so a
// request made at any point of frame N is first seen done in frame N + CompletionFrames.
std::int64_t DesktopReviewManager::CompletionFrame() const { return Time::FrameCount() + CompletionFrames; }

std::shared_ptr<const ReviewRequest> DesktopReviewManager::RequestReviewFlow()
{
    ++RequestFlowCalls;
    ReviewInfo info;
    if (RequestFlowError == 0)
    {
        info.Token = NextToken++;
        IssuedTokens.insert(info.Token);
    }
    return std::make_shared<const ReviewRequest>(CompletionFrame(), RequestFlowError, info);
}

std::shared_ptr<const ReviewRequest> DesktopReviewManager::LaunchReviewFlow(const ReviewInfo& info)
{
    ++LaunchCalls;
    int error = LaunchError;
    if (IssuedTokens.erase(info.Token) == 0)
    {
        error = ReviewErrorCode::InvalidRequest;
    }
    if (error == 0)
    {
        ++SuccessfulLaunches;
        Log::Info("Store review flow launched (desktop: no dialog is shown).");
    }
    return std::make_shared<const ReviewRequest>(CompletionFrame(), error, ReviewInfo{});
}
} // namespace tessel::sdk
