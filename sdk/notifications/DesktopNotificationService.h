#pragma once
// Local notifications on a Linux desktop. The schedule is kept in <folder>/notifications.json
// (NotificationSchedule.h), rewritten whole at every change, so it survives a restart and a
// kill; without a folder it lives in memory. While the service lives (the game running,
// minimised or not) a worker thread of its own posts every record when its delivery time
// comes, through the desktop's notification server (org.freedesktop.Notifications on the
// session bus): the title as summary, the body (escaped when the server reads markup), the
// small icon as application icon and the large one as image, the accent colour as the hint
// "x-tessel-accent-color" ("#RRGGBBAA") and the channel's importance as urgency. A record
// posted under an identifier that is still shown replaces it. Dismissing closes shown ones.
//
// Records whose time passed while no service ran (the game was closed) are dropped when the
// schedule is loaded: the player is back. The bus is reached only when something is due or
// shown; without one, the first attempt logs one warning and the schedule is kept (retried
// every minute). D-Bus calls are asynchronous and time out; the worker never holds up the
// caller. What the worker has to say is logged on the main thread (sdk/common/MainThread).
#include "sdk/notifications/INotificationService.h"
#include "sdk/notifications/NotificationSchedule.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tessel::sdk
{
struct DesktopNotificationState;

class DesktopNotificationService final : public INotificationService
{
public:
    struct Options
    {
        // The schedule file and the icons go here; empty: in memory, no icons.
        std::filesystem::path Folder;
        // A D-Bus address; empty: the session bus of the environment (DBUS_SESSION_BUS_ADDRESS,
        // else $XDG_RUNTIME_DIR/bus), read when the service is made.
        std::string BusAddress;
        // The local time; called on the worker thread too, so it must be safe there. Empty:
        // the system's local time.
        std::function<DateTime()> Clock;
        std::string ApplicationName = "Tessel";
        std::chrono::milliseconds CallTimeout{5000};
    };

    explicit DesktopNotificationService(Options options);
    ~DesktopNotificationService() override;
    DesktopNotificationService(const DesktopNotificationService&) = delete;
    DesktopNotificationService& operator=(const DesktopNotificationService&) = delete;

    GameNotification CreateNotification() override;
    void ScheduleNotification(const GameNotification& notification) override;
    void CancelNotification(std::int32_t id) override;
    void CancelAllNotifications() override;
    void DismissNotification(std::int32_t id) override;
    void DismissAllNotifications() override;
    void OnForeground() override {}
    void OnBackground() override {}
    void RegisterChannel(const GameNotificationChannel& channel) override;
    void SetDefaultChannel(std::string_view channelId) override;
    void Dispose() override;

    // The pending records, in scheduling order.
    std::vector<ScheduledNotification> Scheduled() const;
    // Has the worker look at the clock now (after the clock given in Options jumped).
    void CheckNow();
    // Blocks until the worker has handled everything handed to it so far and no call to the
    // bus is in flight, or `limit` has passed (false). For tests and tools.
    bool WaitUntilIdle(std::chrono::milliseconds limit);
    // Records shown by this service and not closed since.
    int ShownCount() const;

    static std::filesystem::path ScheduleFile(const std::filesystem::path& folder);

private:
    void EnsureWorker();
    void Save(); // caller holds the state's lock

    std::shared_ptr<DesktopNotificationState> State;
    std::thread Worker;
    std::string DefaultChannel;
    bool bIconsMade = false;
    bool bDisposed = false;
};
} // namespace tessel::sdk
