#pragma once
// The platform's local-notification service. Records are scheduled on the default channel
// under their identifier (scheduling an identifier again replaces the pending record) and
// delivered at their delivery time unless cancelled first; cancelling acts on pending
// records only, dismissing on delivered ones shown by the platform. Main thread only;
// nothing here blocks for long, failures are logged.
#include "sdk/notifications/GameNotification.h"

#include <cstdint>
#include <string_view>

namespace tessel::sdk
{
class INotificationService
{
public:
    virtual ~INotificationService() = default;

    // An empty record.
    virtual GameNotification CreateNotification() = 0;
    // The record must carry an identifier.
    virtual void ScheduleNotification(const GameNotification& notification) = 0;
    virtual void CancelNotification(std::int32_t id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void DismissNotification(std::int32_t id) = 0;
    virtual void DismissAllNotifications() = 0;
    // The application came to the foreground / went to the background.
    virtual void OnForeground() = 0;
    virtual void OnBackground() = 0;
    virtual void RegisterChannel(const GameNotificationChannel& channel) = 0;
    virtual void SetDefaultChannel(std::string_view channelId) = 0;
    // Releases what the service holds; it does nothing afterwards. The destructor disposes too.
    virtual void Dispose() = 0;
};
} // namespace tessel::sdk
