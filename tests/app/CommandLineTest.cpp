#include "tests/app/RunTessel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

using tessel::test::RunResult;
using tessel::test::RunTessel;

TEST(CommandLine, VersionPrintsNameAndVersion)
{
    for (const char* flag : {"--version", "-V"})
    {
        const RunResult r = RunTessel(flag);
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Output, std::string("tessel ") + TESSEL_VERSION + "\n");
    }
}

TEST(CommandLine, HelpListsOptionsAndSucceeds)
{
    const RunResult r = RunTessel("--help");
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_NE(r.Output.find("Usage:"), std::string::npos);
    EXPECT_NE(r.Output.find("--data-dir"), std::string::npos);
    EXPECT_NE(r.Output.find("--version"), std::string::npos);
    EXPECT_NE(r.Output.find("--pause-every"), std::string::npos);
    EXPECT_NE(r.Output.find("--notifications"), std::string::npos);
    EXPECT_NE(r.Output.find("--leaderboard"), std::string::npos);
}

TEST(CommandLine, UnknownOptionFailsWithMessage)
{
    const RunResult r = RunTessel("--no-such-flag");
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Output.find("no-such-flag"), std::string::npos);
}

TEST(CommandLine, DataDirGetsThePreferenceStore)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("tessel-cli-data-" + std::to_string(getpid())) / "nested";
    std::filesystem::remove_all(dir.parent_path());
    const RunResult r = RunTessel("--headless --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    std::filesystem::remove_all(dir.parent_path());
}

TEST(CommandLine, HeadlessRunsStopAtTheirLimit)
{
    struct Case
    {
        const char* Arguments;
        const char* Summary;
    };
    const Case cases[] = {
        {"--headless --frames 5", "\"frames\":5,\"seconds\":0.083}\n"},
        {"--headless --seconds 0.5", "\"frames\":30,\"seconds\":0.500}\n"},
        {"--headless --frames 5 --seconds 0.5", "\"frames\":5,\"seconds\":0.083}\n"},
        {"--headless --autoplay --frames 2", "\"frames\":2,\"seconds\":0.033}\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Arguments);
        // No display is needed: the headless run never touches the video system.
        const RunResult r = RunTessel(c.Arguments, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
        EXPECT_EQ(r.ExitCode, 0) << r.Output;
        // The run ends with its summary line.
        ASSERT_GE(r.Output.size(), std::strlen(c.Summary));
        EXPECT_EQ(r.Output.substr(r.Output.size() - std::strlen(c.Summary)), c.Summary) << r.Output;
    }
}

TEST(CommandLine, BadRunLimitsAreRefused)
{
    for (const char* arguments : {"--headless --screenshot out.png", "--headless --frames 0", "--headless --seconds -1",
                                  "--screenshot-frame 3", "--frames many", "--headless --pause-every 0",
                                  "--headless --pause-every -0.5", "--fps -1", "--fps fast", "--headless --fps 30"})
    {
        SCOPED_TRACE(arguments);
        const RunResult r = RunTessel(arguments);
        EXPECT_NE(r.ExitCode, 0);
        EXPECT_NE(r.ExitCode, 2) << "a usage error, not the missing-display code";
        EXPECT_FALSE(r.Output.empty());
    }
}
