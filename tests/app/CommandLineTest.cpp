#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace
{
struct RunResult
{
    int ExitCode = -1;
    std::string Output;
};

RunResult RunTessel(const std::string& arguments)
{
    RunResult result;
    const std::string command = std::string(TESSEL_EXECUTABLE) + " " + arguments + " 2>&1";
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
} // namespace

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
}

TEST(CommandLine, UnknownOptionFailsWithMessage)
{
    const RunResult r = RunTessel("--no-such-flag");
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Output.find("no-such-flag"), std::string::npos);
}

TEST(CommandLine, DataDirGetsThePreferenceStore)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "tessel-cli-data" / "nested";
    std::filesystem::remove_all(dir.parent_path());
    const RunResult r = RunTessel("--data-dir " + dir.string());
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    std::filesystem::remove_all(dir.parent_path());
}
