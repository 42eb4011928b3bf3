// The saved game across runs of the program: a run continues the field the last one left,
// a run killed at any moment leaves a store that opens and a record that reads whole, and
// a damaged store or a folder that cannot be written still gives a game to play.
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "game/core/AllSaveInfo.h"
#include "game/session/GameInst.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "sdk/notifications/NotificationSchedule.h"
#include "tests/app/RunTessel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessel;
namespace sdk = tessel::sdk;
using game::AllSaveInfo;
using game::CubeSaveInfo;
using game::GameInst;
using game::SaveInfoReadStatus;
using tessel::test::ChildRun;
using tessel::test::RunResult;
using tessel::test::RunTessel;
using tessel::test::SummaryValue;

namespace
{
constexpr float FrameSeconds = 1.0f / 60.0f;

std::filesystem::path FreshFolder(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("tessel-saved-" + std::to_string(getpid()) + "-" + name);
    std::error_code ignored; // a left-over folder of an earlier run may be read-only
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

// Every file of the folder whose name starts with `prefix`.
std::vector<std::string> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
        {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct StoredGame
{
    bool bPersistent = false; // the store opened on its file
    int StoreErrors = 0;      // error lines while opening and reading it
    std::string Text;         // "SI" as stored; empty when there is none
    game::SaveInfoRead Read;  // Text decoded with the installation's key
};

// Opens the folder's store the way the game does and reads the saved game from it.
StoredGame ReadStoredGame(const std::filesystem::path& folder)
{
    StoredGame stored;
    LogCapture log;
    Prefs::Open(folder);
    stored.bPersistent = Prefs::IsPersistent();
    stored.Text = Prefs::GetString(GameInst::SaveKey);
    // The key only exists once the game has saved; asking for it earlier would make one.
    if (!stored.Text.empty())
    {
        stored.Read = AllSaveInfo::FromStoredText(stored.Text, GameInst::CryptoKey());
    }
    Prefs::Close();
    stored.StoreErrors = log.CountLevel(LogLevel::Error);
    return stored;
}

// The first run's record was saved at its exit; the next run restored it, stepped a
// frame and saved again at its own exit, so each cube is where it was or has moved by
// about one frame of its saved velocity.
void ExpectSameField(const std::vector<CubeSaveInfo>& before, const std::vector<CubeSaveInfo>& after)
{
    ASSERT_EQ(after.size(), before.size());
    std::vector<bool> bTaken(after.size(), false);
    for (const CubeSaveInfo& cube : before)
    {
        const float tolerance = 0.05f + 2.0f * FrameSeconds * glm::length(cube.Velocity);
        std::optional<std::size_t> match;
        for (std::size_t i = 0; i < after.size(); ++i)
        {
            if (!bTaken[i] && after[i].Pow == cube.Pow && glm::distance(after[i].Pos, cube.Pos) <= tolerance &&
                (!match || glm::distance(after[i].Pos, cube.Pos) < glm::distance(after[*match].Pos, cube.Pos)))
            {
                match = i;
            }
        }
        ASSERT_TRUE(match.has_value()) << "no cube of power " << cube.Pow << " near (" << cube.Pos.x << ", "
                                       << cube.Pos.y << ", " << cube.Pos.z << ")";
        bTaken[*match] = true;
    }
}

} // namespace

TEST(SavedGameRun, TheNextRunContinuesTheStoredField)
{
    const std::filesystem::path folder = FreshFolder("continue");
    const std::string dataDir = " --data-dir " + folder.string();

    const RunResult first = RunTessel("--headless --autoplay --seed 21 --seconds 20" + dataDir);
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    const StoredGame saved = ReadStoredGame(folder);
    ASSERT_TRUE(saved.bPersistent);
    ASSERT_EQ(saved.Read.Status, SaveInfoReadStatus::Record) << saved.Text;
    const AllSaveInfo& record = *saved.Read.Info;
    ASSERT_TRUE(record.CubeSaveInfos.has_value());
    ASSERT_FALSE(record.CubeSaveInfos->empty()) << "the exit saved the field";
    ASSERT_GT(record.Score, 0);
    EXPECT_EQ(SummaryValue(first.Output, "score"), record.Score);
    EXPECT_EQ(SummaryValue(first.Output, "bestScore"), record.BestScore);

    // A run that ends within its first frame quits before the game scene has read the
    // stored game: what it leaves is exactly what it found.
    const RunResult oneFrame = RunTessel("--headless --frames 1" + dataDir);
    ASSERT_EQ(oneFrame.ExitCode, 0) << oneFrame.Output;
    EXPECT_EQ(ReadStoredGame(folder).Text, saved.Text) << oneFrame.Output;

    // Two frames without the bot: the first loads the game scene, the second starts it
    // with the stored field; saved again at the exit, that comes back as it was.
    const RunResult second = RunTessel("--headless --frames 2" + dataDir);
    ASSERT_EQ(second.ExitCode, 0) << second.Output;
    EXPECT_EQ(SummaryValue(second.Output, "launches"), 0);
    const StoredGame again = ReadStoredGame(folder);
    ASSERT_EQ(again.Read.Status, SaveInfoReadStatus::Record) << again.Text;
    const AllSaveInfo& restored = *again.Read.Info;
    EXPECT_EQ(restored.UserBombs, record.UserBombs);
    EXPECT_EQ(restored.UserDoublers, record.UserDoublers);
    ASSERT_TRUE(restored.CubeSaveInfos.has_value());
    if (restored.CubeSaveInfos->size() == record.CubeSaveInfos->size())
    {
        EXPECT_EQ(SummaryValue(second.Output, "score"), record.Score) << second.Output;
        EXPECT_EQ(SummaryValue(second.Output, "bestScore"), record.BestScore) << second.Output;
        EXPECT_EQ(restored.Score, record.Score);
        EXPECT_EQ(restored.BestScore, record.BestScore);
        EXPECT_EQ(restored.MaxPow, record.MaxPow);
        ExpectSameField(*record.CubeSaveInfos, *restored.CubeSaveInfos);
    }
    else
    {
        // Two equal cubes saved at rest side by side (at rest, neither was the faster) meet
        // again as the field comes back and merge: fewer cubes, more points, nothing lost.
        EXPECT_LT(restored.CubeSaveInfos->size(), record.CubeSaveInfos->size());
        EXPECT_GT(restored.Score, record.Score);
        EXPECT_GE(restored.BestScore, record.BestScore);
        EXPECT_GE(restored.MaxPow, record.MaxPow);
    }

    // The bot plays on from there: no terms panel, the score only grows.
    const RunResult third = RunTessel("--headless --autoplay --seed 22 --seconds 10" + dataDir);
    ASSERT_EQ(third.ExitCode, 0) << third.Output;
    EXPECT_GT(SummaryValue(third.Output, "launches").value_or(0), 0) << third.Output;
    EXPECT_GE(SummaryValue(third.Output, "score").value_or(0), record.Score) << third.Output;
    EXPECT_GE(SummaryValue(third.Output, "bestScore").value_or(0), record.BestScore) << third.Output;
}

TEST(SavedGameRun, LeavingAndComingBackChangesNothingInThePlay)
{
    // The same seed in fresh folders, once played straight through and once with the
    // player away for a moment every quarter second: the same play, the same stored game.
    const std::string arguments = "--headless --autoplay --seed 11 --seconds 12";
    const std::filesystem::path straightFolder = FreshFolder("straight");
    const std::filesystem::path pausingFolder = FreshFolder("pausing");
    const RunResult straight = RunTessel(arguments + " --data-dir " + straightFolder.string());
    const RunResult pausing = RunTessel(arguments + " --pause-every 0.25 --data-dir " + pausingFolder.string());
    ASSERT_EQ(straight.ExitCode, 0) << straight.Output;
    ASSERT_EQ(pausing.ExitCode, 0) << pausing.Output;
    const std::size_t summary = straight.Output.rfind("{\"launches\":");
    ASSERT_NE(summary, std::string::npos) << straight.Output;
    EXPECT_NE(pausing.Output.find(straight.Output.substr(summary)), std::string::npos) << pausing.Output;
    EXPECT_GT(SummaryValue(straight.Output, "launches").value_or(0), 0);

    const StoredGame straightGame = ReadStoredGame(straightFolder);
    const StoredGame pausingGame = ReadStoredGame(pausingFolder);
    ASSERT_EQ(straightGame.Read.Status, SaveInfoReadStatus::Record);
    ASSERT_EQ(pausingGame.Read.Status, SaveInfoReadStatus::Record);
    EXPECT_EQ(*pausingGame.Read.Info, *straightGame.Read.Info);
}

TEST(SavedGameRun, KilledAtAnyMomentTheStoreOpensAndTheRecordIsWhole)
{
    const std::filesystem::path folder = FreshFolder("killed");
    const std::vector<std::string> arguments = {"--headless",    "--autoplay", "--pause-every", "0.05",
                                                "--seconds",     "600",        "--data-dir",    folder.string()};
    constexpr int Iterations = 15;
    std::int32_t lastBest = 0;
    std::optional<AllSaveInfo> last;
    for (int i = 0; i < Iterations; ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i));
        std::vector<std::string> seeded = arguments;
        seeded.insert(seeded.end(), {"--seed", std::to_string(100 + i)});
        ChildRun child(seeded);
        ASSERT_TRUE(child.IsStarted());
        // Its first line comes once the store is open and the first scene loaded; every
        // other run waits for the game to begin as well, so that however slow the start,
        // kills land at different points of the start, the play and the frequent saves.
        ASSERT_TRUE(child.WaitForFirstLine()) << child.Errors;
        if (i % 2 == 1)
        {
            ASSERT_TRUE(child.WaitForLineWith(" game ")) << child.Errors;
        }
        child.LetRun(40 + (i * 97) % 500);
        ASSERT_TRUE(child.Kill()) << "the run ended by itself: " << child.Errors;

        // The return invitations of the last leave are whole too: none, or the ones scheduled.
        std::string scheduleError;
        const auto invitations = sdk::NotificationSchedule::Read(
            sdk::DesktopNotificationService::ScheduleFile(folder), scheduleError);
        ASSERT_TRUE(invitations.has_value()) << scheduleError;
        EXPECT_LE(invitations->size(), 5u);

        const StoredGame stored = ReadStoredGame(folder);
        EXPECT_TRUE(stored.bPersistent);
        EXPECT_EQ(stored.StoreErrors, 0);
        EXPECT_EQ(FilesStartingWith(folder, std::string(PrefStore::FileName) + ".corrupt"),
                  std::vector<std::string>{})
            << "the store was moved aside";
        if (stored.Text.empty())
        {
            continue; // killed before the first save
        }
        ASSERT_EQ(stored.Read.Status, SaveInfoReadStatus::Record) << stored.Text;
        EXPECT_GE(stored.Read.Info->BestScore, lastBest) << "a killed run never loses the best score";
        lastBest = stored.Read.Info->BestScore;
        last = stored.Read.Info;
    }
    ASSERT_TRUE(last.has_value()) << "no run lived long enough to save";

    // What the last killed run left is the game the next one plays on from.
    const RunResult next = RunTessel("--headless --frames 2 --data-dir " + folder.string());
    ASSERT_EQ(next.ExitCode, 0) << next.Output;
    EXPECT_EQ(next.Output.find("[error]"), std::string::npos) << next.Output;
    EXPECT_EQ(SummaryValue(next.Output, "bestScore"), last->BestScore) << next.Output;
    if (last->CubeSaveInfos && !last->CubeSaveInfos->empty())
    {
        // Two equal cubes saved touching may merge in those two frames: never less.
        EXPECT_GE(SummaryValue(next.Output, "score"), last->Score) << next.Output;
    }
}

TEST(SavedGameRun, ACorruptStoreIsMovedAsideAndTheGamePlays)
{
    const std::filesystem::path folder = FreshFolder("corrupt");
    const std::filesystem::path file = folder / PrefStore::FileName;
    const std::string garbage = "these bytes were never a preference store \x01\x02\x03\xff";
    std::ofstream(file, std::ios::binary) << garbage;

    const RunResult run = RunTessel("--headless --autoplay --seed 31 --seconds 5 --data-dir " + folder.string());
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("The preference store " + file.string() + " is not readable ("), std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("a new store was started."), std::string::npos) << run.Output;
    EXPECT_GT(SummaryValue(run.Output, "launches").value_or(0), 0) << "the bot got past the terms: " << run.Output;

    const std::vector<std::string> aside = FilesStartingWith(folder, std::string(PrefStore::FileName) + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(folder / aside.front(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage) << "the damaged file is kept as it was";
    // The new store holds the game the exit saved.
    const StoredGame stored = ReadStoredGame(folder);
    EXPECT_TRUE(stored.bPersistent);
    EXPECT_EQ(stored.Read.Status, SaveInfoReadStatus::Record) << stored.Text;
}

TEST(SavedGameRun, AnUnwritableFolderKeepsPreferencesInMemoryAndTheGamePlays)
{
    // A folder without write permission; root writes into any folder, so as root the data
    // folder is asked for under a plain file, where nobody can create it.
    const bool bRoot = geteuid() == 0;
    const std::filesystem::path base = FreshFolder("unwritable");
    std::filesystem::path folder = base;
    if (bRoot)
    {
        std::ofstream(base / "file") << "not a folder";
        folder = base / "file" / "data";
    }
    else
    {
        ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    }
    const RunResult run = RunTessel("--headless --autoplay --seed 41 --seconds 5 --data-dir " + folder.string());
    if (!bRoot)
    {
        chmod(folder.c_str(), 0700);
    }
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const std::string said = bRoot ? "The data folder " + folder.string() + " cannot be created ("
                                   : "The preference store " + (folder / PrefStore::FileName).string() +
                                         " cannot be used (";
    EXPECT_NE(run.Output.find(said), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("preferences are kept in memory and nothing will be kept after the game closes."),
              std::string::npos)
        << run.Output;
    EXPECT_GT(SummaryValue(run.Output, "launches").value_or(0), 0) << "the bot got past the terms: " << run.Output;
    if (bRoot)
    {
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
    else
    {
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
}
