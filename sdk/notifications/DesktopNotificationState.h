#pragma once
// What the desktop notification service shares with its worker thread (internal to
// DesktopNotificationService and DesktopNotificationWorker).
#include "sdk/notifications/NotificationSchedule.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessel::sdk
{
struct DesktopNotificationState
{
    // Fixed before the worker starts.
    std::filesystem::path File; // empty: in memory
    std::string BusAddress;     // empty: no bus to reach
    std::function<DateTime()> Clock;
    std::string ApplicationName;
    std::uint64_t CallTimeoutMicroseconds = 0;
    int WakeFd = -1; // an eventfd the worker waits on besides the bus

    // Guarded by Mutex.
    mutable std::mutex Mutex;
    std::condition_variable Changed; // the worker finished a pass
    std::vector<ScheduledNotification> Schedule;
    std::map<std::string, GameNotificationChannel, std::less<>> Channels;
    std::map<std::string, std::string, std::less<>> IconUris; // icon name → file URI
    std::vector<std::optional<std::int32_t>> Dismissals;      // none: every shown record
    std::uint64_t Requested = 0; // passes asked for
    std::uint64_t Handled = 0;   // the last request a finished pass saw
    int Busy = 0;                // calls in flight, records waiting to be posted
    int Shown = 0;
    bool bStop = false;

    // Asks the worker for a pass; the caller holds Mutex.
    void WakeLocked();
};

// Runs until the state's bStop is set.
void RunDesktopNotificationWorker(const std::shared_ptr<DesktopNotificationState>& state);
} // namespace tessel::sdk
