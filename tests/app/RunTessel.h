#pragma once
// Runs the tessel executable in a shell and collects its exit code and output.
#include <array>
#include <cstdio>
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

// `environment` is put before the command, e.g. "env -u DISPLAY SDL_VIDEODRIVER=x11".
inline RunResult RunTessel(const std::string& arguments, const std::string& environment = "")
{
    RunResult result;
    // Runs never touch the user's own data folder: without --data-dir they get one of
    // this test process.
    const std::string dataHome =
        "XDG_DATA_HOME=" + ::testing::TempDir() + "tessel-app-test-" + std::to_string(getpid());
    const std::string command = "env " + dataHome + " " + environment + " " + std::string(TESSEL_EXECUTABLE) + " " +
                                arguments + " 2>&1";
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

// Gets a fresh data folder past the first-run terms panel the way a player does: a short
// headless bot run accepts the terms, and its exit saves the game it started.
inline RunResult AcceptTermsIn(const std::string& dataDir)
{
    return RunTessel("--headless --autoplay --seed 1 --frames 90 --data-dir " + dataDir);
}
} // namespace tessel::test
