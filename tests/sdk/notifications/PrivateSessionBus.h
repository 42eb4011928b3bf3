/*
 * Gives a test a session bus separate from the desktop's and a notification service to inspect.
 * PrivateBusDaemon starts the daemon as a child process and reads the address it prints; the test
 * hands that address to RecordingNotificationServer, so the daemon has to be up first. The
 * server's own thread connects, claims the notification name and handles calls until the
 * destructor signals an eventfd. Calls are decoded on that thread and appended to lists under one
 * mutex, and a condition variable wakes a test that waits for a given number of them.
 */
#pragma once
// A private session bus for tests: a dbus-daemon of the test's own, and a small
// notification server on it that records what it is sent (Notify, CloseNotification) and
// answers like a desktop's server. Everything waits with time limits; nothing sleeps.
#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tessel::test
{
// dbus-daemon --session on a fresh socket; Address() is empty when it could not start.
class PrivateBusDaemon
{
public:
    // A failed pipe or spawn, an early end of output or a passed deadline all end with BusAddress
    // empty; nothing is thrown.
    PrivateBusDaemon()
    {
        int out[2] = {-1, -1};
        // Close-on-exec keeps both pipe ends out of the daemon; the dup2 action below makes a copy
        // on its standard output that does survive the exec.
        if (pipe2(out, O_CLOEXEC) != 0)
        {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // Its complaints about resource limits are no business of the test's output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char program[] = "dbus-daemon";
        char session[] = "--session";
        char nofork[] = "--nofork";
        char print[] = "--print-address=1";
        char* argv[] = {program, session, nofork, print, nullptr};
        const int error = posix_spawnp(&Pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, a daemon that exits early shows up as end of file;
        // otherwise the loop below would wait out its whole deadline.
        close(out[1]);
        if (error != 0)
        {
            // posix_spawnp leaves the pid unspecified on failure, and the destructor signals
            // whatever positive pid it finds here.
            Pid = -1;
            close(out[0]);
            return;
        }
        // The address is the first line it prints.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string line;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
        {
            // Polling at most a second at a time brings the loop back to its deadline check. A
            // poll begun just before the 10 s mark can stretch the wait to about 11 s. Timeouts
            // and interrupted polls simply go round again.
            pollfd wait{out[0], POLLIN, 0};
            if (poll(&wait, 1, 1000) <= 0)
            {
                continue;
            }
            char buffer[256];
            const ssize_t n = read(out[0], buffer, sizeof(buffer));
            if (n <= 0)
            {
                break;
            }
            line.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        // The line may have come in several reads. Text without a newline is dropped, because it
        // could be a truncated address.
        if (const std::size_t end = line.find('\n'); end != std::string::npos)
        {
            BusAddress = line.substr(0, end);
        }
    }
    // Waiting after the signal reaps the child, so no zombie stays behind, and the daemon is gone
    // once the destructor returns.
    ~PrivateBusDaemon()
    {
        if (Pid > 0)
        {
            kill(Pid, SIGTERM);
            int status = 0;
            waitpid(Pid, &status, 0);
        }
    }
    PrivateBusDaemon(const PrivateBusDaemon&) = delete;
    PrivateBusDaemon& operator=(const PrivateBusDaemon&) = delete;

    const std::string& Address() const { return BusAddress; }

private:
    pid_t Pid = -1;
    std::string BusAddress;
};

// org.freedesktop.Notifications on `address`, run on a thread of its own.
class RecordingNotificationServer
{
public:
    // One decoded Notify call. The actions list is not kept, and a hint of another type than
    // string or byte appears with an empty value.
    struct Received
    {
        std::string App;
        std::uint32_t Replaces = 0;
        std::string Icon;
        std::string Summary;
        std::string Body;
        std::map<std::string, std::string> Hints; // string and byte values, as text
        std::int32_t Timeout = 0;
        std::uint32_t Id = 0; // what the server answered
    };

    RecordingNotificationServer(const std::string& address, std::vector<std::string> capabilities)
        : Capabilities(std::move(capabilities)), StopFd(eventfd(0, EFD_CLOEXEC))
    {
        // Started in the body, not in the initialiser list: Thread is declared before Mutex and
        // Changed, which Serve uses, so those must be constructed first. The address is captured
        // by copy because the caller's string may go away while the thread runs.
        Thread = std::thread([this, address] { Serve(address); });
        std::unique_lock<std::mutex> lock(Mutex);
        // Returns once Serve reports either outcome, or after 10 s with neither, so a test should
        // check IsReady() before relying on the server.
        Changed.wait_for(lock, std::chrono::seconds(10), [this] { return bReady || bFailed; });
    }
    // Nothing reads the eventfd, so once written it stays readable, and a stop that arrives while
    // a call is being handled is still seen at the next poll. The join has to come before the
    // descriptor is closed and the members are destroyed, since the thread uses both.
    ~RecordingNotificationServer()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(StopFd, &one, sizeof(one));
        Thread.join();
        close(StopFd);
    }
    RecordingNotificationServer(const RecordingNotificationServer&) = delete;
    RecordingNotificationServer& operator=(const RecordingNotificationServer&) = delete;

    bool IsReady() const
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return bReady;
    }
    // Waits until `count` notifications have arrived; false after `limit`.
    bool WaitForNotifications(std::size_t count, std::chrono::milliseconds limit)
    {
        // The count is a total since construction, as the list is never emptied: after one
        // notification, wait for 2 to see the next.
        std::unique_lock<std::mutex> lock(Mutex);
        return Changed.wait_for(lock, limit, [&] { return Notifications.size() >= count; });
    }
    bool WaitForCloses(std::size_t count, std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        return Changed.wait_for(lock, limit, [&] { return Closed.size() >= count; });
    }
    // Returns a copy and leaves the recorded list as it is, so repeated calls include the earlier
    // entries again.
    std::vector<Received> TakeNotifications() const
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Notifications;
    }
    std::vector<std::uint32_t> TakeCloses() const
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Closed;
    }

private:
    // Owns the connection from creation to release, all on this thread. Each set-up step runs only
    // if the one before succeeded, so r carries the first error down to the bFailed report and
    // past the loop.
    void Serve(const std::string& address)
    {
        sd_bus* bus = nullptr;
        int r = sd_bus_new(&bus);
        if (r >= 0)
        {
            r = sd_bus_set_address(bus, address.c_str());
        }
        if (r >= 0)
        {
            // Marks the peer as a message bus, so that sd-bus performs the Hello handshake needed
            // before a name can be requested.
            r = sd_bus_set_bus_client(bus, 1);
        }
        if (r >= 0)
        {
            r = sd_bus_start(bus);
        }
        if (r >= 0)
        {
            // The object is registered before the name is claimed, so a client that sees the name
            // finds a handler behind it.
            r = sd_bus_add_object(bus, nullptr, "/org/freedesktop/Notifications", &Handle, this);
        }
        if (r >= 0)
        {
            r = sd_bus_request_name(bus, "org.freedesktop.Notifications", 0);
        }
        {
            std::lock_guard<std::mutex> lock(Mutex);
            (r >= 0 ? bReady : bFailed) = true;
        }
        Changed.notify_all();
        while (r >= 0)
        {
            // Drained until it returns 0, because messages already read into sd-bus's queue would
            // not make the descriptor readable again and would sit through the poll.
            while ((r = sd_bus_process(bus, nullptr)) > 0)
            {
            }
            if (r < 0)
            {
                break;
            }
            pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0}, {StopFd, POLLIN, 0}};
            // Only the stop descriptor is examined here; bus activity, a timeout or an interrupted
            // poll all lead back to sd_bus_process.
            if (poll(fds, 2, 5000) > 0 && (fds[1].revents & POLLIN) != 0)
            {
                break;
            }
        }
        // Flushing first sends replies and signals still queued when the stop came.
        sd_bus_flush_close_unref(bus);
    }

    static int Handle(sd_bus_message* call, void* userdata, sd_bus_error*)
    {
        auto& server = *static_cast<RecordingNotificationServer*>(userdata);
        if (sd_bus_message_is_method_call(call, "org.freedesktop.Notifications", "Notify") > 0)
        {
            return server.OnNotify(call);
        }
        if (sd_bus_message_is_method_call(call, "org.freedesktop.Notifications", "CloseNotification") > 0)
        {
            std::uint32_t id = 0;
            sd_bus_message_read(call, "u", &id);
            {
                // Recorded before the signal and the reply are sent, so a client that has its
                // answer finds the close in the list. The id is not checked against those handed
                // out.
                std::lock_guard<std::mutex> lock(server.Mutex);
                server.Closed.push_back(id);
            }
            server.Changed.notify_all();
            sd_bus_emit_signal(sd_bus_message_get_bus(call), "/org/freedesktop/Notifications",
                               "org.freedesktop.Notifications", "NotificationClosed", "uu", id, 3u);
            return sd_bus_reply_method_return(call, "");
        }
        if (sd_bus_message_is_method_call(call, "org.freedesktop.Notifications", "GetCapabilities") > 0)
        {
            sd_bus_message* reply = nullptr;
            sd_bus_message_new_method_return(call, &reply);
            // sd-bus expects a null-terminated array of C strings. The pointers lead into
            // Capabilities, which does not change after construction and so needs no lock.
            std::vector<char*> list;
            for (std::string& capability : server.Capabilities)
            {
                list.push_back(capability.data());
            }
            list.push_back(nullptr);
            sd_bus_message_append_strv(reply, list.data());
            const int r = sd_bus_send(nullptr, reply, nullptr);
            sd_bus_message_unref(reply);
            return r;
        }
        if (sd_bus_message_is_method_call(call, "org.freedesktop.Notifications", "GetServerInformation") > 0)
        {
            return sd_bus_reply_method_return(call, "ssss", "recording", "tests", "1", "1.2");
        }
        // Zero tells sd-bus that the message was not handled here, so it continues with its other
        // handlers.
        return 0;
    }

    // The message is read through a cursor, so the reads, skips and container steps must follow
    // the argument order: five basic values, the actions, the hints, then the timeout.
    int OnNotify(sd_bus_message* call)
    {
        Received received;
        const char* app = nullptr;
        const char* icon = nullptr;
        const char* summary = nullptr;
        const char* body = nullptr;
        sd_bus_message_read(call, "susss", &app, &received.Replaces, &icon, &summary, &body);
        // The pointers belong to the message, so the text is copied while the call is still alive.
        received.App = app ? app : "";
        received.Icon = icon ? icon : "";
        received.Summary = summary ? summary : "";
        received.Body = body ? body : "";
        sd_bus_message_skip(call, "as");
        sd_bus_message_enter_container(call, 'a', "{sv}");
        while (sd_bus_message_enter_container(call, 'e', "sv") > 0)
        {
            const char* key = nullptr;
            sd_bus_message_read(call, "s", &key);
            char type = 0;
            const char* contents = nullptr;
            // For a variant, contents is the signature of the value inside, which picks the read
            // below: a byte 2 is stored as the text "2".
            sd_bus_message_peek_type(call, &type, &contents);
            std::string value;
            if (contents && std::strcmp(contents, "s") == 0)
            {
                const char* text = nullptr;
                sd_bus_message_read(call, "v", "s", &text);
                value = text ? text : "";
            }
            else if (contents && std::strcmp(contents, "y") == 0)
            {
                std::uint8_t byte = 0;
                sd_bus_message_read(call, "v", "y", &byte);
                value = std::to_string(byte);
            }
            else
            {
                // The variant still has to be consumed, or the cursor would not be at the entry's
                // end when the container is left.
                sd_bus_message_skip(call, "v");
            }
            received.Hints[key ? key : ""] = value;
            sd_bus_message_exit_container(call);
        }
        sd_bus_message_exit_container(call);
        sd_bus_message_read(call, "i", &received.Timeout);
        {
            std::lock_guard<std::mutex> lock(Mutex);
            // A replacement keeps its id and a new notification takes the next one: Replaces 0, 5,
            // 0 on a fresh server answers 1, 5, 2. It is set before the push so that the stored
            // copy has it too.
            received.Id = received.Replaces != 0 ? received.Replaces : ++LastId;
            Notifications.push_back(received);
        }
        Changed.notify_all();
        return sd_bus_reply_method_return(call, "u", received.Id);
    }

    std::vector<std::string> Capabilities;
    int StopFd;
    std::thread Thread;
    // Guards the two flags, LastId and both lists, which the serving thread writes and the test
    // reads; mutable so that const readers can lock it.
    mutable std::mutex Mutex;
    std::condition_variable Changed;
    bool bReady = false;
    bool bFailed = false;
    std::uint32_t LastId = 0;
    std::vector<Received> Notifications;
    std::vector<std::uint32_t> Closed;
};
} // namespace tessel::test
