// How long each level of the bot lasts on the lane, played by the program itself: a bot
// throwing anywhere loses after a few dozen launches, one playing like a person lasts
// several times longer, and the expert several times longer again (or never loses). The
// README gives the full figures (twelve seeds of ten minutes); these runs are shorter, so
// the bounds keep a margin. Rewarded videos are off (--ads fill=0): no revive, no perks won.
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

    // Launches per lost game: what a player gets out of a game, counting the games still
    // going at the end as if they were lost then.
    double LaunchesPerGameOver() const
    {
        return static_cast<double>(Launches) / static_cast<double>(std::max<std::size_t>(Games.size(), 1));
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
    }
    return play;
}
} // namespace

TEST(BotSkills, ThrowingAnywhereLosesQuicklyAPersonLastsLongerAndTheExpertLongerStill)
{
    auto randomRuns = std::async(std::launch::async, [] { return Play("random", 3, 150); });
    auto casualRuns = std::async(std::launch::async, [] { return Play("casual", 3, 300); });
    auto expertRuns = std::async(std::launch::async, [] { return Play("expert", 2, 300); });
    const SkillPlay random = randomRuns.get();
    const SkillPlay casual = casualRuns.get();
    const SkillPlay expert = expertRuns.get();

    ASSERT_GE(random.Games.size(), 4u) << "the random bot kept on playing";
    EXPECT_GE(random.Median(), 15.0);
    EXPECT_LE(random.Median(), 90.0);
    EXPECT_GE(casual.LaunchesPerGameOver(), 1.5 * random.LaunchesPerGameOver());
    EXPECT_TRUE(expert.Games.empty() || expert.LaunchesPerGameOver() >= 3.0 * casual.LaunchesPerGameOver())
        << "expert " << expert.LaunchesPerGameOver() << " launches a game over, casual "
        << casual.LaunchesPerGameOver();
}
