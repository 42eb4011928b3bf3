/*
 * Completion is worked out from the frame count on each call.
 */
#include "engine/core/Time.h"
#include "sdk/review/IReviewManager.h"

namespace tessel::sdk
{
bool ReviewRequest::IsDone() const { return Time::FrameCount() >= CompletesOnFrame; }
} // namespace tessel::sdk
