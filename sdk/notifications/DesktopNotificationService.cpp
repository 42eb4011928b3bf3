/*
 * Keeps the schedule of notifications, in a file too when a folder is given, and shares it with a
 * worker thread through one state guarded by a mutex. Scheduling and cancelling change the list
 * under the lock and save it; scheduling, dismissing and CheckNow also count a request and wake
 * the worker through an eventfd. The worker starts only when first needed. Dispose stops and joins
 * it before closing the descriptor, and after that the methods that schedule, cancel, dismiss or
 * wake return at once.
 */
#include "sdk/notifications/DesktopNotificationService.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "sdk/common/MainThread.h"
#include "sdk/notifications/DesktopNotificationState.h"
#include "sdk/notifications/NotificationIcons.h"

#include <fmt/format.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tessel::sdk
{
namespace
{
// The environment's session bus, as the D-Bus specification locates it.
std::string SessionBusAddress()
{
    // An empty variable counts as unset. With only XDG_RUNTIME_DIR=/run/user/1000 the result is
    // "unix:path=/run/user/1000/bus"; with neither it is empty.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    {
        return address;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    {
        return "unix:path=" + std::string(runtime) + "/bus";
    }
    return {};
}

// A file:// URI with the bytes outside the unreserved set and '/' percent-encoded.
std::string FileUri(const std::filesystem::path& file)
{
    std::string uri = "file://";
    for (const char c : std::filesystem::absolute(file).string())
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
        {
            uri += c;
        }
        else
        {
            uri += fmt::format("%{:02X}", byte);
        }
    }
    return uri;
}

// An entry without a delivery time counts as missed; one due exactly now does not, as the
// comparison is strict.
bool IsMissed(const ScheduledNotification& scheduled, const DateTime& now)
{
    return !scheduled.Notification.DeliveryTime || *scheduled.Notification.DeliveryTime < now;
}
} // namespace

void DesktopNotificationState::WakeLocked()
{
    // Callers hold Mutex, because WaitUntilIdle compares Requested with Handled under it. The
    // eventfd adds up its writes, so several requests may reach the worker as one wake; the
    // counter still tells them apart.
    ++Requested;
    const std::uint64_t one = 1;
    // A full counter still wakes the worker; nothing else can go wrong with an eventfd.
    [[maybe_unused]] const ssize_t written = ::write(WakeFd, &one, sizeof(one));
}

std::filesystem::path DesktopNotificationService::ScheduleFile(const std::filesystem::path& folder)
{
    return folder / NotificationSchedule::FileName;
}

DesktopNotificationService::DesktopNotificationService(Options options)
    : State(std::make_shared<DesktopNotificationState>())
{
    MainThread::Attach();
    DesktopNotificationState& state = *State;
    state.File = options.Folder.empty() ? std::filesystem::path() : ScheduleFile(options.Folder);
    state.BusAddress = options.BusAddress.empty() ? SessionBusAddress() : options.BusAddress;
    state.Clock = options.Clock ? std::move(options.Clock) : std::function<DateTime()>(&WallClock::SystemNow);
    state.ApplicationName = std::move(options.ApplicationName);
    // Milliseconds to microseconds: 25 ms becomes 25000.
    state.CallTimeoutMicroseconds = static_cast<std::uint64_t>(options.CallTimeout.count()) * 1000u;
    // Non-blocking, so that a write to a full counter returns instead of hanging with the mutex
    // held; close-on-exec, so that programs the game starts do not inherit it.
    state.WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (state.WakeFd < 0)
    {
        Log::Error(std::string("Desktop notifications are off: no event descriptor (") + std::strerror(errno) + ")");
        // Makes the later calls return early, and keeps EnsureWorker from starting a thread that
        // nothing could wake.
        bDisposed = true;
        return;
    }
    if (state.File.empty())
    {
        return;
    }

    std::string error;
    std::optional<std::vector<ScheduledNotification>> stored = NotificationSchedule::Read(state.File, error);
    if (!stored)
    {
        // Kept aside for whoever wants to look, so that the next write does not destroy it.
        std::filesystem::path aside = state.File;
        // Appends to the file name itself, so the renamed file stays in the same folder.
        aside += ".unreadable";
        std::error_code ignored;
        std::filesystem::rename(state.File, aside, ignored);
        Log::Error(fmt::format("The notification schedule cannot be read ({}); it is kept as {} and a new one starts",
                               error, aside.string()));
        return;
    }
    // Read once, so that all entries are judged against the same moment.
    const DateTime now = state.Clock();
    const auto missed = std::remove_if(stored->begin(), stored->end(),
                                       [&now](const ScheduledNotification& s) { return IsMissed(s, now); });
    // Counted before the erase, which invalidates the iterator: with 5 stored and 2 missed,
    // remove_if moves the 3 kept to the front and this gives 2.
    const auto dropped = std::distance(missed, stored->end());
    stored->erase(missed, stored->end());
    state.Schedule = std::move(*stored);
    if (dropped > 0)
    {
        Log::Info(fmt::format("{} notification(s) whose time passed while the game was closed are dropped", dropped));
        std::lock_guard<std::mutex> lock(state.Mutex);
        Save();
    }
    if (!state.Schedule.empty())
    {
        EnsureWorker();
    }
}

DesktopNotificationService::~DesktopNotificationService() { Dispose(); }

// May run twice, by an explicit call and then from the destructor: by then the thread is no longer
// joinable and WakeFd is -1.
void DesktopNotificationService::Dispose()
{
    if (Worker.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(State->Mutex);
            State->bStop = true;
            State->WakeLocked();
        }
        // Joined with the mutex released, since a worker waiting for it could never end. The
        // descriptor is closed only afterwards, so the worker cannot use a number that has been
        // closed or reused.
        Worker.join();
    }
    if (State->WakeFd >= 0)
    {
        ::close(State->WakeFd);
        State->WakeFd = -1;
    }
    bDisposed = true;
}

void DesktopNotificationService::EnsureWorker()
{
    if (!Worker.joinable() && !bDisposed)
    {
        Worker = std::thread(RunDesktopNotificationWorker, State);
    }
}

// Callers hold State->Mutex, as the whole schedule is read here. A failed write is logged and the
// schedule in memory stays in force.
void DesktopNotificationService::Save()
{
    if (State->File.empty())
    {
        return;
    }
    std::string error;
    if (!NotificationSchedule::Write(State->File, State->Schedule, error))
    {
        Log::Error("The notification schedule cannot be saved: " + error);
    }
}

GameNotification DesktopNotificationService::CreateNotification() { return GameNotification{}; }

void DesktopNotificationService::ScheduleNotification(const GameNotification& notification)
{
    assert(notification.Id.has_value());
    // Where NDEBUG removes the assert, a notification without an id is dropped here.
    if (bDisposed || !notification.Id)
    {
        return;
    }
    if (!bIconsMade && !State->File.empty())
    {
        // Drawn once, on the main thread, before the worker needs them.
        bIconsMade = true;
        std::map<std::string, std::string, std::less<>> uris;
        // Making the icons and their URIs happens outside the lock; only the finished map is moved
        // in under it, so the worker is not held up.
        for (const auto& [name, file] : NotificationIcons::Make(State->File.parent_path()))
        {
            uris.emplace(name, FileUri(file));
        }
        std::lock_guard<std::mutex> lock(State->Mutex);
        State->IconUris = std::move(uris);
    }
    {
        std::lock_guard<std::mutex> lock(State->Mutex);
        std::vector<ScheduledNotification>& schedule = State->Schedule;
        // An id occurs at most once among the entries added here: scheduling id 7 again replaces
        // the earlier entry and puts the new one last.
        std::erase_if(schedule, [&](const ScheduledNotification& s) { return s.Notification.Id == notification.Id; });
        schedule.push_back({notification, DefaultChannel});
        Save();
        State->WakeLocked();
    }
    EnsureWorker();
}

void DesktopNotificationService::CancelNotification(std::int32_t id)
{
    if (bDisposed)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(State->Mutex);
    // An unknown id changes nothing, so the file is then not rewritten.
    if (std::erase_if(State->Schedule, [id](const ScheduledNotification& s) { return s.Notification.Id == id; }) > 0)
    {
        Save();
    }
}

void DesktopNotificationService::CancelAllNotifications()
{
    if (bDisposed)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(State->Mutex);
    if (!State->Schedule.empty())
    {
        State->Schedule.clear();
        Save();
    }
}

void DesktopNotificationService::DismissNotification(std::int32_t id)
{
    if (bDisposed)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(State->Mutex);
        State->Dismissals.emplace_back(id);
        State->WakeLocked();
    }
    EnsureWorker();
}

void DesktopNotificationService::DismissAllNotifications()
{
    if (bDisposed)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(State->Mutex);
        // An empty optional stands for all notifications, where DismissNotification queues a
        // single id.
        State->Dismissals.emplace_back(std::nullopt);
        State->WakeLocked();
    }
    EnsureWorker();
}

void DesktopNotificationService::RegisterChannel(const GameNotificationChannel& channel)
{
    std::lock_guard<std::mutex> lock(State->Mutex);
    // Registering an id again replaces the earlier channel.
    State->Channels.insert_or_assign(channel.Id, channel);
}

void DesktopNotificationService::SetDefaultChannel(std::string_view channelId) { DefaultChannel = channelId; }

std::vector<ScheduledNotification> DesktopNotificationService::Scheduled() const
{
    std::lock_guard<std::mutex> lock(State->Mutex);
    return State->Schedule;
}

void DesktopNotificationService::CheckNow()
{
    if (bDisposed)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(State->Mutex);
        State->WakeLocked();
    }
    EnsureWorker();
}

bool DesktopNotificationService::WaitUntilIdle(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(State->Mutex);
    if (!Worker.joinable())
    {
        return true;
    }
    // Waits only for requests made so far: if Requested is 3, Handled must reach 3 and Busy must
    // be 0. The wait releases the mutex meanwhile, and the result is false when the limit passes
    // first.
    const std::uint64_t asked = State->Requested;
    return State->Changed.wait_for(lock, limit,
                                   [&] { return State->Handled >= asked && State->Busy == 0; });
}

int DesktopNotificationService::ShownCount() const
{
    std::lock_guard<std::mutex> lock(State->Mutex);
    return State->Shown;
}
} // namespace tessel::sdk
