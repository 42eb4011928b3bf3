/*
 * Turns each ad report into a named event with a parameter map and passes it to SendCustomEvent,
 * where a missing reporter is caught and logged. The map lives on the reporting method's stack and
 * is lent by pointer for that one call. Init has to fetch the reporter first; until then no event
 * goes out.
 */
#include "game/ads/MetricsComp.h"

#include "engine/core/Log.h"
#include "sdk/analytics/EventAnalytics.h"

#include <fmt/format.h>

namespace tessel::game
{
namespace
{
std::string_view AdType(bool bIsRewarded) { return bIsRewarded ? "rewarded" : "interstitial"; }
std::int64_t Flag(bool value) { return value ? 1 : 0; }
} // namespace

void MetricsComp::Init() { Reporter = sdk::EventAnalytics::GetReporter(); }

void MetricsComp::VideoAdWatched(bool bIsRewarded, std::string_view result, std::string_view placement,
                                 bool connection)
{
    sdk::EventParams parameters;
    parameters.Set("ad_type", std::string(AdType(bIsRewarded)));
    parameters.Set("placement", std::string(placement));
    parameters.Set("result", std::string(result));
    parameters.Set("connection", Flag(connection));
    SendCustomEvent("video_ads_watch", &parameters);
}

void MetricsComp::AdAvailable(bool bIsRewarded, bool bReady, std::string_view placement, bool connection)
{
    sdk::EventParams parameters;
    parameters.Set("ad_type", std::string(AdType(bIsRewarded)));
    parameters.Set("placement", std::string(placement));
    parameters.Set("result", bReady ? "available" : "not_available");
    parameters.Set("connection", Flag(connection));
    SendCustomEvent("video_ads_available", &parameters);
}

void MetricsComp::AdStarted(std::string_view adType, std::string_view placement, bool connection, int seconds)
{
    sdk::EventParams parameters;
    parameters.Set("ad_type", std::string(adType));
    parameters.Set("placement", std::string(placement));
    parameters.Set("connection", Flag(connection));
    // 0 and -1 are sent as they are; from -2 down the parameter is left off the event.
    if (seconds >= -1)
    {
        parameters.Set("seconds_since_last", static_cast<std::int64_t>(seconds));
    }
    SendCustomEvent("video_ads_started", &parameters);
    if (Reporter)
    {
        // The flush comes after the report so that it covers the event just made. The reporter is
        // tested again because SendCustomEvent does not tell its caller that it was missing.
        Reporter->SendEventsBuffer();
    }
}

void MetricsComp::SendCustomEvent(std::string_view eventName, const sdk::EventParams* parameters)
{
    // One empty map, built on the first call and shared from then on, gives ReportEvent something
    // to refer to when the caller passes nullptr.
    static const sdk::EventParams None;
    if (!Reporter)
    {
        Log::Error(fmt::format("Event analytics reporter is missing; {} is not sent", eventName), this);
        return;
    }
    Reporter->ReportEvent(eventName, parameters ? *parameters : None);
}
} // namespace tessel::game
