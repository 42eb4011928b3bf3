#pragma once
// One line of an on-device event file: a JSON object with the local time
// ("2025-03-01T14:05:09"), the session id, the event name and its parameters in their
// order, integers as numbers:
//   {"time":"…","session":"…","event":"video_ads_watch","params":{"ad_type":"rewarded",…}}
#include "sdk/analytics/EventParams.h"

#include <string>
#include <string_view>

namespace tessel::sdk
{
std::string EventLine(std::string_view sessionId, std::string_view eventName, const EventParams& parameters);
// The line that opens a session in a file: {"time":"…","session":"…","sdk_event":"session_start"}.
std::string SessionStartLine(std::string_view sessionId);
// A fresh session id: 16 lowercase hexadecimal digits.
std::string NewSessionId();
} // namespace tessel::sdk
