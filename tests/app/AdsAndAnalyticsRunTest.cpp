// The ads and the on-device analytics in whole runs: the bot's games leave their events in
// the data folder, a shown video never holds the bot up, `--ads` is checked and
// `--stats` reports the files.
#include "app/DeviceEventFiles.h"
#include "app/EventStats.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/Ads.h"
#include "game/core/AllCubes.h"
#include "game/core/GameMode.h"
#include "game/session/GameInst.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/ads/DesktopAdVideo.h"
#include "tests/app/RunTessel.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/game/ads/AdsTestScene.h"
#include "tests/sdk/analytics/EventFileLines.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace tessel;
using tessel::test::EventLines;
using tessel::test::RunResult;
using tessel::test::RunTessel;
using tessel::test::TempFolder;
using tessel::test::WriteFile;

namespace
{
// Each step is a sixtieth of a second of game time, so a bound such as 60 * 10 reads as ten
// seconds.
constexpr float Frame = 1.0f / 60.0f;

// The end of a game as the bot's own tests make it: a field cube pushed back over the
// near edge falls into the dead end.
bool PushACubeOverTheEdge(game::AllCubes& registry)
{
    for (const game::AllCubes::PowList& list : registry.Cubes)
    {
        for (const Handle<Transform>& entry : list.Transforms)
        {
            // An entry may be empty, hence the test before it is used. The bound on z leaves out
            // cubes already close to the near edge.
            if (entry && entry->GetLocalPosition().z > 1.0f)
            {
                // Position and velocity are set together: the first puts the cube past the edge,
                // the second replaces its old motion so that it keeps moving away from the field.
                entry->SetLocalPosition({0.0f, 0.0f, -2.5f});
                entry->GetSceneObject().GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, -2.0f});
                return true;
            }
        }
    }
    // No cube lay far enough out. The caller asserts on this, so it does not go on to wait for a
    // game over that nothing brings about.
    return false;
}
} // namespace

TEST(AdsRun, TheBotsGamesLeaveARestartRequestPerRestartAndAProgressEventPerGameOver)
{
    TempFolder folder;
    // No video to be had, so that each game over leads to the game-over panel; the bot's
    // presses of a reward panel's video button are reported as not available.
    sdk::DesktopAdSettings noFill;
    noFill.FillRate = 0.0f;
    sdk::DesktopAdNetwork network(noFill, 4);
    // Declared after the network and so destroyed before it: the network outlives its
    // installation.
    sdk::ScopedAdNetwork install(network);
    // Kept outside the block below because the list is compared with the event file after the game
    // has gone.
    std::vector<int> maxPows;
    {
        // The inner block destroys the game first and then the event files, both before the folder
        // is read back.
        const DeviceEventFiles files(folder.Path());
        test::HeadlessGame game(5, 6);
        game.Start(5);
        const auto frame = [&] {
            // The bot goes before the step, so that the step already sees what it did.
            game.Bot.BeforeFrame();
            game.TheEngine.Step(Frame);
        };
        for (int played = 0; played < 3; ++played)
        {
            SCOPED_TRACE(played);
            // Ten seconds of play bring cubes onto the field, one of which the push below needs.
            for (int i = 0; i < 60 * 10; ++i)
            {
                frame();
            }
            game::GameMode& mode = *game::GameMode::I();
            ASSERT_TRUE(PushACubeOverTheEdge(*mode.AllCubes.Get()));
            // At most two seconds for the fall to count. The loop stops on the very frame that
            // ends the game.
            for (int i = 0; i < 120 && !mode.bIsGameover; ++i)
            {
                frame();
            }
            ASSERT_TRUE(mode.bIsGameover);
            // Read before the bot restarts, since the power belongs to the game that has just
            // ended.
            maxPows.push_back(mode.MaxPow());
            for (int i = 0; i < 60 * 4 && mode.bIsGameover; ++i)
            {
                frame(); // the bot taps play again
            }
            // The next round needs a running game; three rounds thus make three game overs and
            // three restarts.
            ASSERT_FALSE(mode.bIsGameover);
        }
    }

    int restarts = 0;
    for (const nlohmann::json& line : EventLines(folder.Path() / "analytics.jsonl"))
    {
        EXPECT_EQ(line["event"], "video_ads_available") << "no video was shown";
        // How often the bot presses a reward button is left open, so these lines are checked for
        // content but not counted.
        if (line["params"]["placement"] != "Restart")
        {
            EXPECT_EQ(line["params"]["ad_type"], "rewarded") << line;
            EXPECT_EQ(line["params"]["result"], "not_available") << line;
            continue;
        }
        // The whole object is compared, so an additional or missing parameter fails as well; the
        // order of the keys does not matter.
        EXPECT_EQ(line["params"], nlohmann::json::parse(R"({"ad_type":"interstitial","placement":"Restart",)"
                                                        R"("result":"not_available","connection":1})"));
        ++restarts;
    }
    EXPECT_EQ(restarts, 3);
    std::vector<int> progress;
    for (const nlohmann::json& line : EventLines(folder.Path() / "attribution.jsonl"))
    {
        // The power is stored as text, hence the conversion before the comparison. Comparing whole
        // lists below demands one event per game over, in the order played.
        EXPECT_EQ(line["event"], "Progress");
        progress.push_back(std::stoi(line["params"]["MaxPower"].get<std::string>()));
    }
    EXPECT_EQ(progress, maxPows);

    const EventStats stats = EventStats::Read(folder.Path());
    EXPECT_EQ(stats.Sessions, 1);
    EXPECT_EQ(stats.Games, 3);
    // The statistics give the number, not the power: power 11 is 1 << 11 = 2048. The 64-bit one
    // keeps large powers from overflowing an int.
    EXPECT_EQ(stats.BestLargestNumber, std::int64_t{1} << *std::max_element(maxPows.begin(), maxPows.end()));
    // A request answered with not_available makes no row for its placement; a video has to start
    // for that.
    EXPECT_TRUE(stats.Placements.empty());
}

TEST(AdsRun, TheBotNeverStaysBehindAShownVideoAndMostlyWatchesToTheEnd)
{
    // The ping goes to a server inside the test, which is declared first so that it outlives the
    // URL pointing at it.
    test::LocalPingServer server;
    test::ScopedPingUrl pingUrl(server.Url());
    sdk::DesktopAdNetwork network(sdk::DesktopAdSettings{}, 9);
    sdk::ScopedAdNetwork install(network);
    test::HeadlessGame game(8, 22);
    game.Start(21);
    const auto frame = [&] {
        // Simulated frames do not wait for real time, but the ping reply takes some, so each frame
        // first gives the network a chance.
        game.TheEngine.GetHttp().WaitForNetwork(5);
        game.Bot.BeforeFrame();
        game.TheEngine.Step(Frame);
    };
    for (int i = 0; i < 60 * 3; ++i)
    {
        frame();
    }
    test::AdCaller* caller = game.TheEngine.CreateObject("Panel").AddComponent<test::AdCaller>();
    std::vector<std::string> trace;
    caller->Trace = &trace;
    const game::Ads& ads = *game::GameInst::I()->Ads.Get();
    // Looked up anew at each call, because the video object comes and goes between frames.
    const auto onScreen = [&] { return game.TheEngine.FindObjectOfType<sdk::DesktopAdVideo>() != nullptr; };
    int rewarded = 0;
    int closedEarly = 0;
    for (int video = 0; video < 10; ++video)
    {
        SCOPED_TRACE(video);
        for (int i = 0; i < 60 * 3 && !ads.HasLoadedAd(true); ++i)
        {
            frame();
        }
        // The check for two entries below counts this video alone, so what the last one left must
        // go.
        trace.clear();
        ASSERT_TRUE(caller->Ask(game::AdPlacement::Revive));
        for (int i = 0; i < 60 * 4 && !onScreen(); ++i)
        {
            frame();
        }
        ASSERT_TRUE(onScreen());
        // A person takes the video to its end (5 s) and a moment more, or closes it soon
        // after the close button shows (2 s).
        for (int i = 0; i < 60 * 8 && onScreen(); ++i)
        {
            frame();
        }
        // Eight seconds exceed the five of a full video, so one still showing here means that the
        // bot left it open.
        ASSERT_FALSE(onScreen()) << "the bot closed the video";
        for (int i = 0; i < 5 && trace.size() < 2; ++i)
        {
            frame(); // the network reports the close on the next frame
        }
        // Each video leaves two entries, and the first decides the count: a reward means watched
        // to the end, anything else closed early.
        ASSERT_EQ(trace.size(), 2u);
        (trace[0] == "caller:reward" ? rewarded : closedEarly)++;
    }
    // Bounds rather than exact counts, as the bot's choice varies. With ten videos in all, the two
    // lines together allow six to nine rewards.
    EXPECT_GE(rewarded, 6);
    EXPECT_GE(closedEarly, 1);
    // Play goes on afterwards: the bot keeps launching (the score may fall back to 0 if a
    // game ends meanwhile, and the network's timing decides when that is).
    const std::int64_t launches = game::GameMode::I()->GetPlayStats().Launches;
    for (int i = 0; i < 60 * 10; ++i)
    {
        frame();
    }
    EXPECT_GT(game::GameMode::I()->GetPlayStats().Launches, launches);
}

TEST(AdsCommandLine, AdOptionsAreCheckedAndListedInTheHelp)
{
    const RunResult help = RunTessel("--help");
    EXPECT_NE(help.Output.find("--ads"), std::string::npos);
    EXPECT_NE(help.Output.find("--stats"), std::string::npos);
    EXPECT_NE(help.Output.find("--request-video-at"), std::string::npos);
    // Should a bad value be accepted, the single headless frame ends the run at once and the exit
    // code gives it away.
    for (const char* bad : {"--ads fill=2", "--ads code=0", "--ads speed=3"})
    {
        SCOPED_TRACE(bad);
        const RunResult r = RunTessel(std::string(bad) + " --headless --frames 1");
        EXPECT_NE(r.ExitCode, 0);
        // The colon belongs to the search: a mere mention of the option, as in the help, is not
        // enough.
        EXPECT_NE(r.Output.find("--ads: "), std::string::npos) << r.Output;
    }
    for (const char* bad : {"--request-video-at 0", "--request-video-at -2"})
    {
        SCOPED_TRACE(bad);
        EXPECT_NE(RunTessel(std::string(bad) + " --headless --frames 1").ExitCode, 0);
    }
}

TEST(AdsCommandLine, StatsReportsTheEventFilesOfTheDataFolder)
{
    TempFolder folder;
    // Breaks off inside the session's quotes on purpose; each use appends the session name and
    // closes them.
    const std::string line = R"({"time":"2025-03-01T10:00:00","session":")";
    const auto event = [&](const char* session, const char* name, const char* params) {
        return line + session + R"(","event":")" + name + R"(","params":)" + params + "}\n";
    };
    // Session a occurs only in this numbered file and session b only in the current one, so a
    // count of two shows that both were read.
    WriteFile(folder.Path() / "analytics.1.jsonl",
              line + R"(a","sdk_event":"session_start"})" + "\n" +
                  event("a", "video_ads_started", R"({"ad_type":"rewarded","placement":"Revive","connection":1})") +
                  event("a", "video_ads_watch",
                        R"({"ad_type":"rewarded","placement":"Revive","result":"watched","connection":1})"));
    // Covers a failed and a canceled video, and an interstitial that must not show up in the
    // table. The last line is cut off in the middle and becomes the one reported as skipped.
    WriteFile(folder.Path() / "analytics.jsonl",
              event("b", "video_ads_available",
                    R"({"ad_type":"interstitial","placement":"Restart","result":"not_available","connection":1})") +
                  event("b", "video_ads_started", R"({"ad_type":"rewarded","placement":"Revive","connection":0})") +
                  event("b", "video_ads_watch",
                        R"({"ad_type":"rewarded","placement":"Revive","result":"error-23","connection":0})") +
                  event("b", "video_ads_started", R"({"ad_type":"rewarded","placement":"WowPanel","connection":1})") +
                  event("b", "video_ads_watch",
                        R"({"ad_type":"rewarded","placement":"WowPanel","result":"canceled","connection":1})") +
                  "{\"time\":\"2025-03-01T10:0");
    // Powers 8 and 11 are the numbers 256 and 2048, on average (256 + 2048) / 2 = 1152. RV_finish
    // is no game, and sessions x and y do not add to the session count.
    WriteFile(folder.Path() / "attribution.jsonl", event("x", "Progress", R"({"MaxPower":"8"})") +
                                                       event("x", "RV_finish", R"({"Placement":"Revive"})") +
                                                       event("y", "Progress", R"({"MaxPower":"11"})"));
    const RunResult r = RunTessel("--stats --data-dir " + folder.Path().string());
    EXPECT_EQ(r.ExitCode, 0);
    // The text is compared whole, so column widths count too. Revive is offered twice, once in
    // each analytics file: one video was watched and one ended in an error.
    EXPECT_EQ(r.Output, "Tessel statistics (" + folder.Path().string() +
                            ")\n"
                            "Sessions: 2\n"
                            "Games: 2, largest number: 1152 on average, best 2048\n"
                            "Rewarded videos:\n"
                            "  placement         offered  watched  canceled  failed\n"
                            "  Revive                  2        1         0       1\n"
                            "  WowPanel                1        0         1       0\n"
                            "(1 lines could not be read and were skipped)\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "prefs.db")) << "a report runs no game";
}

TEST(AdsCommandLine, AHeadlessRunKeepsItsSessionInTheDataFolder)
{
    TempFolder folder;
    const std::string dataDir = " --data-dir " + folder.Path().string();
    // Both runs write to the same folder, so the second must keep what the first one left there.
    ASSERT_EQ(RunTessel("--headless --autoplay --seed 3 --frames 60 --ads latency=0.2" + dataDir).ExitCode, 0);
    ASSERT_EQ(RunTessel("--headless --autoplay --seed 4 --frames 60" + dataDir).ExitCode, 0);
    const RunResult r = RunTessel("--stats" + dataDir);
    EXPECT_EQ(r.ExitCode, 0);
    // The newline in the search keeps a count such as 20 from passing as 2.
    EXPECT_NE(r.Output.find("Sessions: 2\n"), std::string::npos) << r.Output;
}
