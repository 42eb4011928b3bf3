#pragma once
// What the local-notification service works with: a notification record and the channel
// it is delivered on. Times are local civil times (no time zone): a record is due when
// the local clock reaches its delivery time, wherever the device is.
#include "engine/core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessel::sdk
{
// 8-bit RGBA.
struct NotificationColor
{
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 255;
    friend bool operator==(const NotificationColor&, const NotificationColor&) = default;
};

struct GameNotification
{
    std::optional<std::int32_t> Id; // the identifier it is scheduled, cancelled and dismissed under
    std::string Title;
    std::string Body;
    std::optional<DateTime> DeliveryTime; // none: as soon as it is scheduled
    std::string SmallIcon;                // names of the application's images ("ic_stat_mail")
    std::string LargeIcon;
    std::optional<NotificationColor> Color; // the accent colour
    std::optional<std::string> Subtitle;
    std::optional<std::string> Group;
    std::optional<std::int32_t> BadgeNumber;

    friend bool operator==(const GameNotification&, const GameNotification&) = default;
};

enum class NotificationImportance
{
    Low,
    Default,
    High // pops up
};

enum class LockScreenVisibility
{
    Secret,
    Private,
    Public
};

struct GameNotificationChannel
{
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    LockScreenVisibility LockScreen = LockScreenVisibility::Private;

    friend bool operator==(const GameNotificationChannel&, const GameNotificationChannel&) = default;
};
} // namespace tessel::sdk
