#pragma once
// Runs the tessel executable in a shell and collects its exit code and output.
#include <array>
#include <cstdio>
#include <optional>
#include <string>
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

// Gets a fresh data folder past the first-run terms panel the way a player does: a short
// headless bot run accepts the terms, and its exit saves the game it started.
inline RunResult AcceptTermsIn(const std::string& dataDir)
{
    return RunTessel("--headless --autoplay --seed 1 --frames 90 --data-dir " + dataDir);
}
} // namespace tessel::test
