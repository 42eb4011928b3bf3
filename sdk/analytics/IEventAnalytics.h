#pragma once
// The event-analytics SDK's reporter: named events with their parameters, buffered by the
// SDK and delivered on its own schedule, or at once when asked.
#include "sdk/analytics/EventParams.h"

#include <string_view>

namespace tessel::sdk
{
class IEventAnalytics
{
public:
    virtual ~IEventAnalytics() = default;
    virtual void ReportEvent(std::string_view eventName, const EventParams& parameters) = 0;
    // Delivers the buffered events now.
    virtual void SendEventsBuffer() = 0;
};
} // namespace tessel::sdk
