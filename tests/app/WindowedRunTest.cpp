/*
 * Runs the program with a real window on SDL's offscreen driver and judges it by its exit code,
 * its printed output and the PNG it writes. The fixture gives each test its own data folder, skips
 * the test when a one-frame probe exits with 2, and accepts the terms in that folder before the
 * body runs, so later runs must pass the same folder through Args. Screenshots are checked by
 * their header bytes or by decoding them and counting shades. The last test stands outside the
 * fixture, because it expects the very exit code that makes the fixture skip.
 */
#include "engine/render/PngFile.h"
#include "tests/app/RunTessel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using tessel::test::RunResult;
using tessel::test::RunTessel;

namespace
{
// SDL's offscreen driver: a real GL context without any display.
const std::string Offscreen = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen";

struct PngHeader
{
    // True only when the eight signature bytes match and the first chunk is named IHDR; without
    // that the two sizes mean nothing.
    bool bSignature = false;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

// The signature and the IHDR chunk's size fields, read as bytes.
PngHeader ReadPngHeader(const std::filesystem::path& path)
{
    PngHeader header;
    std::ifstream file(path, std::ios::binary);
    // Eight signature bytes, four of chunk length, four of chunk name, then width at 16 and height
    // at 20, four bytes each. A missing or shorter file returns the default header, which fails
    // the signature check.
    std::vector<unsigned char> bytes(24);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        return header;
    }
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    header.bSignature = std::equal(std::begin(signature), std::end(signature), bytes.begin()) &&
                        std::string(bytes.begin() + 12, bytes.begin() + 16) == "IHDR";
    // PNG stores numbers with the high byte first: 00 00 02 1C gives 2 * 256 + 28 = 540. Each byte
    // is widened to unsigned before the shift, so a high byte of 0x80 or more never lands in the
    // sign bit of an int.
    const auto big = [&](int at)
    {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    header.Width = big(16);
    header.Height = big(20);
    return header;
}

class WindowedRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Test name and process id together keep tests that run at the same time in separate
        // processes out of each other's folders.
        Folder = std::filesystem::path(::testing::TempDir()) /
                 ("tessel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(getpid()));
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        // A machine without the offscreen driver cannot run these.
        const RunResult probe = RunTessel("--frames 1 --data-dir " + Folder.string(), Offscreen);
        // Any other failing exit code falls through to the assertion below. A skip or a fatal
        // failure here keeps the test body from running, but TearDown still removes the folder.
        if (probe.ExitCode == 2)
        {
            GTEST_SKIP() << "no offscreen GL window here: " << probe.Output;
        }
        ASSERT_EQ(tessel::test::AcceptTermsIn(Folder.string()).ExitCode, 0);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string Args(const std::string& arguments) const { return arguments + " --data-dir " + Folder.string(); }

    std::filesystem::path Folder;
};
} // namespace

TEST_F(WindowedRun, ScreenshotIsAPngOfTheWindowSize)
{
    struct Case
    {
        const char* Name;
        const char* When;
    };
    const Case cases[] = {
        {"default frame", ""},
        {"third frame", " --screenshot-frame 3"},
        {"after half a second", " --screenshot-seconds 0.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const std::filesystem::path png = Folder / "shot.png";
        // All cases write to the same path, so a picture left by the case before would hide a run
        // that wrote none.
        std::filesystem::remove(png);
        const RunResult r = RunTessel(Args("--screenshot " + png.string() + c.When), Offscreen);
        ASSERT_EQ(r.ExitCode, 0) << r.Output;
        const PngHeader header = ReadPngHeader(png);
        EXPECT_TRUE(header.bSignature);
        EXPECT_EQ(header.Width, 540u);
        EXPECT_EQ(header.Height, 960u);
    }
}

TEST_F(WindowedRun, ScreenshotShowsTheLitPlaceholderScene)
{
    const std::filesystem::path png = Folder / "scene.png";
    const RunResult r = RunTessel(Args("--screenshot " + png.string()), Offscreen);
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(tessel::PngFile::Read(png.string(), rgba, width, height));
    ASSERT_EQ(rgba.size(), std::size_t(540 * 960 * 4));
    // The sky at the top, opaque; a red cube and a blue cube in it, each with a lit and a
    // shaded side.
    EXPECT_EQ(rgba[3], 255);
    // Counts distinct values of the main channel, not pixels: (200, 60, 60) and (120, 30, 30) are
    // two red shades, and a second pixel with red 200 adds nothing. A flat, unlit cube would tend
    // to give one.
    int redShades = 0;
    int blueShades = 0;
    std::vector<bool> seenRed(256);
    std::vector<bool> seenBlue(256);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
    {
        const int red = rgba[i];
        const int green = rgba[i + 1];
        const int blue = rgba[i + 2];
        if (red > 80 && red > 2 * green + 20 && red > 2 * blue + 20 && !seenRed[red])
        {
            seenRed[red] = true;
            ++redShades;
        }
        // Blue has to stand well clear of red, which keeps pale blues out: (40, 100, 200) counts,
        // while (120, 170, 230) fails because 230 is not above 2 * 120 + 20.
        if (blue > 80 && blue > 2 * red + 20 && blue > green + 40 && !seenBlue[blue])
        {
            seenBlue[blue] = true;
            ++blueShades;
        }
    }
    EXPECT_GE(redShades, 2);
    EXPECT_GE(blueShades, 2);
}

TEST_F(WindowedRun, WindowedRunStopsAfterItsFrames)
{
    const RunResult r = RunTessel(Args("--frames 3"), Offscreen);
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
}

TEST_F(WindowedRun, PauseEveryLeavesAndComesBackWithoutTheWindowsPause)
{
    const RunResult r = RunTessel(Args("--autoplay --seed 3 --seconds 2 --pause-every 0.25"), Offscreen);
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    EXPECT_NE(r.Output.find("The player leaves and comes back every 0.25 s of game time"), std::string::npos)
        << r.Output;
    // The window stays in front: each simulated absence ends on the next frame by itself,
    // not through the window's own pause and resume.
    EXPECT_EQ(r.Output.find("Resumed"), std::string::npos) << r.Output;
    EXPECT_EQ(r.Output.find("Paused in the background"), std::string::npos) << r.Output;
    // The comma closes the number, so only a count of exactly zero matches, not one that merely
    // begins with 0 or ends in it.
    EXPECT_EQ(r.Output.find("\"launches\":0,"), std::string::npos) << "play went on: " << r.Output;
}

TEST_F(WindowedRun, ASanitizerBuildOfTheRealWindowExitsCleanAsAPlayerWouldRunIt)
{
    // Without the tests' help: no preloaded driver keeping its leaks nameable and no
    // suppressions file. The program keeps its own list and keeps the driver mapped.
    const std::string plain = "env -u LD_PRELOAD -u LSAN_OPTIONS -u DISPLAY -u WAYLAND_DISPLAY "
                              "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=0";
    const std::filesystem::path png = Folder / "clean.png";
    // A leak found at exit changes the exit code and prints a report with this name, so both are
    // checked; a build without the sanitizer ignores the options.
    const RunResult shot = RunTessel(Args("--screenshot " + png.string()), plain);
    EXPECT_EQ(shot.ExitCode, 0) << shot.Output;
    EXPECT_EQ(shot.Output.find("LeakSanitizer"), std::string::npos) << shot.Output;
    const RunResult played = RunTessel(Args("--autoplay --seed 2 --frames 30 --fps 0"), plain);
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_EQ(played.Output.find("LeakSanitizer"), std::string::npos) << played.Output;
}

TEST(NoDisplay, SaysSoInOneLineAndExitsWithTwo)
{
    // The first environment forces a driver that needs a display; the second leaves the choice to
    // SDL.
    const char* environments[] = {
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
    };
    for (const char* environment : environments)
    {
        SCOPED_TRACE(environment);
        const RunResult r = RunTessel("--frames 1", environment);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Output.find("tessel: no display available"), 0u) << r.Output;
        EXPECT_NE(r.Output.find("--headless --autoplay"), std::string::npos) << r.Output;
        // The first line break must be the last character, so a second line of output fails here.
        EXPECT_EQ(r.Output.find('\n'), r.Output.size() - 1) << "one line: " << r.Output;
    }
}
