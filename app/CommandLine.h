#pragma once
// The command line of the tessel executable: every option, its checks and its help text.
#include "app/AppOptions.h"

#include <optional>
#include <string>

namespace tessel
{
struct ParsedCommandLine;

struct CommandLine
{
    // Exit code of a command line that cannot be run as written (unknown option, a value
    // out of range, options that exclude each other), as for a missing display.
    static constexpr int UsageErrorCode = 2;

    AppOptions Options;
    std::string DataDir;         // --data-dir; empty: the default folder
    bool bListNotifications = false;
    bool bListLeaderboard = false;
    bool bStats = false;
    std::string SimSafeArea;     // --sim-safe-area (development builds); empty: none

    // Reads argv; prints nothing and never exits the process.
    static ParsedCommandLine Parse(int argc, const char* const* argv);
};

struct ParsedCommandLine
{
    // The options to run with; none when the program should end at once with ExitCode
    // (0 after --help or --version, UsageErrorCode after a mistake).
    std::optional<CommandLine> Line;
    int ExitCode = 0;
    std::string Output;      // for stdout: help or version text
    std::string ErrorOutput; // for stderr: what is wrong and how to get help
};
} // namespace tessel
