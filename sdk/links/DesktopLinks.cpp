#include "sdk/links/DesktopLinks.h"

#include "engine/core/Log.h"
#include "sdk/links/Links.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tessel::sdk
{
struct DesktopLinks::ChildState
{
    struct Ended
    {
        std::string Link;
        int Status = 0;
    };

    mutable std::mutex Mutex;
    std::condition_variable Changed;
    int Running = 0;
    std::vector<Ended> Finished; // filled by the waiting threads, logged on the main thread
};

namespace
{
std::string ErrorText(int error) { return std::strerror(error); }
} // namespace

DesktopLinks::DesktopLinks(std::string program)
    : Program(std::move(program)), Children(std::make_shared<ChildState>())
{
}

// Waiting threads hold the shared state, so they may outlive this service; nothing is
// logged here, since at program exit the log itself may already be gone.
DesktopLinks::~DesktopLinks() = default;

bool DesktopLinks::Open(std::string_view link)
{
    Poll();
    if (!Links::CheckAllowed(link))
    {
        return false;
    }

    std::string programArgument = Program;
    std::string linkArgument(link);
    char* argv[] = {programArgument.data(), linkArgument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The store database and other open files of the game are no business of a browser.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, programArgument.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        Log::Error(fmt::format("Cannot start {} to open {}: {}.", Program, linkArgument, ErrorText(error)));
        return false;
    }

    {
        std::lock_guard<std::mutex> lock(Children->Mutex);
        ++Children->Running;
    }
    try
    {
        std::thread(WaitForChild, Children, pid, std::move(linkArgument)).detach();
    }
    catch (const std::system_error& threadError)
    {
        // No thread to spare: wait here rather than leave a zombie behind.
        Log::Warning(fmt::format("No thread to wait for {}; waiting for it now ({}).", Program, threadError.what()));
        WaitForChild(Children, pid, std::string(link));
        Poll();
    }
    return true;
}

void DesktopLinks::Poll()
{
    std::vector<ChildState::Ended> finished;
    {
        std::lock_guard<std::mutex> lock(Children->Mutex);
        finished.swap(Children->Finished);
    }
    for (const ChildState::Ended& ended : finished)
    {
        if (WIFEXITED(ended.Status))
        {
            const int code = WEXITSTATUS(ended.Status);
            if (code != 0)
            {
                Log::Error(fmt::format("{} could not open {} (exit code {}).", Program, ended.Link, code));
            }
        }
        else if (WIFSIGNALED(ended.Status))
        {
            Log::Error(fmt::format("{} was ended by signal {} while opening {}.", Program, WTERMSIG(ended.Status),
                                   ended.Link));
        }
    }
}

void DesktopLinks::WaitForAll()
{
    {
        std::unique_lock<std::mutex> lock(Children->Mutex);
        Children->Changed.wait(lock, [this] { return Children->Running == 0; });
    }
    Poll();
}

int DesktopLinks::RunningCount() const
{
    std::lock_guard<std::mutex> lock(Children->Mutex);
    return Children->Running;
}

void DesktopLinks::WaitForChild(const std::shared_ptr<ChildState>& children, int pid, std::string link)
{
    int status = 0;
    pid_t waited = 0;
    do
    {
        waited = waitpid(pid, &status, 0);
    } while (waited == -1 && errno == EINTR);
    if (waited == -1)
    {
        // Reaped by someone else (a handler for all children): the outcome is unknown.
        status = 0;
    }
    std::lock_guard<std::mutex> lock(children->Mutex);
    children->Finished.push_back({std::move(link), status});
    --children->Running;
    children->Changed.notify_all();
}
} // namespace tessel::sdk
