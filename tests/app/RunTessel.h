#pragma once
// Runs the tessel executable in a shell and collects its exit code and output.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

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
    const std::string command = environment + (environment.empty() ? "" : " ") + std::string(TESSEL_EXECUTABLE) +
                                " " + arguments + " 2>&1";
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
} // namespace tessel::test
