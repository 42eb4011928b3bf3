/*
 * Stamps each event line with the session id made at Open and hands it to the buffering file.
 */
#include "sdk/analytics/DesktopEventAnalytics.h"

#include "sdk/analytics/EventLine.h"

namespace tessel::sdk
{
void DesktopEventAnalytics::Open(const std::filesystem::path& folder)
{
    File.Open(folder);
    SessionId = NewSessionId();
    File.Append(SessionStartLine(SessionId));
}

void DesktopEventAnalytics::ReportEvent(std::string_view eventName, const EventParams& parameters)
{
    // Events before Open are skipped here, so DroppedLines does not count them.
    if (File.IsOpen())
    {
        File.Append(EventLine(SessionId, eventName, parameters));
    }
}
} // namespace tessel::sdk
