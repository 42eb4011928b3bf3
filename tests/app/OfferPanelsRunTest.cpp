// The bot's whole runs of the program reach every offer of the game through touch input:
// the reward panel after a big merge, the revive at a game over with a video loaded, the
// perk-for-video panel on an empty perk button; the summary line counts each opening.
#include "tests/app/RunTessel.h"
#include "tests/game/ads/AdsTestScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using tessel::test::RunResult;
using tessel::test::RunTessel;
using tessel::test::SummaryLine;

namespace
{
// Quick loads and short videos, so that a video is loaded at every game over.
nlohmann::json RunBot(const std::string& skill, const std::string& name)
{
    // The connectivity check before each video asks a server of this test.
    tessel::test::LocalPingServer server;
    const std::string folder = ::testing::TempDir() + "tessel-offers-" + name + "-" + std::to_string(getpid());
    const RunResult run = RunTessel("--headless --autoplay --bot-skill " + skill +
                                    " --seed 12 --seconds 150 --ads latency=0.5,length=1 --connectivity-url " +
                                    server.Url() + " --data-dir " + folder);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("ERROR: AddressSanitizer"), std::string::npos);
    EXPECT_EQ(run.Output.find("runtime error"), std::string::npos);
    const std::string summary = SummaryLine(run.Output);
    EXPECT_FALSE(summary.empty()) << run.Output;
    return summary.empty() ? nlohmann::json::object() : nlohmann::json::parse(summary);
}

void ExpectOpened(const nlohmann::json& line, std::initializer_list<const char*> names)
{
    const nlohmann::json& panels = line["panels"];
    for (const char* panel : names)
    {
        SCOPED_TRACE(panel);
        ASSERT_TRUE(panels.contains(panel)) << line.dump();
        EXPECT_GE(panels[panel].get<int>(), 1);
    }
}
} // namespace

// The casual player presses a perk button now and then with a video to be had, and its
// merges grow big enough for the reward panel; it rarely loses within minutes, though.
TEST(OfferPanelsRun, TheCasualBotOpensTheRewardAndPerkPanels)
{
    const nlohmann::json line = RunBot("casual", "casual");
    ExpectOpened(line, {"WowPanel", "BuyPerksPanel"});
}

// The random thrower loses within a minute or two: the revive is offered with a video
// loaded, and a game over after it leads to a new game.
TEST(OfferPanelsRun, ARandomThrowerIsOfferedTheReviveAndAGameOverLeadsToANewGame)
{
    const nlohmann::json line = RunBot("random", "random");
    ExpectOpened(line, {"RevivePanel", "GameOverPanel"});
    ASSERT_TRUE(line.contains("gameOvers")) << line.dump();
    EXPECT_GE(line["gameOvers"].get<int>(), 1);
    EXPECT_GE(line["games"].get<int>(), 2) << "the game over led to a new game";
}
