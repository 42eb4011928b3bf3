#include "sdk/analytics/EventLine.h"

#include "engine/core/WallClock.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <random>

namespace tessel::sdk
{
namespace
{
std::string NowText()
{
    const DateTime now = WallClock::Now();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                       now.Second);
}

nlohmann::ordered_json LineStart(std::string_view sessionId)
{
    nlohmann::ordered_json line;
    line["time"] = NowText();
    line["session"] = sessionId;
    return line;
}
} // namespace

std::string EventLine(std::string_view sessionId, std::string_view eventName, const EventParams& parameters)
{
    nlohmann::ordered_json line = LineStart(sessionId);
    line["event"] = eventName;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& entry : parameters.GetEntries())
    {
        const auto& key = entry.first;
        std::visit([&values, &key](const auto& v) { values[key] = v; }, entry.second);
    }
    line["params"] = std::move(values);
    // Texts the game did not make (a placement from a scene, say) may not be valid UTF-8;
    // they are written with replacement characters rather than dropping the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string SessionStartLine(std::string_view sessionId)
{
    nlohmann::ordered_json line = LineStart(sessionId);
    line["sdk_event"] = "session_start";
    return line.dump();
}

std::string NewSessionId()
{
    std::random_device device;
    const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return fmt::format("{:016x}", value);
}
} // namespace tessel::sdk
