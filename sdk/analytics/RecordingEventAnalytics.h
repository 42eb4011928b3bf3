#pragma once
// A reporter for tests: keeps every event it is given, and counts the requests to send
// buffered events.
#include "sdk/analytics/EventAnalytics.h"

#include <string>
#include <vector>

namespace tessel::sdk
{
struct ReportedEvent
{
    std::string Name;
    EventParams Parameters;
};

class RecordingEventAnalytics final : public IEventAnalytics
{
public:
    std::vector<ReportedEvent> Events;
    int SendBufferCount = 0;

    void ReportEvent(std::string_view eventName, const EventParams& parameters) override
    {
        Events.push_back({std::string(eventName), parameters});
    }
    void SendEventsBuffer() override { ++SendBufferCount; }
};

// Installs a recording reporter for its lifetime.
class ScopedRecordingEventAnalytics
{
public:
    ScopedRecordingEventAnalytics() { EventAnalytics::Install(&Reporter); }
    ~ScopedRecordingEventAnalytics() { EventAnalytics::Install(nullptr); }
    ScopedRecordingEventAnalytics(const ScopedRecordingEventAnalytics&) = delete;
    ScopedRecordingEventAnalytics& operator=(const ScopedRecordingEventAnalytics&) = delete;
    RecordingEventAnalytics Reporter;
};
} // namespace tessel::sdk
