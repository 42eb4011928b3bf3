// Real input in a real window, under Xvfb with xdotool: a press in the lower half of the
// window, dragged and released (tests/app/real-input.sh), launches the cube; hiding the
// window as a minimise does (tests/app/hide-window.sh) pauses the game and saves it; F11
// twice with no window manager (tests/app/fullscreen-twice.sh) leaves the picture as it was.
#include "engine/prefs/Prefs.h"
#include "engine/render/PngFile.h"
#include "game/core/AllSaveInfo.h"
#include "game/session/GameInst.h"

#include "ReturningPlayer.h"
#include "tests/app/RunTessel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
bool HasXTools() { return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0; }

// Runs `script` with the tessel executable and `dataDir` (and any more arguments) under a
// fresh X server; the script's output, and whether it exited 0.
bool RunUnderXvfb(const char* script, const std::string& dataDir, std::string& output, const std::string& more = "")
{
    // A sanitiser build preloads its runtime for this test; only tessel gets it, not the X
    // server and tools around it.
    const char* preload = std::getenv("LD_PRELOAD");
    const std::string command = "env -u LD_PRELOAD TESSEL_PRELOAD='" + std::string(preload ? preload : "") +
                                "' xvfb-run -a -s '-screen 0 1080x1920x24' " + std::string(script) + " " +
                                TESSEL_EXECUTABLE + " " + dataDir + (more.empty() ? "" : " " + more) + " 2>&1";
    const tessel::test::RunResult run = tessel::test::RunCommand(command);
    output = run.Output;
    return run.ExitCode == 0;
}
} // namespace

TEST(RealInput, DragAndReleaseInTheWindowLaunchesTheCube)
{
    if (!HasXTools())
    {
        GTEST_SKIP() << "xvfb-run and xdotool are needed";
    }
    const std::string dataDir = ::testing::TempDir() + "tessel-real-input-" + std::to_string(getpid());
    std::string output;
    ASSERT_TRUE(RunUnderXvfb(TESSEL_REAL_INPUT_SCRIPT, dataDir, output)) << output;
    const std::optional<long long> launches = tessel::test::SummaryValue(output, "launches");
    ASSERT_TRUE(launches) << output;
    EXPECT_NE(*launches, 0) << tessel::test::SummaryLine(output);
}

TEST(RealInput, HidingTheWindowSavesTheFieldBeforeTheProgramIsKilled)
{
    if (!HasXTools())
    {
        GTEST_SKIP() << "xvfb-run and xdotool are needed";
    }
    const std::filesystem::path dataDir =
        std::filesystem::path(::testing::TempDir()) / ("tessel-hide-window-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    // A returning player with no game in progress: the run lays out a new start, and only
    // the pause can store it.
    tessel::Prefs::Open(dataDir);
    tessel::test::SeedReturningPlayer();
    tessel::Prefs::Close();

    std::string output;
    ASSERT_TRUE(RunUnderXvfb(TESSEL_HIDE_WINDOW_SCRIPT, dataDir.string(), output)) << output;
    EXPECT_NE(output.find("A new game starts"), std::string::npos) << output;

    tessel::Prefs::Open(dataDir);
    const tessel::game::SaveInfoRead read = tessel::game::AllSaveInfo::FromStoredText(
        tessel::Prefs::GetString(tessel::game::GameInst::SaveKey), tessel::game::GameInst::CryptoKey());
    tessel::Prefs::Close();
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(read.Status, tessel::game::SaveInfoReadStatus::Record) << output;
    ASSERT_TRUE(read.Info->CubeSaveInfos) << "the pause stored the field";
    EXPECT_FALSE(read.Info->CubeSaveInfos->empty()) << output;
}

TEST(RealInput, FullscreenTwiceWithoutAWindowManagerGivesBackTheUnscaledPicture)
{
    if (!HasXTools())
    {
        GTEST_SKIP() << "xvfb-run and xdotool are needed";
    }
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("tessel-fullscreen-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    const std::filesystem::path toggled = root / "toggled";
    const std::filesystem::path plain = root / "plain";
    std::string output;
    ASSERT_TRUE(RunUnderXvfb(TESSEL_FULLSCREEN_SCRIPT, toggled.string(), output, plain.string())) << output;

    std::vector<std::uint8_t> after;
    std::vector<std::uint8_t> unscaled;
    int width = 0;
    int height = 0;
    int plainWidth = 0;
    int plainHeight = 0;
    ASSERT_TRUE(tessel::PngFile::Read((toggled / "shot.png").string(), after, width, height)) << output;
    ASSERT_TRUE(tessel::PngFile::Read((plain / "shot.png").string(), unscaled, plainWidth, plainHeight)) << output;
    std::filesystem::remove_all(root);
    EXPECT_EQ(plainWidth, 540);
    EXPECT_EQ(plainHeight, 960);
    ASSERT_EQ(width, plainWidth);
    ASSERT_EQ(height, plainHeight);
    // The same game at the same moment: the same picture, not a corner of a larger one.
    long long difference = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        difference += std::abs(static_cast<int>(after[i]) - static_cast<int>(unscaled[i]));
    }
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(after.size()), 1.0) << output;
}
