// The two listing options: the return invitations a run leaves behind, and the local
// leaderboard, read from the data folder by a run that plays nothing.
#include "game/platform/GameServicesController.h"
#include "sdk/common/MainThread.h"
#include "sdk/gameservices/DesktopGameServices.h"
#include "tests/app/RunTessel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using tessel::test::RunResult;
using tessel::test::RunTessel;

namespace
{
// Each test runs the program as a separate process on a data folder of its own, and compares the
// text a listing option prints before and after that folder is filled. A short headless run fills
// it with notifications; for scores, the desktop service is used directly in this process. The
// order of the steps matters, because the folder carries the state from one step to the next.
std::filesystem::path FreshFolder(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("tessel-tools-" + std::to_string(getpid()) + "-" + name);
    // A folder of the same name may remain from an earlier process with this id, and the first
    // listing in each test expects nothing stored.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline and adds no empty line after the last one, so a heading and five
    // entries count as 6.
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}
} // namespace

TEST(PlatformTools, LeavingTheGameLeavesFiveInvitationsThatTheListShows)
{
    const std::filesystem::path folder = FreshFolder("notifications");
    const std::string dataDir = " --data-dir " + folder.string();
    RunResult listed = RunTessel("--notifications" + dataDir);
    EXPECT_EQ(listed.ExitCode, 0);
    EXPECT_EQ(listed.Output, "No notifications are scheduled.\n");

    // The end of a run is a leave: the five invitations are scheduled.
    const RunResult run = RunTessel("--headless --frames 3" + dataDir);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    listed = RunTessel("--notifications" + dataDir);
    ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
    const std::vector<std::string> lines = Lines(listed.Output);
    ASSERT_EQ(lines.size(), 6u) << listed.Output;
    EXPECT_EQ(lines[0], "Scheduled notifications (local time):");
    // The groups are the identifier, the title and the text. The first admits only 1 to 5, so it
    // can index the six slots of texts.
    const std::regex line(R"(  \d{4}-\d\d-\d\d \d\d:\d\d  #([1-5])  (.+): (.+))");
    // Slot 0 stays empty so that identifier n lands at index n, whatever the order of the lines.
    // With exactly five entries, a repeated identifier would leave another slot empty and fail the
    // comparison.
    std::vector<std::string> texts(6);
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, line)) << lines[i];
        texts[static_cast<std::size_t>(std::stoi(match[1]))] = match[2].str() + " / " + match[3].str();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"", "New challenge! / Come back to the fun game!",
                                               "Hey there! / Ready for some challenge?",
                                               "2048? / Bet you can create more cubes!",
                                               "A whole week? / We missed you! Come back!",
                                               "Resume playing! / Remember how much fun you had?"}));
    // A later run cancels them when it starts and leaves the same five identifiers at its end.
    ASSERT_EQ(RunTessel("--headless --frames 1" + dataDir).ExitCode, 0);
    const std::string again = RunTessel("--notifications" + dataDir).Output;
    EXPECT_EQ(Lines(again).size(), 6u) << again;
    // The space after the digit keeps "#1 " from matching a longer number such as "#10 ".
    for (const char* id : {"#1 ", "#2 ", "#3 ", "#4 ", "#5 "})
    {
        EXPECT_NE(again.find(id), std::string::npos) << again;
    }
}

TEST(PlatformTools, TheLeaderboardListShowsTheBestTenAndMarksThePlayersBest)
{
    const std::filesystem::path folder = FreshFolder("leaderboard");
    const std::string dataDir = " --data-dir " + folder.string();
    RunResult listed = RunTessel("--leaderboard" + dataDir);
    EXPECT_EQ(listed.ExitCode, 0);
    EXPECT_NE(listed.Output.find("No games yet."), std::string::npos) << listed.Output;
    {
        // Games of the user running the tests, reported as the game does.
        tessel::sdk::DesktopGameServices::Options options;
        options.Folder = folder;
        // A fixed clock gives the dates in the expected lines below.
        options.Clock = [] { return tessel::DateTime{2024, 3, 1, 21, 15, 0}; };
        // The enclosing block destroys the service before the next run reads the folder.
        tessel::sdk::DesktopGameServices services(options);
        services.Initialize({});
        services.Authenticate({});
        // No main loop runs in this test, so work posted to the main thread is run by hand before
        // scores are reported.
        tessel::sdk::MainThread::RunPosted();
        // The scores are out of order, so the listing must rank them: 2048, 512, 128.
        for (const std::int64_t score : {512, 2048, 128})
        {
            services.ReportScore(score, tessel::game::GameServicesController::LeaderboardID(), {});
        }
    }
    listed = RunTessel("--leaderboard" + dataDir);
    ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
    const std::vector<std::string> lines = Lines(listed.Output);
    ASSERT_EQ(lines.size(), 4u) << listed.Output;
    const std::string user = tessel::sdk::DesktopGameServices::SystemUserName();
    EXPECT_EQ(lines[0], "Leaderboard (player " + user + "):");
    EXPECT_EQ(lines[1], "    1.       2048  2024-03-01 21:15  " + user + "  (your best)");
    EXPECT_EQ(lines[2], "    2.        512  2024-03-01 21:15  " + user);
    EXPECT_EQ(lines[3], "    3.        128  2024-03-01 21:15  " + user);

    // The two listing options exclude each other.
    const RunResult both = RunTessel("--leaderboard --notifications" + dataDir);
    EXPECT_NE(both.ExitCode, 0);
}
