#pragma once
// The analytics fan-out the game calls: ad events go to the event-analytics side
// (MetricsComp), rewarded outcomes and game overs to the attribution side (AttributionComp).
// Both sit on this component's object; Init finds them, and a missing one is logged there
// once and skipped from then on. The session calls Init at start-up, before the ad
// coordinator's.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string_view>

namespace tessel::game
{
class AttributionComp;
class MetricsComp;

class Analytics : public Component
{
public:
    Handle<game::MetricsComp> MetricsComp;
    Handle<game::AttributionComp> AttributionComp;

    void Init();
    void VideoAdWatched(bool bIsRewarded, std::string_view result, std::string_view placement, bool connection);
    void AdAvailable(bool bIsRewarded, bool bReady, std::string_view placement, bool connection);
    void AdStarted(std::string_view adType, std::string_view placement, bool connection, int seconds);
    // Logs "Game Over! " and maxPow; attribution gets "Progress".
    void SendGameOver(int maxPow);
};
} // namespace tessel::game
