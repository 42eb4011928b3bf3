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

TEST(OfferPanelsRun, TheBotOpensTheRewardReviveAndPerkPanelsAndPlaysOnAfterAGameOver)
{
    // The connectivity check before each video asks a server of this test.
    tessel::test::LocalPingServer server;
    const std::string folder = ::testing::TempDir() + "tessel-offers-" + std::to_string(getpid());
    // Quick loads and short videos, so that a video is loaded at every game over; the bot
    // that throws anywhere loses often.
    const RunResult run = RunTessel("--headless --autoplay --bot-skill random --seed 5 --seconds 120 "
                                    "--ads latency=0.5,length=1 "
                                    "--connectivity-url " +
                                    server.Url() + " --data-dir " + folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const std::string summary = SummaryLine(run.Output);
    ASSERT_FALSE(summary.empty()) << run.Output;
    const nlohmann::json line = nlohmann::json::parse(summary);
    const nlohmann::json& panels = line["panels"];
    for (const char* panel : {"WowPanel", "RevivePanel", "BuyPerksPanel"})
    {
        SCOPED_TRACE(panel);
        ASSERT_TRUE(panels.contains(panel)) << summary;
        EXPECT_GE(panels[panel].get<int>(), 1);
    }
    EXPECT_GE(line["gameOvers"].get<int>(), 1);
    // Revived or restarted through the game-over panel, play went on.
    EXPECT_GE(line["games"].get<int>(), 2);
    EXPECT_EQ(run.Output.find("ERROR: AddressSanitizer"), std::string::npos);
    EXPECT_EQ(run.Output.find("runtime error"), std::string::npos);
}
