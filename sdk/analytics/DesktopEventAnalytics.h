#pragma once
// The event-analytics SDK on a desktop: each reported event becomes one line of
// "analytics.jsonl" in the folder it is opened on (EventLine.h, EventLogFile.h), written
// when asked to send the buffered events, at pauses, at the end of the run and at least
// every 10 s. Opening starts a session: a new session id, and a session-start line.
#include "sdk/analytics/EventLogFile.h"
#include "sdk/analytics/IEventAnalytics.h"

#include <filesystem>
#include <string>

namespace tessel::sdk
{
class DesktopEventAnalytics final : public IEventAnalytics
{
public:
    static constexpr const char* FileName = "analytics.jsonl";

    DesktopEventAnalytics() : File(FileName) {}

    void Open(const std::filesystem::path& folder);
    void Close() { File.Close(); }

    void ReportEvent(std::string_view eventName, const EventParams& parameters) override;
    void SendEventsBuffer() override { File.Flush(); }

    const std::string& GetSessionId() const { return SessionId; }
    EventLogFile& GetFile() { return File; }

private:
    EventLogFile File;
    std::string SessionId;
};
} // namespace tessel::sdk
