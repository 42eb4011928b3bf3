/*
 * Forwards each ad and game-over report to the sibling components that Init looked up, holding
 * them only through handles that are tested again at every call. A report made before Init
 * therefore reaches no one and leaves no error in the log, and a missing target on one side does
 * not hold back the other.
 */
#include "game/ads/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AttributionComp.h"
#include "game/ads/MetricsComp.h"

#include <fmt/format.h>

namespace tessel::game
{
void Analytics::Init()
{
    // The member has the same name as the component type, so inside this class the type must be
    // written game::MetricsComp.
    MetricsComp = GetComponent<game::MetricsComp>();
    if (game::MetricsComp* metrics = MetricsComp.Get())
    {
        metrics->Init();
        Log::Info("Event analytics initialized", this);
    }
    else
    {
        Log::Error("Event analytics is not initialized: no MetricsComp", this);
    }
    AttributionComp = GetComponent<game::AttributionComp>();
    if (game::AttributionComp* attribution = AttributionComp.Get())
    {
        attribution->Init();
    }
    else
    {
        Log::Error("AttributionComp not found", this);
    }
}

void Analytics::VideoAdWatched(bool bIsRewarded, std::string_view result, std::string_view placement,
                               bool connection)
{
    if (game::MetricsComp* metrics = MetricsComp.Get())
    {
        metrics->VideoAdWatched(bIsRewarded, result, placement, connection);
    }
    // Attribution is told the placement but not the result, so an unearned reward looks the same
    // there as an earned one; an interstitial stops at the metrics event.
    if (game::AttributionComp* attribution = AttributionComp.Get(); attribution && bIsRewarded)
    {
        attribution->OnRewardedShown(placement);
    }
}

void Analytics::AdAvailable(bool bIsRewarded, bool bReady, std::string_view placement, bool connection)
{
    if (game::MetricsComp* metrics = MetricsComp.Get())
    {
        metrics->AdAvailable(bIsRewarded, bReady, placement, connection);
    }
}

void Analytics::AdStarted(std::string_view adType, std::string_view placement, bool connection, int seconds)
{
    if (game::MetricsComp* metrics = MetricsComp.Get())
    {
        metrics->AdStarted(adType, placement, connection, seconds);
    }
}

void Analytics::SendGameOver(int maxPow)
{
    Log::Info(fmt::format("Game Over! {}", maxPow), this);
    if (game::AttributionComp* attribution = AttributionComp.Get())
    {
        attribution->GameEnd(maxPow);
    }
}
} // namespace tessel::game
