#pragma once
// Local notifications in the browser build. Each scheduled record gets a timer of the page
// (setTimeout) for its delivery time; when it fires, the record is shown through the
// page's Notification API when the player has granted it, or else written to the log as
// "Notification #ID: TITLE: BODY". Records live as long as the page: closing the tab drops
// them, as closing the desktop game drops the ones that come due meanwhile. Cancelling
// clears the timer; dismissing closes a shown notification.
#include "sdk/notifications/INotificationService.h"

#include <set>
#include <string>

namespace tessel::sdk
{
class WebNotificationService final : public INotificationService
{
public:
    WebNotificationService();
    ~WebNotificationService() override;
    WebNotificationService(const WebNotificationService&) = delete;
    WebNotificationService& operator=(const WebNotificationService&) = delete;

    GameNotification CreateNotification() override { return {}; }
    void ScheduleNotification(const GameNotification& notification) override;
    void CancelNotification(std::int32_t id) override;
    void CancelAllNotifications() override;
    void DismissNotification(std::int32_t id) override;
    void DismissAllNotifications() override;
    void OnForeground() override {}
    void OnBackground() override {}
    void RegisterChannel(const GameNotificationChannel&) override {}
    void SetDefaultChannel(std::string_view) override {}
    void Dispose() override;

private:
    std::set<std::int32_t> Pending; // identifiers with a timer set
    bool bDisposed = false;
};
} // namespace tessel::sdk
