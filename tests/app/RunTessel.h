#pragma once
// Runs the tessel executable in a shell and collects its exit code and output.
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tessel::test
{
struct RunResult
{
    int ExitCode = -1;
    std::string Output; // stdout and stderr together
};

// Runs a shell command; its exit code (-1 when it did not exit normally) and its output.
inline RunResult RunCommand(const std::string& command)
{
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        return result;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
    {
        result.Output += buffer.data();
    }
    const int status = pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// `environment` is put before the command, e.g. "env -u DISPLAY SDL_VIDEODRIVER=x11".
inline RunResult RunTessel(const std::string& arguments, const std::string& environment = "")
{
    // Runs never touch the user's own data folder: without --data-dir they get one of
    // this test process.
    const std::string dataHome =
        "XDG_DATA_HOME=" + ::testing::TempDir() + "tessel-app-test-" + std::to_string(getpid());
    return RunCommand("env " + dataHome + " " + environment + " " + std::string(TESSEL_EXECUTABLE) + " " + arguments +
                      " 2>&1");
}

// The run's JSON summary line (the last one of `output`), or "" when there is none.
inline std::string SummaryLine(const std::string& output)
{
    const std::size_t start = output.rfind("{\"launches\":");
    return start == std::string::npos ? std::string() : output.substr(start, output.find('\n', start) - start);
}

// A number of the summary line, e.g. SummaryValue(output, "score"); nullopt without one.
inline std::optional<long long> SummaryValue(const std::string& output, const std::string& name)
{
    const std::string line = SummaryLine(output);
    const std::string member = "\"" + name + "\":";
    const std::size_t at = line.find(member);
    if (at == std::string::npos)
    {
        return std::nullopt;
    }
    return std::stoll(line.substr(at + member.size()));
}

// A tessel process whose stderr the test reads, so that it can be killed once it runs.
class ChildRun
{
public:
    explicit ChildRun(const std::vector<std::string>& arguments)
    {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0)
        {
            return;
        }
        std::vector<char*> argv;
        std::string program = TESSEL_EXECUTABLE;
        argv.push_back(program.data());
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies)
        {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        Pid = fork();
        if (Pid == 0)
        {
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        ErrorPipe = fds[0];
    }
    ~ChildRun()
    {
        Kill();
        if (ErrorPipe >= 0)
        {
            close(ErrorPipe);
        }
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    bool IsStarted() const { return Pid > 0 && ErrorPipe >= 0; }

    // Waits until the process has written a whole line to stderr (or has ended).
    bool WaitForFirstLine()
    {
        char byte = 0;
        while (read(ErrorPipe, &byte, 1) == 1)
        {
            Errors += byte;
            if (byte == '\n')
            {
                return true;
            }
        }
        return false;
    }

    // Waits until the process has written a line holding `text` to stderr (false when it
    // ends first).
    bool WaitForLineWith(std::string_view text)
    {
        std::size_t lineStart = Errors.size();
        char byte = 0;
        while (read(ErrorPipe, &byte, 1) == 1)
        {
            Errors += byte;
            if (byte == '\n')
            {
                if (std::string_view(Errors).substr(lineStart).find(text) != std::string_view::npos)
                {
                    return true;
                }
                lineStart = Errors.size();
            }
        }
        return false;
    }

    enum class ReadEnd
    {
        TimedOut,
        Closed, // the process's stderr ended
        Failed, // a read failed (an interrupted one, say); reading may go on
    };
    // Appends what the process writes to Errors until `deadline`, the end of its stderr or
    // a failed read.
    ReadEnd ReadUntil(std::chrono::steady_clock::time_point deadline)
    {
        pollfd waiting{ErrorPipe, POLLIN, 0};
        while (true)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            {
                return ReadEnd::TimedOut;
            }
            char buffer[512];
            const ssize_t count = read(ErrorPipe, buffer, sizeof buffer);
            if (count <= 0)
            {
                return count == 0 ? ReadEnd::Closed : ReadEnd::Failed;
            }
            Errors.append(buffer, static_cast<std::size_t>(count));
        }
    }

    // Lets the process run on for up to `milliseconds` (ending earlier if it exits), reading
    // what it writes so that it never blocks on a full pipe.
    void LetRun(int milliseconds)
    {
        // The whole wait is bounded, not each poll: a run that writes more often than the
        // wait would otherwise be let run to its end.
        ReadUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
    }

    // Sends `signal`; false when there is no process to receive it.
    bool Signal(int signal) const { return Pid > 0 && kill(Pid, signal) == 0; }

    // Reads what the process writes until it ends or `milliseconds` pass; its exit code
    // (reaped), or none when it is still running or did not exit normally.
    std::optional<int> WaitForExit(int milliseconds)
    {
        // The end of the process shows as the end of its stderr; only then is waiting for it bounded.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        ReadEnd end = ReadEnd::Failed;
        while ((end = ReadUntil(deadline)) == ReadEnd::Failed)
        {
        }
        if (end == ReadEnd::TimedOut)
        {
            return std::nullopt;
        }
        int status = 0;
        while (waitpid(Pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        Pid = -1;
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    }

    // SIGKILL and reap; true when the process was still running to be killed.
    bool Kill()
    {
        if (Pid <= 0)
        {
            return false;
        }
        const bool bRunning = kill(Pid, SIGKILL) == 0;
        int status = 0;
        while (waitpid(Pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        Pid = -1;
        return bRunning && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    std::string Errors;

private:
    pid_t Pid = -1;
    int ErrorPipe = -1;
};

// Gets a fresh data folder past the first-run terms panel the way a player does: a short
// headless bot run accepts the terms, and its exit saves the game it started.
inline RunResult AcceptTermsIn(const std::string& dataDir)
{
    return RunTessel("--headless --autoplay --seed 1 --frames 90 --data-dir " + dataDir);
}
} // namespace tessel::test
