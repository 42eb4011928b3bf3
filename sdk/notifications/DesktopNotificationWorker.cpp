// The desktop notification service's worker thread: waits for the next delivery time or a
// request of the main thread, posts due records to the notification server and closes shown
// ones, all with asynchronous sd-bus calls on a connection of its own.
#include "engine/core/Log.h"
#include "sdk/common/MainThread.h"
#include "sdk/notifications/DesktopNotificationState.h"

#include <fmt/format.h>
#include <systemd/sd-bus.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <set>

namespace tessel::sdk
{
namespace
{
// Posts notification records as they fall due and closes shown ones, on one thread that owns its
// bus connection. Each pass of the loop takes requests and due records from the shared state,
// sends the calls, lets sd-bus run the reply and signal callbacks, publishes its counters and then
// sleeps until a deadline, bus traffic or a wake. The shared state is touched under its mutex,
// while the maps of shown and in-flight records belong to this thread and need no lock. The
// server's capabilities must be known before a record is sent, because they decide whether its
// body is escaped.
constexpr const char* ServerName = "org.freedesktop.Notifications";
constexpr const char* ServerPath = "/org/freedesktop/Notifications";
constexpr const char* ServerInterface = "org.freedesktop.Notifications";
constexpr std::int64_t LongestWaitMilliseconds = 60'000; // notices clock jumps within a minute
constexpr auto ConnectRetry = std::chrono::seconds(60);

// Logged on the main thread, in a later frame.
void Say(LogLevel level, std::string text)
{
    // The text is moved into the posted function, which therefore owns it and does not depend on
    // this thread still running when it is called.
    MainThread::Post([level, text = std::move(text)] { Log::Write(level, text); });
}

// sd-bus reports failure as a negative errno, so the sign is turned back before the lookup: -111
// gives the text for ECONNREFUSED on Linux.
std::string ErrorText(int negativeErrno) { return std::strerror(-negativeErrno); }

// Servers that read markup in bodies would take '<' and '&' of a plain text for tags.
std::string EscapeMarkup(std::string_view text)
{
    // Works in one pass over the input, so the '&' of an entity just written is not escaped again:
    // "a<b & c" becomes "a&lt;b &amp; c".
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// A record without a delivery time is due at once, and one whose time equals the clock is due as
// well. NextWakeMilliseconds relies on this to read the delivery time of a record that is not due
// without testing for it.
bool IsDue(const ScheduledNotification& scheduled, const DateTime& now)
{
    return !scheduled.Notification.DeliveryTime || *scheduled.Notification.DeliveryTime <= now;
}

class Worker
{
public:
    explicit Worker(std::shared_ptr<DesktopNotificationState> state) : S(std::move(state)) {}
    ~Worker() { CloseBus(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Run();

private:
    enum class CallKind
    {
        Notify,
        Close,
        Capabilities
    };
    // The context of one asynchronous call, handed to sd-bus as user data. It carries a copy of
    // the record, because the schedule has already dropped it when the reply arrives and a retry
    // or a log line still needs it.
    struct Call
    {
        Worker* Owner = nullptr;
        CallKind Kind = CallKind::Notify;
        ScheduledNotification Record; // for Notify
    };

    bool Connect();
    void CloseBus();
    void Post(const ScheduledNotification& record);
    void Close(std::int32_t id);
    void Dismiss(const std::optional<std::int32_t>& id);
    bool Send(sd_bus_message* message, Call* call);
    void Pump();
    void Wait(std::int64_t milliseconds);
    std::int64_t NextWakeMilliseconds(const DateTime& now) const; // caller holds the lock
    void OnReply(Call& call, sd_bus_message* reply);
    void OnClosed(std::uint32_t serverId);

    static int ReplyThunk(sd_bus_message* reply, void* userdata, sd_bus_error*);
    static int ClosedThunk(sd_bus_message* signal, void* userdata, sd_bus_error*);
    static void DeleteCall(void* userdata) { delete static_cast<Call*>(userdata); }

    std::shared_ptr<DesktopNotificationState> S;
    sd_bus* Bus = nullptr;
    // Holds what the server has confirmed on the present connection. The entry gives Post the id
    // to replace and Close the id to close.
    std::map<std::int32_t, std::uint32_t> Shown; // record id → the server's id
    // A count and not a flag, since two records with the same id can be under way together; the
    // entry goes when the last reply is in.
    std::map<std::int32_t, int> Posting;         // record id → Notify calls in flight
    // Ids dismissed while their Notify call was unanswered; OnReply closes them as soon as the
    // server's id arrives.
    std::set<std::int32_t> CloseWhenShown;
    std::vector<ScheduledNotification> Waiting; // due; waiting for the bus or its capabilities
    int InFlight = 0;
    bool bCapabilitiesKnown = false;
    bool bBodyMarkup = false;
    bool bWarnedNoBus = false;
    // Starts at the clock's epoch, so the first attempt to connect is not held back.
    std::chrono::steady_clock::time_point NextConnect{};
};

// Runs passes until bStop is seen at the start of one. A stop set while the thread sleeps takes
// effect once the wait ends, so it has to come with a wake to be prompt.
void Worker::Run()
{
    for (;;)
    {
        std::uint64_t asked = 0;
        std::vector<std::optional<std::int32_t>> dismissals;
        bool bAnyDue = false;
        {
            std::lock_guard<std::mutex> lock(S->Mutex);
            if (S->bStop)
            {
                break;
            }
            // Read together with the requests themselves and published as Handled only at the end
            // of the pass. A request that comes in between keeps a higher number, so nobody
            // waiting for it is released too early.
            asked = S->Requested;
            dismissals.swap(S->Dismissals);
            // The clock is called with Mutex held, so it must not call anything that takes this
            // lock.
            const DateTime now = S->Clock();
            bAnyDue = std::any_of(S->Schedule.begin(), S->Schedule.end(),
                                  [&now](const ScheduledNotification& s) { return IsDue(s, now); });
        }
        // Dismissals alone call for the bus only when something is shown or being posted;
        // otherwise there is nothing to close and no connection is made for them.
        const bool bNeedBus = bAnyDue || !Waiting.empty() ||
                              (!dismissals.empty() && (!Shown.empty() || !Posting.empty()));
        // Due records leave the schedule only after Connect succeeds. While there is no bus they
        // stay in it, and in its file, and are looked at again in a later pass.
        if (bNeedBus && Connect())
        {
            std::vector<ScheduledNotification> due;
            {
                std::lock_guard<std::mutex> lock(S->Mutex);
                // The lock was released while connecting, so the clock and the schedule are read
                // afresh: a record cancelled meanwhile is no longer found, and one that has just
                // come due is taken along.
                const DateTime now = S->Clock();
                for (auto it = S->Schedule.begin(); it != S->Schedule.end();)
                {
                    if (IsDue(*it, now))
                    {
                        due.push_back(std::move(*it));
                        it = S->Schedule.erase(it);
                    }
                    else
                    {
                        ++it;
                    }
                }
                std::string error;
                // The shortened schedule is written before anything is posted. A failed write is
                // only logged and the records are posted all the same.
                if (!due.empty() && !S->File.empty() && !NotificationSchedule::Write(S->File, S->Schedule, error))
                {
                    Say(LogLevel::Error, "The notification schedule cannot be saved: " + error);
                }
            }
            Waiting.insert(Waiting.end(), std::make_move_iterator(due.begin()), std::make_move_iterator(due.end()));
            // Until the capabilities are known the records stay in Waiting, and the reply to
            // GetCapabilities posts them from OnReply.
            if (bCapabilitiesKnown)
            {
                std::vector<ScheduledNotification> ready;
                ready.swap(Waiting);
                for (const ScheduledNotification& record : ready)
                {
                    Post(record);
                }
            }
        }
        for (const std::optional<std::int32_t>& id : dismissals)
        {
            Dismiss(id);
        }
        // Must run without Mutex held: the callbacks can reach Post, which locks it, and a
        // std::mutex cannot be locked twice by one thread.
        Pump();

        std::int64_t wait = 0;
        {
            std::lock_guard<std::mutex> lock(S->Mutex);
            // The counters are set under one lock, so a reader sees Handled and the Busy and Shown
            // values of the same pass together.
            S->Handled = asked;
            S->Busy = InFlight + static_cast<int>(Waiting.size());
            S->Shown = static_cast<int>(Shown.size());
            wait = NextWakeMilliseconds(S->Clock());
        }
        S->Changed.notify_all();
        Wait(wait);
    }
}

// Takes the nearest of all deadlines, capped at a minute. With one record due in 90 seconds and
// another in 25, the result is min(60000, 90000, 25000) = 25000; with the first alone it is 60000,
// and the pass after that finds 30 seconds left.
std::int64_t Worker::NextWakeMilliseconds(const DateTime& now) const
{
    std::int64_t wait = LongestWaitMilliseconds;
    const auto untilConnect = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  NextConnect - std::chrono::steady_clock::now())
                                  .count();
    const bool bConnected = Bus != nullptr;
    for (const ScheduledNotification& scheduled : S->Schedule)
    {
        if (IsDue(scheduled, now))
        {
            // Due but not posted: the bus could not be had; try again when allowed.
            wait = std::min<std::int64_t>(wait, bConnected ? 0 : std::max<std::int64_t>(untilConnect, 0));
            continue;
        }
        const std::int64_t seconds = scheduled.Notification.DeliveryTime->ToTotalSeconds() - now.ToTotalSeconds();
        wait = std::min(wait, seconds * 1000);
    }
    if (!Waiting.empty() && !bConnected)
    {
        // Records taken from the schedule before the connection was lost wait here for the next
        // allowed attempt: 45 seconds before NextConnect gives 45000, and a moment already past
        // gives 0.
        wait = std::min<std::int64_t>(wait, std::max<std::int64_t>(untilConnect, 0));
    }
    return wait;
}

// Returns true when calls can be queued, which may be before the handshake has finished, since
// sd_bus_start does not wait for it. A connection found closed is cleared away first, so that no
// ids of the old one survive.
bool Worker::Connect()
{
    if (Bus)
    {
        if (sd_bus_is_open(Bus) > 0)
        {
            return true;
        }
        CloseBus();
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < NextConnect)
    {
        return false;
    }
    // Set before the attempt, so that every way of failing below is covered. After a failure at
    // second 0, a call at second 10 returns false at once and the first one from second 60 on
    // tries again.
    NextConnect = now + ConnectRetry;
    const auto fail = [this](const std::string& why) {
        // The flag is not reset, so repeated failures give a single warning in the life of this
        // worker.
        if (!bWarnedNoBus)
        {
            bWarnedNoBus = true;
            Say(LogLevel::Warning, "Desktop notifications cannot be shown: " + why + "; the schedule is kept");
        }
        return false;
    };
    if (S->BusAddress.empty())
    {
        return fail("no session bus");
    }
    sd_bus* bus = nullptr;
    int r = sd_bus_new(&bus);
    if (r >= 0)
    {
        r = sd_bus_set_address(bus, S->BusAddress.c_str());
    }
    if (r >= 0)
    {
        // With an address set by hand, sd-bus has to be told that a message bus is at the other
        // end; it then sends the Hello call, without which the bus daemon accepts no other calls.
        r = sd_bus_set_bus_client(bus, 1);
    }
    if (r >= 0)
    {
        r = sd_bus_start(bus);
    }
    if (r < 0)
    {
        sd_bus_unref(bus);
        return fail(fmt::format("the session bus at {} cannot be reached ({})", S->BusAddress, ErrorText(r)));
    }
    Bus = bus;
    sd_bus_set_method_call_timeout(Bus, S->CallTimeoutMicroseconds);
    // Floating slot: the bus owns it. Closed notifications are dropped from Shown.
    r = sd_bus_match_signal_async(Bus, nullptr, ServerName, ServerPath, ServerInterface, "NotificationClosed",
                                  &ClosedThunk, nullptr, this);
    if (r < 0)
    {
        Say(LogLevel::Warning, "Closed notifications cannot be followed: " + ErrorText(r));
    }
    sd_bus_message* message = nullptr;
    r = sd_bus_message_new_method_call(Bus, &message, ServerName, ServerPath, ServerInterface, "GetCapabilities");
    // The Call is created only when the message exists, and Send takes it over whatever happens.
    // If the question cannot be asked, the capabilities count as known and bodies go out
    // unescaped, so records do not wait for a reply that will not come.
    if (r < 0 || !Send(message, new Call{this, CallKind::Capabilities, {}}))
    {
        bCapabilitiesKnown = true; // post plain text
    }
    sd_bus_message_unref(message);
    return true;
}

// Resets everything tied to one connection, and does so even when there is no bus. Waiting is left
// as it is, so records not yet sent go out on the next connection. InFlight must return to zero
// because the freed calls will not be answered and would otherwise count as busy for good.
void Worker::CloseBus()
{
    if (Bus)
    {
        // Frees the floating slots (and their calls) without calling back.
        sd_bus_flush_close_unref(Bus);
        Bus = nullptr;
    }
    InFlight = 0;
    Posting.clear();
    Shown.clear(); // a new connection may meet a new server with ids of its own
    CloseWhenShown.clear();
    bCapabilitiesKnown = false;
    bBodyMarkup = false;
}

// Takes ownership of the call in every case: on failure it is deleted here, on success the slot's
// destroy callback deletes it. The message stays the caller's to release.
bool Worker::Send(sd_bus_message* message, Call* call)
{
    sd_bus_slot* slot = nullptr;
    const int r = sd_bus_call_async(Bus, &slot, message, &ReplyThunk, call, S->CallTimeoutMicroseconds);
    if (r < 0)
    {
        delete call;
        Say(LogLevel::Warning, "A call to the notification server cannot be sent: " + ErrorText(r));
        return false;
    }
    // The bus owns the slot from now on; it frees the call with it.
    sd_bus_slot_set_destroy_callback(slot, &DeleteCall);
    // The order matters: making the slot floating gives the bus its own hold on it, and only then
    // may the local reference go. Dropping that first would free the slot and cancel the call.
    sd_bus_slot_set_floating(slot, 1);
    sd_bus_slot_unref(slot);
    ++InFlight;
    return true;
}

// Needs an open connection and a record with an id, which is read without a test. Mutex is held
// only while the icon URIs and the urgency are looked up, not while the message is built.
void Worker::Post(const ScheduledNotification& record)
{
    const GameNotification& n = record.Notification;
    std::string appIcon;
    std::string image;
    std::uint8_t urgency = 1;
    {
        std::lock_guard<std::mutex> lock(S->Mutex);
        if (const auto icon = S->IconUris.find(n.SmallIcon); icon != S->IconUris.end())
        {
            appIcon = icon->second;
        }
        if (const auto icon = S->IconUris.find(n.LargeIcon); icon != S->IconUris.end())
        {
            image = icon->second;
        }
        if (const auto channel = S->Channels.find(record.ChannelId); channel != S->Channels.end())
        {
            // Low gives 0; Default, High and a channel that is not registered give 1.
            urgency = channel->second.Importance == NotificationImportance::Low ? 0 : 1;
        }
    }
    // The subtitle becomes the first line of the body, joined before escaping so that both parts
    // are covered.
    std::string body = n.Subtitle ? *n.Subtitle + "\n" + n.Body : n.Body;
    if (bBodyMarkup)
    {
        body = EscapeMarkup(body);
    }
    const auto shown = Shown.find(*n.Id);
    // Zero asks the server for a new notification; a known id has it replace the one on screen.
    const std::uint32_t replaces = shown != Shown.end() ? shown->second : 0;

    sd_bus_message* message = nullptr;
    int r = sd_bus_message_new_method_call(Bus, &message, ServerName, ServerPath, ServerInterface, "Notify");
    if (r >= 0)
    {
        r = sd_bus_message_append(message, "susss", S->ApplicationName.c_str(), replaces, appIcon.c_str(),
                                  n.Title.c_str(), body.c_str());
    }
    if (r >= 0)
    {
        // An array with a count of zero: the call has a place for actions and none are offered.
        // The arguments must be appended in the order of the method's signature.
        r = sd_bus_message_append(message, "as", 0);
    }
    if (r >= 0)
    {
        r = sd_bus_message_open_container(message, 'a', "{sv}");
    }
    if (r >= 0)
    {
        // The hint has the D-Bus type byte, but a variadic call passes it as an int, hence the
        // cast.
        r = sd_bus_message_append(message, "{sv}", "urgency", "y", static_cast<int>(urgency));
    }
    if (r >= 0 && !image.empty())
    {
        r = sd_bus_message_append(message, "{sv}", "image-path", "s", image.c_str());
    }
    if (r >= 0 && n.Color)
    {
        // Two hex digits for each channel, alpha last: 255, 128, 0, 255 gives "#FF8000FF".
        const std::string color = fmt::format("#{:02X}{:02X}{:02X}{:02X}", n.Color->R, n.Color->G, n.Color->B, n.Color->A);
        r = sd_bus_message_append(message, "{sv}", "x-tessel-accent-color", "s", color.c_str());
    }
    if (r >= 0)
    {
        r = sd_bus_message_close_container(message);
    }
    if (r >= 0)
    {
        // An expiry of -1 leaves the display time to the server.
        r = sd_bus_message_append(message, "i", -1);
    }
    if (r < 0)
    {
        Say(LogLevel::Warning, fmt::format("Notification {} cannot be made: {}", *n.Id, ErrorText(r)));
    }
    else if (Send(message, new Call{this, CallKind::Notify, record}))
    {
        ++Posting[*n.Id];
    }
    sd_bus_message_unref(message);
}

// Forgets the record before the server has answered, so a second dismissal finds nothing to close.
// An unknown id is ignored. The server's id is copied first, because erasing invalidates the
// iterator.
void Worker::Close(std::int32_t id)
{
    const auto shown = Shown.find(id);
    if (shown == Shown.end())
    {
        return;
    }
    const std::uint32_t serverId = shown->second;
    Shown.erase(shown);
    sd_bus_message* message = nullptr;
    int r = sd_bus_message_new_method_call(Bus, &message, ServerName, ServerPath, ServerInterface, "CloseNotification");
    if (r >= 0)
    {
        r = sd_bus_message_append(message, "u", serverId);
    }
    if (r >= 0)
    {
        Send(message, new Call{this, CallKind::Close, {}});
    }
    sd_bus_message_unref(message);
}

// Ids are gathered before any is closed, because Close erases from the map being walked. If id 7
// is shown while its replacement is in flight, it is listed twice: the first turn marks it and
// closes the shown one, the second changes nothing, and the replacement is closed when its reply
// comes.
void Worker::Dismiss(const std::optional<std::int32_t>& id)
{
    std::vector<std::int32_t> ids;
    if (id)
    {
        ids.push_back(*id);
    }
    else
    {
        for (const auto& [shownId, serverId] : Shown)
        {
            ids.push_back(shownId);
        }
        for (const auto& [postingId, calls] : Posting)
        {
            ids.push_back(postingId);
        }
    }
    for (const std::int32_t each : ids)
    {
        if (Posting.count(each) > 0)
        {
            CloseWhenShown.insert(each); // its server id is not known yet
        }
        if (Bus && Shown.count(each) > 0)
        {
            Close(each);
        }
    }
}

void Worker::Pump()
{
    // sd_bus_process does a piece of work per call and returns 0 when none is left, so it is
    // repeated until then. The replies and signals are delivered from inside it, on this thread.
    while (Bus)
    {
        const int r = sd_bus_process(Bus, nullptr);
        if (r < 0)
        {
            Say(LogLevel::Warning, "The session bus went away: " + ErrorText(r));
            CloseBus();
            // Lifts the delay that Connect set, so the next pass that needs the bus may connect at
            // once.
            NextConnect = std::chrono::steady_clock::now();
            break;
        }
        if (r == 0)
        {
            break;
        }
    }
}

// Sleeps until a wake, bus traffic or the earlier of the given time and sd-bus's own deadline,
// which is what makes call timeouts fire on time.
void Worker::Wait(std::int64_t milliseconds)
{
    pollfd fds[2] = {{S->WakeFd, POLLIN, 0}, {-1, 0, 0}};
    nfds_t count = 1;
    if (Bus)
    {
        fds[1].fd = sd_bus_get_fd(Bus);
        const int events = sd_bus_get_events(Bus);
        fds[1].events = static_cast<short>(events > 0 ? events : 0);
        count = fds[1].fd >= 0 ? 2 : 1;
        std::uint64_t until = 0;
        if (sd_bus_get_timeout(Bus, &until) >= 0 && until != UINT64_MAX)
        {
            timespec monotonic{};
            clock_gettime(CLOCK_MONOTONIC, &monotonic);
            const std::uint64_t nowMicroseconds =
                static_cast<std::uint64_t>(monotonic.tv_sec) * 1'000'000u + static_cast<std::uint64_t>(monotonic.tv_nsec) / 1000u;
            // The deadline is an absolute time on the monotonic clock in microseconds. The
            // remainder is rounded up, so 2500 left gives 3 ms; rounding down would wake too early
            // and spin with waits of 0.
            const std::int64_t left =
                until > nowMicroseconds ? static_cast<std::int64_t>((until - nowMicroseconds + 999) / 1000) : 0;
            milliseconds = std::min(milliseconds, left);
        }
    }
    // A negative timeout would make poll wait without limit, so it is raised to 0.
    milliseconds = std::clamp<std::int64_t>(milliseconds, 0, LongestWaitMilliseconds);
    ::poll(fds, count, static_cast<int>(milliseconds));
    std::uint64_t drained = 0;
    // Empties the eventfd, which would otherwise end every later wait at once. The loop stops at
    // the first read that yields no full value, so the descriptor has to be non-blocking. The next
    // pass reads the requests after this, so a wake drained here is not lost.
    while (::read(S->WakeFd, &drained, sizeof(drained)) == sizeof(drained))
    {
    }
}

// Runs once for each answered call, also when sd-bus makes up an error reply for a timeout or a
// lost connection.
void Worker::OnReply(Call& call, sd_bus_message* reply)
{
    --InFlight;
    const bool bFailed = sd_bus_message_is_method_error(reply, nullptr) > 0;
    const sd_bus_error* error = bFailed ? sd_bus_message_get_error(reply) : nullptr;
    const std::string why = error ? fmt::format("{} ({})", error->message ? error->message : "", error->name ? error->name : "")
                                  : std::string();
    switch (call.Kind)
    {
    case CallKind::Capabilities:
    {
        bCapabilitiesKnown = true;
        char** capabilities = nullptr;
        if (!bFailed && sd_bus_message_read_strv(reply, &capabilities) >= 0 && capabilities)
        {
            // The strings and their array belong to the caller, so the loop runs to the end to
            // free each one even after the match is found.
            for (char** each = capabilities; *each; ++each)
            {
                bBodyMarkup = bBodyMarkup || std::strcmp(*each, "body-markup") == 0;
                std::free(*each);
            }
            std::free(static_cast<void*>(capabilities));
        }
        std::vector<ScheduledNotification> ready;
        ready.swap(Waiting);
        for (const ScheduledNotification& record : ready)
        {
            Post(record);
        }
        break;
    }
    case CallKind::Notify:
    {
        const std::int32_t id = *call.Record.Notification.Id;
        if (--Posting[id] <= 0)
        {
            Posting.erase(id);
        }
        std::uint32_t serverId = 0;
        if (bFailed || sd_bus_message_read(reply, "u", &serverId) < 0)
        {
            // An error on a broken connection says nothing about the record, so it is queued
            // again. On an open one, a refusal or a timeout is final and the record is dropped
            // with a warning.
            if (sd_bus_is_open(Bus) <= 0)
            {
                Waiting.push_back(call.Record); // the connection broke: again on the next one
                return;
            }
            Say(LogLevel::Warning, fmt::format("Notification {} could not be shown: {}", id, why));
            CloseWhenShown.erase(id);
            return;
        }
        Shown[id] = serverId;
        Say(LogLevel::Info, fmt::format("Notification {} shown: {}", id, call.Record.Notification.Title));
        if (CloseWhenShown.erase(id) > 0)
        {
            Close(id);
        }
        break;
    }
    case CallKind::Close:
        break; // a notification closed already answers with an error; nothing to do
    }
}

// The signal names the server's id, so the search goes by value. A notification that Close has
// already removed matches nothing.
void Worker::OnClosed(std::uint32_t serverId)
{
    std::erase_if(Shown, [serverId](const auto& entry) { return entry.second == serverId; });
}

// The call is not deleted here; that happens when sd-bus frees the slot.
int Worker::ReplyThunk(sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    Call& call = *static_cast<Call*>(userdata);
    call.Owner->OnReply(call, reply);
    return 0;
}

int Worker::ClosedThunk(sd_bus_message* signal, void* userdata, sd_bus_error*)
{
    std::uint32_t serverId = 0;
    std::uint32_t reason = 0;
    if (sd_bus_message_read(signal, "uu", &serverId, &reason) >= 0)
    {
        static_cast<Worker*>(userdata)->OnClosed(serverId);
    }
    return 0;
}
} // namespace

// The worker holds its own reference to the state, which therefore lives at least as long as the
// loop. Its destructor closes the bus on this same thread after Run returns.
void RunDesktopNotificationWorker(const std::shared_ptr<DesktopNotificationState>& state)
{
    Worker worker(state);
    worker.Run();
}
} // namespace tessel::sdk
