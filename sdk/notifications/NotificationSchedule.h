#pragma once
// The desktop service's schedule as it is kept on disk: notifications.json in the data
// folder, a JSON object {"notifications": [...]} with one member per field of a record,
// delivery times as local "yyyy-MM-ddTHH:mm:ss" (LocalTimeText). Written whole through a temporary file,
// so a kill at any moment leaves the previous schedule or the new one. Safe on any thread:
// nothing is logged here; failures come back as text.
#include "sdk/notifications/GameNotification.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::sdk
{
// A record waiting for its delivery time, with the channel it was scheduled on.
struct ScheduledNotification
{
    GameNotification Notification;
    std::string ChannelId;
    friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

class NotificationSchedule
{
public:
    static constexpr const char* FileName = "notifications.json";

    static std::string ToJson(const std::vector<ScheduledNotification>& schedule);
    // Nothing (and `error` set) when the text is not a schedule. Records without an
    // identifier are left out.
    static std::optional<std::vector<ScheduledNotification>> FromJson(std::string_view text, std::string& error);

    // An absent file is an empty schedule; nothing (with `error`) when it cannot be read.
    static std::optional<std::vector<ScheduledNotification>> Read(const std::filesystem::path& file, std::string& error);
    static bool Write(const std::filesystem::path& file, const std::vector<ScheduledNotification>& schedule,
                      std::string& error);
};
} // namespace tessel::sdk
