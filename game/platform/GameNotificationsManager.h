#pragma once
// Invites the player back. Each time the application goes to the background it schedules
// the return invitations on its channel: one for each of the next, second, third and
// seventh day at the hour the player most often plays (Persistence::GetMostVisitedTime),
// and one eight hours after leaving. Each time it comes back, the pending ones are
// cancelled (shown ones stay) and the visit is counted (Persistence::AddVisitedTime).
//
// A component of the application's first scene; the session initialises it once at start
// with the channel identifier and the ten texts (titles at even, bodies at odd indices). It
// talks to the platform through the notification service the sdk makes (Platform()).
// Every public operation but Initialize throws InvalidOperationError "Must call
// Initialize() first." before Initialize; a second Initialize throws "NotificationsManager
// already initialized.". Without a service they do nothing. Local times come from WallClock.
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "sdk/notifications/INotificationService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
class GameNotificationsManager : public Component
{
public:
    // The values are the identifiers the invitations are scheduled under.
    enum class NotificationType : std::int32_t
    {
        DAY_NEXT = 1,
        DAY_2 = 2,
        DAY_3 = 3,
        DAY_7 = 4,
        HOURS = 5
    };

    static constexpr std::string_view ChannelName = "Game Channel";
    static constexpr std::string_view ChannelDescription = "Generic notifications";
    static constexpr std::string_view SmallIcon = "ic_stat_mail";
    static constexpr std::string_view LargeIcon = "big";
    static constexpr sdk::NotificationColor AccentColor{0, 179, 2, 255};
    static constexpr int HoursAfterLeaving = 8;

    // The texts given to Initialize.
    std::vector<std::string> NotificationTexts;

    GameNotificationsManager() = default;
    GameNotificationsManager(const GameNotificationsManager&) = delete;
    GameNotificationsManager& operator=(const GameNotificationsManager&) = delete;

    // The service, made by Initialize; nullptr before, or when the sdk made none.
    sdk::INotificationService* Platform() const { return PlatformService.get(); }
    bool Initialized() const { return bInitialized; }

    // Once: keeps the texts, makes the service, registers the channel `NChannel` as its
    // default, then acts as on coming to the foreground.
    void Initialize(std::string NChannel, std::vector<std::string> notificationStrings);

    // A new record from the service; nothing without one.
    std::optional<sdk::GameNotification> CreateNotification();
    // Schedules the record (giving it an identifier made from the local time when it has
    // none) and answers its identifier; nothing, and nothing scheduled, when the record or
    // the service is missing.
    std::optional<std::int32_t> ScheduleNotification(sdk::GameNotification* notification);
    void CancelNotification(std::int32_t notificationId);
    void CancelAllNotifications();
    // Remove displayed notifications.
    void DismissNotification(std::int32_t notificationId);
    void DismissAllNotifications();

    // The channel Initialize registers for `id`.
    static sdk::GameNotificationChannel MakeChannel(std::string id);
    // Backslash escapes: \n a line break, \t a tab, \uXXXX that code point (a surrogate pair
    // of two escapes one code point, a lone surrogate U+FFFD), a backslash before any other
    // character that character; a backslash at the very end stays.
    static std::string Unescape(std::string_view text);
    // The identifier of a record that has none: `time` (with `microseconds` of its second) as
    // "yyMMddHHmmssffffff", hashed (32-bit FNV-1a) and made non-negative.
    static std::int32_t GeneratedId(const DateTime& time, int microseconds);

    void OnApplicationPause(bool bPaused) override;
    void OnDestroy() override;

private:
    void OnForegrounding();
    void OnBackgrounding();
    void ScheduleAllNotifications();
    void CreateChannel(const sdk::GameNotificationChannel& channel);
    void RequireInitialized() const;

    std::unique_ptr<sdk::INotificationService> PlatformService;
    bool bInitialized = false;
};
} // namespace tessel::game
