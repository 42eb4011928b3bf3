#pragma once
// An attribution SDK for tests: keeps the key, the listener, the starts and every event.
#include "sdk/analytics/RecordingEventAnalytics.h"
#include "sdk/attribution/Attribution.h"

#include <string>
#include <vector>

namespace tessel::sdk
{
class RecordingAttribution final : public IAttribution
{
public:
    std::string DevKey;
    IConversionListener* Listener = nullptr;
    int InitCount = 0;
    int StartCount = 0;
    std::vector<ReportedEvent> Events;

    void InitSdk(std::string_view devKey, IConversionListener* listener) override
    {
        DevKey = devKey;
        Listener = listener;
        ++InitCount;
    }
    void StartSdk() override { ++StartCount; }
    void SendEvent(std::string_view eventName, const EventParams& values) override
    {
        Events.push_back({std::string(eventName), values});
    }
};

// Installs a recording SDK for its lifetime.
class ScopedRecordingAttribution
{
public:
    ScopedRecordingAttribution() { Attribution::Install(&Sdk); }
    ~ScopedRecordingAttribution() { Attribution::Install(nullptr); }
    ScopedRecordingAttribution(const ScopedRecordingAttribution&) = delete;
    ScopedRecordingAttribution& operator=(const ScopedRecordingAttribution&) = delete;
    RecordingAttribution Sdk;
};
} // namespace tessel::sdk
