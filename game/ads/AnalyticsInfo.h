#pragma once
// The ad request in flight, as analytics labels its events.
#include <string>

namespace tessel::game
{
struct AnalyticsInfo
{
    AnalyticsInfo(std::string placement, bool bRewarded, bool bHasInternet)
        : Placement(std::move(placement)), bIsRewarded(bRewarded), HasInternet(bHasInternet)
    {
    }

    std::string Placement;
    bool bIsRewarded;
    // The connectivity check's answer; false until it completes.
    bool HasInternet;
};
} // namespace tessel::game
