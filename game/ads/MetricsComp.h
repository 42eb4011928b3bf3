#pragma once
// Builds the parameters of the ad events and reports them to the event-analytics SDK:
//   "video_ads_available"  ad_type, placement, result ("available" / "not_available"), connection (0/1)
//   "video_ads_started"    ad_type, placement, connection, seconds_since_last (only for seconds >= -1)
//   "video_ads_watch"      ad_type, placement, result, connection
// ad_type is "rewarded" or "interstitial"; placement as the request named it.
#include "engine/core/Component.h"
#include "sdk/analytics/EventParams.h"

#include <string_view>

namespace tessel::sdk
{
class IEventAnalytics;
}

namespace tessel::game
{
class MetricsComp : public Component
{
public:
    // The SDK's shared reporter, taken by Init; may be missing.
    sdk::IEventAnalytics* Reporter = nullptr;

    void Init();
    void VideoAdWatched(bool bIsRewarded, std::string_view result, std::string_view placement, bool connection);
    void AdAvailable(bool bIsRewarded, bool bReady, std::string_view placement, bool connection);
    // Then asks the SDK to send its buffered events at once.
    void AdStarted(std::string_view adType, std::string_view placement, bool connection, int seconds);
    // A missing map (nullptr) is sent as an empty one; nothing is sent without a reporter.
    void SendCustomEvent(std::string_view eventName, const sdk::EventParams* parameters);
};
} // namespace tessel::game
