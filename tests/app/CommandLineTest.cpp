/*
 * Checks the command line at two levels: whole runs of the program, judged by exit code, output
 * and the files they leave, and direct calls of the parser, judged by the options or the error
 * text it returns. A successful parse fills Line; a refusal or a request for help leaves it empty
 * and gives an exit code and text instead. The arithmetic of the next pause is tested alone and
 * then in a running program. Data folders carry the process id in their names, so that test
 * processes running side by side do not share one.
 */
#include "app/CommandLine.h"
#include "app/AppRunner.h"
#include "tests/app/RunTessel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using tessel::test::RunResult;
using tessel::test::RunTessel;

TEST(CommandLine, VersionPrintsNameAndVersion)
{
    for (const char* flag : {"--version", "-V"})
    {
        const RunResult r = RunTessel(flag);
        EXPECT_EQ(r.ExitCode, 0);
        // Compared whole, so a stray log line before or after the version would fail.
        EXPECT_EQ(r.Output, std::string("tessel ") + TESSEL_VERSION + "\n");
    }
}

TEST(CommandLine, HelpListsOptionsAndSucceeds)
{
    const RunResult r = RunTessel("--help");
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_NE(r.Output.find("Usage:"), std::string::npos);
    EXPECT_NE(r.Output.find("--data-dir"), std::string::npos);
    EXPECT_NE(r.Output.find("--version"), std::string::npos);
    EXPECT_NE(r.Output.find("--pause-every"), std::string::npos);
    EXPECT_NE(r.Output.find("--notifications"), std::string::npos);
    EXPECT_NE(r.Output.find("--leaderboard"), std::string::npos);
}

TEST(CommandLine, UnknownOptionFailsWithMessage)
{
    const RunResult r = RunTessel("--no-such-flag");
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Output.find("no-such-flag"), std::string::npos);
}

TEST(CommandLine, DataDirGetsThePreferenceStore)
{
    // Neither the folder nor its parent exists when the run starts, so the program has to create
    // both levels. Clearing them first also proves that the store found below comes from this run.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("tessel-cli-data-" + std::to_string(getpid())) / "nested";
    std::filesystem::remove_all(dir.parent_path());
    const RunResult r = RunTessel("--headless --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    std::filesystem::remove_all(dir.parent_path());
}

TEST(CommandLine, HeadlessRunsStopAtTheirLimit)
{
    struct Case
    {
        const char* Arguments;
        const char* Summary;
    };
    // A frame is 1/60 s, so 5 frames are 0.083 s and half a second is 30 frames. With both limits
    // given, the one reached first ends the run.
    const Case cases[] = {
        {"--headless --frames 5", "\"frames\":5,\"seconds\":0.083}\n"},
        {"--headless --seconds 0.5", "\"frames\":30,\"seconds\":0.500}\n"},
        {"--headless --frames 5 --seconds 0.5", "\"frames\":5,\"seconds\":0.083}\n"},
        {"--headless --autoplay --frames 2", "\"frames\":2,\"seconds\":0.033}\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Arguments);
        // No display is needed: the headless run never touches the video system.
        const RunResult r = RunTessel(c.Arguments, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
        EXPECT_EQ(r.ExitCode, 0) << r.Output;
        // The run ends with its summary line.
        ASSERT_GE(r.Output.size(), std::strlen(c.Summary));
        // The size is checked first because the subtraction is unsigned: on a shorter output it
        // would wrap round and substr would throw.
        EXPECT_EQ(r.Output.substr(r.Output.size() - std::strlen(c.Summary)), c.Summary) << r.Output;
    }
}

TEST(CommandLine, BadRunLimitsAreRefused)
{
    // Some of these are bad combinations rather than bad values: a screenshot or a frame rate in a
    // headless run, and a screenshot frame without a screenshot.
    for (const char* arguments : {"--headless --screenshot out.png", "--headless --frames 0", "--headless --seconds -1",
                                  "--screenshot-frame 3", "--frames many", "--headless --pause-every 0",
                                  "--headless --pause-every -0.5", "--fps -1", "--fps fast", "--headless --fps 30"})
    {
        SCOPED_TRACE(arguments);
        const RunResult r = RunTessel(arguments);
        // One code for "cannot run as written", whatever CLI11 numbers its failure.
        EXPECT_EQ(r.ExitCode, tessel::CommandLine::UsageErrorCode) << r.Output;
        EXPECT_FALSE(r.Output.empty());
    }
}

namespace
{
// Puts the program name in front, as in a real argv. The pointers refer to the strings in the
// vector, which therefore must not change between collecting them and the end of the call.
tessel::ParsedCommandLine Parse(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "tessel");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
    {
        argv.push_back(argument.c_str());
    }
    return tessel::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}
} // namespace

TEST(CommandLineParse, EveryNumericOptionRefusesNanInfinityAndOutOfRangeNamingItself)
{
    struct Case
    {
        const char* Option;
        const char* Value;
        const char* Needs; // another option the value needs to be looked at, or ""
    };
    // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than a 64-bit
    // seed can hold, and the next test takes the number below it. Likewise 1e10 is refused for the
    // video request where 1e9 is accepted.
    const Case cases[] = {
        {"--seconds", "nan", ""},
        {"--seconds", "inf", ""},
        {"--seconds", "-0", ""},
        {"--seconds", "1e300", ""},
        {"--pause-every", "nan", ""},
        {"--pause-every", "-nan", ""},
        {"--pause-every", "0", ""},
        {"--screenshot-seconds", "nan", "--screenshot=x.png"},
        {"--screenshot-seconds", "0", "--screenshot=x.png"},
        {"--request-video-at", "nan", ""},
        {"--request-video-at", "1e10", ""},
        {"--fps", "nan", ""},
        {"--fps", "1e6", ""},
        {"--frames", "99999999999999999999", ""},
        {"--frames", "0", ""},
        {"--frames", "1.5", ""},
        {"--frames", "-3", ""},
        {"--screenshot-frame", "99999999999999999999", "--screenshot=x.png"},
        {"--screenshot-frame", "0", "--screenshot=x.png"},
        {"--seed", "-1", ""},
        {"--seed", "18446744073709551616", ""},
        {"--seed", "0x10", ""},
        {"--ads", "latency=nan", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Option) + " " + c.Value);
        // Joined by an equals sign, so that a value starting with a minus, such as -nan or -3,
        // cannot be taken for an option of its own.
        std::vector<std::string> arguments{std::string(c.Option) + "=" + c.Value};
        // Without its companion option the screenshot value would be refused for that reason, and
        // the range check would go untested.
        if (*c.Needs != 0)
        {
            arguments.emplace_back(c.Needs);
        }
        const tessel::ParsedCommandLine parsed = Parse(arguments);
        EXPECT_FALSE(parsed.Line.has_value());
        EXPECT_EQ(parsed.ExitCode, tessel::CommandLine::UsageErrorCode);
        EXPECT_NE(parsed.ErrorOutput.find(c.Option), std::string::npos) << parsed.ErrorOutput;
        // A refusal puts its message in the error text only; ordinary output is for requests such
        // as help.
        EXPECT_TRUE(parsed.Output.empty());
    }
}

TEST(CommandLineParse, ValuesInRangeAreTakenExactly)
{
    const tessel::ParsedCommandLine parsed =
        Parse({"--headless", "--autoplay", "--frames", "1000000000000", "--seconds", "0.25", "--pause-every", "1e-12",
               "--seed", "18446744073709551615", "--request-video-at", "1000000000", "--bot-skill", "expert",
               "--data-dir", "/tmp/somewhere"});
    ASSERT_TRUE(parsed.Line.has_value()) << parsed.ErrorOutput;
    const tessel::AppOptions& options = parsed.Line->Options;
    // Too large for 32 bits, so the count must be kept in a wider type all the way.
    EXPECT_EQ(options.Frames, 1000000000000LL);
    EXPECT_EQ(options.Seconds, 0.25);
    EXPECT_EQ(options.PauseEverySeconds, 1e-12);
    EXPECT_EQ(options.Seed, std::optional<std::uint64_t>(18446744073709551615ull));
    EXPECT_EQ(options.RequestVideoAtSeconds, 1e9);
    EXPECT_EQ(options.Skill, tessel::BotSkill::Expert);
    EXPECT_TRUE(options.bHeadless);
    EXPECT_EQ(parsed.Line->DataDir, "/tmp/somewhere");

    const tessel::ParsedCommandLine window = Parse({"--fps", "0", "--screenshot", "a.png", "--screenshot-frame", "3"});
    ASSERT_TRUE(window.Line.has_value()) << window.ErrorOutput;
    // Zero is a given value, not a missing one, so the optional must hold 0.0 rather than be
    // empty.
    EXPECT_EQ(window.Line->Options.FramesPerSecond, std::optional<double>(0.0));
    EXPECT_EQ(window.Line->Options.ScreenshotFrame, 3);

    const tessel::ParsedCommandLine help = Parse({"--help"});
    // Help leaves no line to run, just like an error; the exit code of 0 tells the two apart.
    EXPECT_FALSE(help.Line.has_value());
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Output.find("--pause-every"), std::string::npos);
}

TEST(NextPause, IsTheNextWholePeriodAndAlwaysLaterHoweverTinyThePeriod)
{
    struct Case
    {
        double GameSeconds;
        double Period;
        double Expected; // 0: only "later, and within one period"
    };
    // A time already on a multiple moves on to the next, as 1.0 does to 2.0. For 3600 every 7, the
    // quotient is about 514.3, so the answer is 515 * 7 = 3605.
    const Case cases[] = {
        {0.0, 1.0, 1.0},
        {1.0, 1.0, 2.0},
        {2.5, 1.0, 3.0},
        {0.0166, 0.25, 0.25},
        {100.0, 1e-12, 0.0},
        {1e9, 1e-12, 0.0}, // adding the period to 1e9 changes nothing
        {3600.0, 7.0, 3605.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.GameSeconds << " every " << c.Period);
        const double next = tessel::NextPauseAfter(c.GameSeconds, c.Period);
        // Strictly later: a result equal to the current time would never get the caller past it.
        EXPECT_GT(next, c.GameSeconds);
        if (c.Expected > 0.0)
        {
            EXPECT_DOUBLE_EQ(next, c.Expected);
        }
        else
        {
            // For tiny periods the spacing of doubles sets the limit. Near 1e9 neighbours lie
            // about 1.2e-7 apart, within the 1e-6 allowed here; at 100 the period of 1e-12 is the
            // larger bound.
            EXPECT_LE(next - c.GameSeconds, std::max(c.Period, c.GameSeconds * 1e-15));
        }
    }
}

TEST(CommandLine, ATinyPausePeriodRunsAndSigtermEndsTheRunAndSavesPromptly)
{
    // A period far below a frame: one pause a frame, never a hang inside one.
    const RunResult bounded =
        RunTessel("--headless --autoplay --seed 5 --seconds 3 --pause-every 1e-12", "timeout -s KILL 120");
    // The timeout kills a hung run after 120 s, which shows up here as a non-zero code.
    EXPECT_EQ(bounded.ExitCode, 0) << bounded.Output;
    const long long frames = tessel::test::SummaryValue(bounded.Output, "frames").value_or(0);
    // Three seconds at 60 frames a second make 180 frames; one more is tolerated.
    EXPECT_GE(frames, 180);
    EXPECT_LE(frames, 181);

    const std::string dataDir = testing::TempDir() + "tessel-sigterm-" + std::to_string(getpid());
    std::filesystem::remove_all(dataDir);
    // Has no limit on frames or seconds, so the signal is what should end it.
    tessel::test::ChildRun run({"--headless", "--autoplay", "--seed", "6", "--pause-every", "1e-12", "--data-dir",
                                dataDir});
    ASSERT_TRUE(run.IsStarted());
    // The progress line proves that the game loop is running before the signal is sent.
    ASSERT_TRUE(run.WaitForLineWith("tessel: 10 s:")) << run.Errors;
    ASSERT_TRUE(run.Signal(SIGTERM));
    const std::optional<int> code = run.WaitForExit(60000);
    ASSERT_TRUE(code.has_value()) << "SIGTERM not seen within a minute";
    // Unhandled, SIGTERM would kill the process; a code of 0 means that the program caught it and
    // finished in order.
    EXPECT_EQ(*code, 0);
    // The folder was removed before the start, so the store must have been written by the run that
    // was stopped.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir) / "prefs.db"));
    std::filesystem::remove_all(dataDir);
}
