/*
 * Takes the desktop game services through sign-in, score reports and leaderboard pages, with a
 * temporary folder as the store and a clock the tests move by hand. Answers to callbacks arrive in
 * a later frame, so the tests step the engine between a call and the check of its answer. Clients
 * made on the same folder share the score rows but keep one sign-in per player, which lets a test
 * play restarts and several accounts. The leaderboard screen is global, so the test that installs
 * one also takes it out again.
 */
#include "sdk/gameservices/DesktopGameServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/common/MainThread.h"
#include "sdk/gameservices/GameServices.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::sdk;

namespace
{
constexpr const char* Board = "CgkIu7Tessel-LB-01";

// Remembers the pages it was asked to show.
struct RecordingScreen final : ILeaderboardScreen
{
    std::vector<LeaderboardPage> Shown;
    void ShowLeaderboard(const LeaderboardPage& page) override { Shown.push_back(page); }
};

// Clients read the time through a pointer to this fixture, so none may outlive the test that made
// it.
struct DesktopGameServicesTest : ::testing::Test
{
    // The queue of posted work is shared by the whole process. Running it here keeps callbacks
    // left by earlier tests out of this test's frames.
    DesktopGameServicesTest() { MainThread::RunPosted(); }

    // Builds a client but does not initialize it. A second call with the same player acts as a
    // restart of the game, and one with another name as another account on the machine.
    std::unique_ptr<DesktopGameServices> Make(const std::string& player = "alice")
    {
        DesktopGameServices::Options options;
        options.Folder = Folder.Path();
        options.Player = player;
        // Reads Now at each call, so moving it later also affects clients that already exist.
        options.Clock = [this] { return Now; };
        return std::make_unique<DesktopGameServices>(std::move(options));
    }
    // A client of `player`, set up and signed in.
    std::unique_ptr<DesktopGameServices> SignedIn(const std::string& player)
    {
        auto client = Make(player);
        client->Initialize({});
        client->Authenticate({});
        // The sign-in is complete only after a frame. The check below is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        TheEngine.Step(1.0f / 60.0f);
        EXPECT_TRUE(client->IsAuthenticated());
        return client;
    }
    void Report(DesktopGameServices& client, std::int64_t score, int minutesLater, const char* board = Board)
    {
        // The clock moves before the report and the steps add up: two reports with 10 minutes
        // each, from 20:00, are played at 20:10 and 20:20.
        Now = Now.AddMinutes(minutesLater);
        client.ReportScore(score, board, {});
    }

    test::TempFolder Folder;
    Engine TheEngine;
    DateTime Now{2024, 3, 1, 20, 0, 0};
    LogCapture Logs;
};
} // namespace

TEST_F(DesktopGameServicesTest, SignInAnswersNextFrameAndIsRememberedInTheDataFolder)
{
    {
        auto client = Make();
        EXPECT_TRUE(client->IsPersistent());
        EXPECT_FALSE(client->IsAuthenticated()); // nothing before Initialize
        client->Initialize({});
        client->EnableDebugLog(true);
        client->Activate();
        EXPECT_FALSE(client->IsAuthenticated());
        std::vector<std::pair<bool, std::string>> answers;
        client->Authenticate([&](bool bSuccess, const std::string& status) { answers.emplace_back(bSuccess, status); });
        EXPECT_TRUE(answers.empty());
        EXPECT_FALSE(client->IsAuthenticated());
        TheEngine.Step(1.0f / 60.0f);
        EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, "Signed in as alice"}}));
        EXPECT_TRUE(client->IsAuthenticated());
        EXPECT_TRUE(Logs.Has(LogLevel::Info, "Game services: signed in as alice"));
    }
    {
        auto restarted = Make();
        restarted->Initialize({});
        // Initialize alone restores the stored sign-in, with no Authenticate and no frame in
        // between.
        EXPECT_TRUE(restarted->IsAuthenticated());
        // Signing out takes effect at once and is stored too, which the next client on this folder
        // confirms.
        restarted->SignOut();
        EXPECT_FALSE(restarted->IsAuthenticated());
    }
    auto again = Make();
    again->Initialize({});
    EXPECT_FALSE(again->IsAuthenticated());
    // Another account of the same folder has a sign-in of its own.
    auto bob = Make("bob");
    bob->Initialize({});
    EXPECT_FALSE(bob->IsAuthenticated());

    // Before Initialize an authentication fails, a frame later too.
    auto fresh = Make("carol");
    // Stays empty if the callback never comes, so the comparison with false below passes only for
    // a real answer of failure.
    std::optional<bool> answer;
    fresh->Authenticate([&](bool bSuccess, const std::string&) { answer = bSuccess; });
    TheEngine.Step(1.0f / 60.0f);
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(fresh->IsAuthenticated());
}

TEST_F(DesktopGameServicesTest, ScoresAreRowsAndThePageRanksTheBestTenWithThePlayersBestMarked)
{
    auto alice = SignedIn("alice");
    std::vector<bool> answers;
    alice->ReportScore(512, Board, [&](bool bSuccess) { answers.push_back(bSuccess); });
    EXPECT_TRUE(answers.empty());
    TheEngine.Step(1.0f / 60.0f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The reports fall at 20:10, 20:20, 20:30 and 20:40. With the 512 from 20:00 the board ranks
    // 2048, 2048, 512, 256; the 64 belongs to the other board and must not appear.
    Report(*alice, 2048, 10);
    Report(*alice, 256, 10);
    Report(*alice, 2048, 10); // equal to an earlier one: ranks after it
    Report(*alice, 64, 10, "other board");

    LeaderboardPage page = alice->ReadLeaderboard(Board);
    EXPECT_EQ(page.Player, "alice");
    ASSERT_EQ(page.Top.size(), 4u);
    const std::int64_t scores[] = {2048, 2048, 512, 256};
    for (std::size_t i = 0; i < page.Top.size(); ++i)
    {
        EXPECT_EQ(page.Top[i].Rank, static_cast<int>(i) + 1);
        EXPECT_EQ(page.Top[i].Score, scores[i]);
        EXPECT_EQ(page.Top[i].Player, "alice");
        // Only one row is marked, the earlier of the two equal 2048s.
        EXPECT_EQ(page.Top[i].bIsPlayersBest, i == 0);
    }
    EXPECT_EQ(page.Top[0].PlayedAt, (DateTime{2024, 3, 1, 20, 10, 0}));
    EXPECT_EQ(page.Top[1].PlayedAt, (DateTime{2024, 3, 1, 20, 30, 0}));
    ASSERT_TRUE(page.PlayerBest.has_value());
    EXPECT_EQ(page.PlayerBest->Rank, 1);
    EXPECT_EQ(page.PlayerBest->Score, 2048);

    // Someone else on this machine does better eleven times: the best ten leave alice out,
    // and her best comes with its rank.
    auto bob = SignedIn("bob");
    // The scores run from 4096 to 4106, so the page shows 4106 down to 4097. All eleven are above
    // alice's 2048, which puts her at rank 12.
    for (int i = 0; i < 11; ++i)
    {
        Report(*bob, 4096 + i, 1);
    }
    // Read through alice's client, which was made before bob's: it sees his new rows, and the
    // player's best is still hers.
    page = alice->ReadLeaderboard(Board);
    ASSERT_EQ(page.Top.size(), 10u);
    EXPECT_EQ(page.Top.front().Score, 4106);
    for (const LeaderboardEntry& entry : page.Top)
    {
        EXPECT_FALSE(entry.bIsPlayersBest);
    }
    ASSERT_TRUE(page.PlayerBest.has_value());
    EXPECT_EQ(page.PlayerBest->Rank, 12);
    EXPECT_EQ(page.PlayerBest->Player, "alice");

    // The rows are in the file: a client made later reads them.
    auto later = Make("dave");
    // Reading needs neither Initialize nor a sign-in. This player has no rows, so there is no best
    // entry.
    page = later->ReadLeaderboard(Board);
    EXPECT_EQ(page.Top.size(), 10u);
    EXPECT_FALSE(page.PlayerBest.has_value());
}

TEST_F(DesktopGameServicesTest, SignedOutReportsFailAndNothingIsStored)
{
    auto client = Make();
    client->Initialize({});
    std::vector<bool> answers;
    client->ReportScore(1024, Board, [&](bool bSuccess) { answers.push_back(bSuccess); });
    TheEngine.Step(1.0f / 60.0f);
    // The failure is answered through a frame as well, just like a success.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(client->ReadLeaderboard(Board).Top.empty());
}

TEST_F(DesktopGameServicesTest, TheLeaderboardScreenGetsThePageOfTheDefaultBoard)
{
    RecordingScreen screen;
    GameServices::SetLeaderboardScreen(&screen);
    auto client = Make();
    client->Initialize({});
    client->SetDefaultLeaderboardForUI(Board);
    client->ShowLeaderboardUI();
    EXPECT_TRUE(screen.Shown.empty()); // signed out
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "The leaderboard is shown to signed-in players only"));

    client->Authenticate({});
    TheEngine.Step(1.0f / 60.0f);
    // Played at 20:05, the time that shows up again in the log line at the end.
    Report(*client, 128, 5);
    client->ShowLeaderboardUI();
    ASSERT_EQ(screen.Shown.size(), 1u);
    EXPECT_EQ(screen.Shown[0].LeaderboardId, Board);
    ASSERT_EQ(screen.Shown[0].Top.size(), 1u);
    EXPECT_EQ(screen.Shown[0].Top[0].Score, 128);
    // The screen is a local variable, so the global pointer to it must be cleared before the test
    // returns.
    GameServices::SetLeaderboardScreen(nullptr);

    // Without a screen the page goes to the log.
    Logs.Clear();
    client->ShowLeaderboardUI();
    EXPECT_TRUE(Logs.Has(LogLevel::Info, "1. 128 2024-03-01T20:05:00 alice"));
}

TEST_F(DesktopGameServicesTest, AFolderThatCannotHoldTheFileLeavesTheRowsInMemory)
{
    const std::filesystem::path blocked = Folder.Path() / "blocked";
    // The unnamed stream closes at the end of this statement, so the blocking file is in place
    // before the client is made.
    std::ofstream(blocked) << "a file where the folder should be";
    DesktopGameServices::Options options;
    options.Folder = blocked;
    options.Player = "alice";
    DesktopGameServices client(options);
    EXPECT_FALSE(client.IsPersistent());
    // The error is reported once, while the client is being constructed.
    EXPECT_EQ(Logs.CountLevel(LogLevel::Error), 1);
    client.Initialize({});
    client.Authenticate({});
    TheEngine.Step(1.0f / 60.0f);
    // Sign-in, reports and pages work as usual from memory; only a restart would lose the rows.
    client.ReportScore(32, Board, {});
    EXPECT_EQ(client.ReadLeaderboard(Board).Top.size(), 1u);
}

TEST(DesktopGameServicesUser, ThePlayerIsTheSystemUser)
{
    const std::string name = DesktopGameServices::SystemUserName();
    EXPECT_FALSE(name.empty());
    // An empty path means no folder at all, so the client keeps its rows in memory. With no player
    // given it takes the system user's name.
    DesktopGameServices client(std::filesystem::path{});
    EXPECT_EQ(client.PlayerName(), name);
    EXPECT_FALSE(client.IsPersistent());
}
