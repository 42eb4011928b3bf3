#pragma once
// A local-notification service for tests: it records every call in order and keeps a
// pending list and a shown list the way the platform would (Deliver moves a pending record
// to the shown ones, as its delivery time would). ScopedRecordingNotifications installs a
// factory whose services all write into one log.
#include "sdk/notifications/Notifications.h"
#include "sdk/notifications/NotificationSchedule.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessel::sdk
{
struct RecordingNotificationLog
{
    // "Create", "Schedule 1", "Cancel 5", "CancelAll", "Dismiss 2", "DismissAll", "Foreground",
    // "Background", "RegisterChannel vexagleetessel", "SetDefaultChannel vexagleetessel", "Dispose".
    std::vector<std::string> Calls;
    std::map<std::int32_t, ScheduledNotification> Pending;
    std::map<std::int32_t, GameNotification> Shown;
    std::vector<GameNotificationChannel> Channels;
    std::string DefaultChannel;
    int ServicesMade = 0;

    // The platform's delivery: false when `id` is not pending.
    bool Deliver(std::int32_t id)
    {
        const auto pending = Pending.find(id);
        if (pending == Pending.end())
        {
            return false;
        }
        Shown[id] = pending->second.Notification;
        Pending.erase(pending);
        return true;
    }
};

class RecordingNotificationService final : public INotificationService
{
public:
    explicit RecordingNotificationService(RecordingNotificationLog& log) : Log(log) { ++Log.ServicesMade; }

    GameNotification CreateNotification() override
    {
        Log.Calls.emplace_back("Create");
        return {};
    }
    void ScheduleNotification(const GameNotification& notification) override
    {
        Log.Calls.push_back(fmt::format("Schedule {}", notification.Id.value_or(-1)));
        Log.Pending[notification.Id.value_or(-1)] = {notification, Log.DefaultChannel};
    }
    void CancelNotification(std::int32_t id) override
    {
        Log.Calls.push_back(fmt::format("Cancel {}", id));
        Log.Pending.erase(id);
    }
    void CancelAllNotifications() override
    {
        Log.Calls.emplace_back("CancelAll");
        Log.Pending.clear();
    }
    void DismissNotification(std::int32_t id) override
    {
        Log.Calls.push_back(fmt::format("Dismiss {}", id));
        Log.Shown.erase(id);
    }
    void DismissAllNotifications() override
    {
        Log.Calls.emplace_back("DismissAll");
        Log.Shown.clear();
    }
    void OnForeground() override { Log.Calls.emplace_back("Foreground"); }
    void OnBackground() override { Log.Calls.emplace_back("Background"); }
    void RegisterChannel(const GameNotificationChannel& channel) override
    {
        Log.Calls.push_back("RegisterChannel " + channel.Id);
        Log.Channels.push_back(channel);
    }
    void SetDefaultChannel(std::string_view channelId) override
    {
        Log.Calls.push_back("SetDefaultChannel " + std::string(channelId));
        Log.DefaultChannel = channelId;
    }
    void Dispose() override { Log.Calls.emplace_back("Dispose"); }

private:
    RecordingNotificationLog& Log;
};

// Installs, for its lifetime, a factory of recording services writing into Log (or of no
// service at all with bNoService).
class ScopedRecordingNotifications
{
public:
    ScopedRecordingNotifications()
    {
        Notifications::InstallFactory([this]() -> std::unique_ptr<INotificationService> {
            if (bNoService)
            {
                return nullptr;
            }
            return std::make_unique<RecordingNotificationService>(Log);
        });
    }
    ~ScopedRecordingNotifications() { Notifications::InstallFactory({}); }
    ScopedRecordingNotifications(const ScopedRecordingNotifications&) = delete;
    ScopedRecordingNotifications& operator=(const ScopedRecordingNotifications&) = delete;

    RecordingNotificationLog Log;
    bool bNoService = false;
};
} // namespace tessel::sdk
