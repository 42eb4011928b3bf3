// How each level of the bot fares on the lane, played by the program itself: a bot
// throwing anywhere loses after a few dozen launches, and each level above it leaves far
// fewer launches unmerged (every launch that merges nothing crowds the lane by a cube, so
// that a game lasts about as long as the lane's room divided by that share). The README
// gives the full figures of game lengths (twelve seeds of ten minutes, scripts/bot-figures);
// these runs are too short for the better levels to lose often, so they compare the share
// of unmerged launches, which settles within a few hundred launches. Rewarded videos are
// off (--ads fill=0): no revive, no perks won.
#include "tests/app/RunTessel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

using tessel::test::RunResult;
using tessel::test::RunTessel;
using tessel::test::SummaryLine;
using tessel::test::SummaryValue;

namespace
{
struct SkillPlay
{
    std::vector<std::int64_t> Games; // launches of every game that ended
    std::int64_t Launches = 0;       // all launches, the unfinished games' too
    std::int64_t Merges = 0;

    // The share of launches that merged nothing (a merge of a launched cube's chain counts
    // for the launch).
    double Unmerged() const
    {
        return Launches > 0 ? 1.0 - static_cast<double>(Merges) / static_cast<double>(Launches) : 1.0;
    }
    double Median() const
    {
        std::vector<std::int64_t> sorted = Games;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n == 0 ? 0.0 : n % 2 == 1 ? static_cast<double>(sorted[n / 2])
                                          : 0.5 * static_cast<double>(sorted[n / 2 - 1] + sorted[n / 2]);
    }
};

std::vector<std::int64_t> LaunchesPerGame(const std::string& summary)
{
    std::vector<std::int64_t> games;
    const std::string key = "\"launchesPerGame\":[";
    const std::size_t start = summary.find(key);
    if (start == std::string::npos)
    {
        ADD_FAILURE() << "no launchesPerGame in " << summary;
        return games;
    }
    std::size_t at = start + key.size();
    while (at < summary.size() && summary[at] != ']')
    {
        std::size_t used = 0;
        games.push_back(std::stoll(summary.substr(at), &used));
        at += used;
        if (at < summary.size() && summary[at] == ',')
        {
            ++at;
        }
    }
    return games;
}

// Runs of the seeds 1..seeds side by side, each in a data folder of its own.
SkillPlay Play(const char* skill, int seeds, int seconds)
{
    std::vector<std::future<RunResult>> runs;
    for (int seed = 1; seed <= seeds; ++seed)
    {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                             ("tessel-skills-" + std::to_string(getpid()) + "-" + skill + "-" +
                                              std::to_string(seed));
        std::filesystem::remove_all(folder);
        const std::string arguments = "--headless --autoplay --ads fill=0 --bot-skill " + std::string(skill) +
                                      " --seed " + std::to_string(seed) + " --seconds " + std::to_string(seconds) +
                                      " --data-dir " + folder.string();
        runs.push_back(std::async(std::launch::async, [arguments, folder] {
            RunResult result = RunTessel(arguments);
            std::filesystem::remove_all(folder);
            return result;
        }));
    }
    SkillPlay play;
    for (std::future<RunResult>& run : runs)
    {
        const RunResult result = run.get();
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        const std::string summary = SummaryLine(result.Output);
        for (std::int64_t launches : LaunchesPerGame(summary))
        {
            play.Games.push_back(launches);
        }
        play.Launches += SummaryValue(result.Output, "launches").value_or(0);
        play.Merges += SummaryValue(result.Output, "merges").value_or(0);
    }
    return play;
}
} // namespace

TEST(BotSkills, ThrowingAnywhereLosesQuicklyAndEachLevelAboveLeavesFarFewerLaunchesUnmerged)
{
    auto randomRuns = std::async(std::launch::async, [] { return Play("random", 3, 150); });
    auto casualRuns = std::async(std::launch::async, [] { return Play("casual", 3, 300); });
    // Three runs of each aiming bot: two are too few for a steady share with the reward panel in play.
    auto expertRuns = std::async(std::launch::async, [] { return Play("expert", 3, 300); });
    const SkillPlay random = randomRuns.get();
    const SkillPlay casual = casualRuns.get();
    const SkillPlay expert = expertRuns.get();

    ASSERT_GE(random.Games.size(), 4u) << "the random bot kept on playing";
    EXPECT_GE(random.Median(), 15.0);
    EXPECT_LE(random.Median(), 90.0);
    EXPECT_LE(casual.Unmerged(), 0.6 * random.Unmerged())
        << "casual " << casual.Unmerged() << ", random " << random.Unmerged();
    EXPECT_LE(expert.Unmerged(), 0.75 * casual.Unmerged())
        << "expert " << expert.Unmerged() << ", casual " << casual.Unmerged();
}
