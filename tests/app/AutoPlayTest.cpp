// The bot: repeatable runs of the program, and whole games in-process, ended the way a
// game ends (a cube over the near edge), restarted through the game-over panel.
#include "app/AutoPlayer.h"
#include "app/PlaySummary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/ui/PointerEventSystem.h"
#include "game/core/AllCubes.h"
#include "game/core/GameMode.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/GameUI.h"
#include "game/screens/SettingsPanel.h"
#include "sdk/gameservices/RecordingGameServices.h"
#include "tests/app/RunTessel.h"
#include "tests/support/ReturningPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tessel;
using tessel::test::RunResult;
using tessel::test::RunTessel;
using tessel::test::SummaryLine;

TEST(AutoPlay, SameSeedSameSummary)
{
    // Each run in a fresh data folder: what one run stores (a rating asked, a saved game)
    // changes how the next one plays.
    const std::string arguments = "--headless --autoplay --seed 11 --seconds 40 --data-dir " + ::testing::TempDir() +
                                  "tessel-autoplay-" + std::to_string(getpid()) + "-";
    const RunResult first = RunTessel(arguments + "a");
    const RunResult second = RunTessel(arguments + "b");
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    const std::string summary = SummaryLine(first.Output);
    ASSERT_FALSE(summary.empty()) << first.Output;
    EXPECT_EQ(SummaryLine(second.Output), summary);
    EXPECT_NE(summary.find(",\"seconds\":40.000}"), std::string::npos) << summary;
    // 40 s of frames of 1/60 s, and the frames while the bot looked at the settings (the
    // game frozen): a second or so per look.
    const long long frames = test::SummaryValue(first.Output, "frames").value_or(0);
    EXPECT_GE(frames, 2400) << summary;
    EXPECT_LE(frames, 2400 + 3 * 90) << summary;
    EXPECT_EQ(summary.find("\"launches\":0,"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("\"merges\":0,"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("\"score\":0,"), std::string::npos) << summary;
    EXPECT_NE(first.Output.find("tessel: 10 s: score "), std::string::npos) << "progress lines";
}

TEST(AutoPlay, PlaysThreeGamesEndingEachOverTheEdgeAndRestartingThroughThePanel)
{
    ScopedInMemoryPrefs prefs;
    Engine engine;
    PhysicsWorld world(engine);
    Input input(engine);
    PointerEventSystem pointers(input);
    Random::Global().Seed(5);
    AutoPlayer bot(input, 5);
    PlaySummary summary;
    game::RegisterGameScenes(engine.GetScenes());
    engine.GetScenes().LoadScene(game::FirstSceneName);
    const auto frame = [&] {
        bot.BeforeFrame();
        engine.Step(1.0f / 60.0f);
        summary.NoteFrame();
    };

    std::int32_t lastBest = 0;
    for (int game = 0; game < 3; ++game)
    {
        SCOPED_TRACE(game);
        // A new start: the layout drops in and the bot plays a while.
        for (int i = 0; i < 60 * 25; ++i)
        {
            frame();
        }
        ASSERT_TRUE(game::GameMode::Exist());
        game::GameMode& mode = *game::GameMode::I();
        EXPECT_GT(mode.Score(), 0) << "merges happen and score";
        EXPECT_GE(mode.BestScore(), lastBest);
        lastBest = mode.BestScore();
        ASSERT_FALSE(mode.bIsGameover);

        // The end of a game: a field cube pushed back over the near edge falls into the dead end.
        game::AllCubes& registry = *mode.AllCubes.Get();
        Transform* pushed = nullptr;
        for (const game::AllCubes::PowList& list : registry.Cubes)
        {
            for (const Handle<Transform>& entry : list.Transforms)
            {
                if (entry && entry->GetLocalPosition().z > 1.0f)
                {
                    pushed = entry.Get();
                }
            }
        }
        ASSERT_NE(pushed, nullptr);
        pushed->SetLocalPosition({0.0f, 0.0f, -2.5f});
        pushed->GetSceneObject().GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, -2.0f});
        for (int i = 0; i < 120 && !mode.bIsGameover; ++i)
        {
            frame();
        }
        ASSERT_TRUE(mode.bIsGameover);
        // The bot taps play again once the game-over panel takes input; a new layout drops.
        for (int i = 0; i < 60 * 4 && mode.bIsGameover; ++i)
        {
            frame();
        }
        ASSERT_FALSE(mode.bIsGameover) << "restarted through the panel";
        EXPECT_EQ(mode.Score(), 0);
        EXPECT_GE(registry.Count(), 4) << "the new start layout";
    }
    const PlayStats stats = summary.GetStats();
    EXPECT_EQ(stats.GameOvers, 3);
    EXPECT_EQ(stats.Games, 4);
    EXPECT_GT(stats.Merges, 10);
}

TEST(AutoPlay, TheCasualBotOpensTheSettingsNowAndThenAndClosesThemAgain)
{
    ScopedInMemoryPrefs prefs;
    sdk::ScopedRecordingGameServices services;
    Engine engine;
    PhysicsWorld world(engine);
    Input input(engine);
    PointerEventSystem pointers(input);
    Random::Global().Seed(9);
    AutoPlayer bot(input, 9, BotSkill::Casual);
    test::SeedReturningPlayer();
    game::RegisterGameScenes(engine.GetScenes());
    engine.GetScenes().LoadScene(game::FirstSceneName);
    int opened = 0;
    int longestOpenFrames = 0;
    int openFrames = 0;
    std::uint64_t lastShow = 0;
    for (int frame = 0; frame < 60 * 240; ++frame)
    {
        bot.BeforeFrame();
        engine.Step(1.0f / 60.0f);
        const game::GameUI* ui = engine.FindObjectOfType<game::GameUI>();
        const game::SettingsPanel* settings = ui ? ui->SettingsPanel.Get() : nullptr;
        if (!settings)
        {
            continue;
        }
        if (settings->IsPanelShown)
        {
            opened += settings->ShowOrder != lastShow ? 1 : 0;
            lastShow = settings->ShowOrder;
            longestOpenFrames = std::max(longestOpenFrames, ++openFrames);
        }
        else
        {
            openFrames = 0;
        }
    }
    EXPECT_GE(opened, 2);
    // Opened through the header and closed through its close button, about a second later.
    EXPECT_GE(longestOpenFrames, 60);
    EXPECT_LE(longestOpenFrames, 150);
    EXPECT_GT(game::GameMode::I()->GetPlayStats().Launches, 100);
}

TEST(AutoPlay, TheMonkeyRunsFromTheCommandLineAndCannotBeMixedWithTheBot)
{
    const std::string data = " --data-dir " + ::testing::TempDir() + "tessel-monkey-" + std::to_string(getpid());
    const RunResult run = RunTessel("--headless --monkey --seed 4 --seconds 10" + data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("tessel: monkey: "), std::string::npos) << run.Output;
    EXPECT_NE(SummaryLine(run.Output).find("\"seconds\":10."), std::string::npos) << run.Output;
    EXPECT_NE(RunTessel("--headless --monkey --autoplay --seconds 1" + data).ExitCode, 0);
}
