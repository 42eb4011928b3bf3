// The bot's whole runs of the program reach every offer of the game through touch input:
// the reward panel after a big merge, the revive at a game over with a video loaded, the
// perk-for-video panel on an empty perk button; the summary line counts each opening.
#include "tests/app/RunTessel.h"
#include "tests/game/ads/AdsTestScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <future>
#include <map>
#include <string>
#include <vector>

using tessel::test::RunResult;
using tessel::test::RunTessel;
using tessel::test::SummaryLine;

TEST(OfferPanelsRun, TheBotOpensTheRewardReviveAndPerkPanelsAndPlaysOnAfterAGameOver)
{
    // The connectivity check before each video asks a server of this test.
    tessel::test::LocalPingServer server;
    // Quick loads and short videos, so that a video is loaded at every game over; the bot
    // that throws anywhere loses often. Which of its games end within the run depends on
    // the build's floating point (a perk or a gift can save one), so three seeds play side
    // by side and together they must meet every offer.
    std::vector<std::future<RunResult>> runs;
    for (const int seed : {5, 12, 21})
    {
        const std::string folder =
            ::testing::TempDir() + "tessel-offers-" + std::to_string(getpid()) + "-" + std::to_string(seed);
        const std::string arguments = "--headless --autoplay --bot-skill random --seed " + std::to_string(seed) +
                                      " --seconds 120 --ads latency=0.5,length=1 --connectivity-url " + server.Url() +
                                      " --data-dir " + folder;
        runs.push_back(std::async(std::launch::async, [arguments] { return RunTessel(arguments); }));
    }
    std::map<std::string, int> opened;
    int gameOvers = 0;
    int mostGames = 0;
    for (std::future<RunResult>& future : runs)
    {
        const RunResult run = future.get();
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_EQ(run.Output.find("ERROR: AddressSanitizer"), std::string::npos);
        EXPECT_EQ(run.Output.find("runtime error"), std::string::npos);
        const std::string summary = SummaryLine(run.Output);
        ASSERT_FALSE(summary.empty()) << run.Output;
        const nlohmann::json line = nlohmann::json::parse(summary);
        for (const auto& [name, count] : line["panels"].items())
        {
            opened[name] += count.get<int>();
        }
        gameOvers += line["gameOvers"].get<int>();
        mostGames = std::max(mostGames, line["games"].get<int>());
    }
    for (const char* panel : {"WowPanel", "RevivePanel", "BuyPerksPanel"})
    {
        EXPECT_GE(opened[panel], 1) << panel;
    }
    EXPECT_GE(gameOvers, 1);
    // Revived or restarted through the game-over panel, play went on.
    EXPECT_GE(mostGames, 2);
}
