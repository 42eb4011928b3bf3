/*
 * Declares the options with CLI11, mostly bound straight to fields of a local CommandLine, parses
 * argv into them and returns either the filled line or the texts and exit code to end with. The
 * validators run on the raw text before CLI11 converts it, so a value out of range never reaches a
 * field. Where it matters whether an option was given, or its text needs converting, a local
 * variable takes the value and is copied over after a successful parse. That copying has to come
 * before the line is moved into the result.
 */
#include "app/CommandLine.h"

#include "game/GameVersion.h"
#include "sdk/ads/DesktopAdSettings.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace tessel
{
namespace
{
// Game-time limits: about thirty years, far beyond any run, yet small enough that adding
// a frame's 1/60 s still changes the value.
constexpr double LongestSeconds = 1e9;
constexpr long long MostFrames = 1'000'000'000'000LL;
constexpr double FastestFramesPerSecond = 1000.0;

// CLI11's own number checks let "nan" through (it compares false with every bound) and
// turn an integer that overflows into a silent 0 or a wrapped value; these read the text
// themselves, whole, and name the range.
CLI::Validator Seconds(bool bZeroAllowed = false)
{
    // The text is taken by reference, as CLI11 allows a validator to rewrite it, but it stays
    // unchanged here, so CLI11 later converts just what was checked.
    return CLI::Validator(
        [bZeroAllowed](std::string& text) -> std::string {
            double value = 0.0;
            // from_chars ignores the locale and skips neither blanks nor a plus sign, so " 5" and
            // "+5" are refused. It stops at the first character that does not fit, which is why
            // the end pointer is compared as well: "5s" reads as 5 but leaves the "s" over.
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool bNumber = !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
            // from_chars accepts "nan" and "inf", so isfinite has to catch them; NaN would slip
            // through the comparisons. Zero has its own test because only some uses may allow it:
            // by default "0" is refused while "0.001" passes.
            if (!bNumber || !std::isfinite(value) || value > LongestSeconds || value < 0.0 ||
                (value == 0.0 && !bZeroAllowed))
            {
                return fmt::format("'{}' is not a number of seconds {} 0 and at most {:.0f}", text,
                                   bZeroAllowed ? "from" : "above", LongestSeconds);
            }
            // To CLI11 an empty string means the value passed; any other text becomes the error
            // message.
            return std::string();
        },
        "S");
}

CLI::Validator FramesPerSecond()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool bNumber = !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
            // Zero passes here, unlike in Seconds by default, because a rate of 0 asks for no
            // pacing. The upper bound itself is allowed: "1000" passes, "1000.5" does not.
            if (!bNumber || !std::isfinite(value) || value < 0.0 || value > FastestFramesPerSecond)
            {
                return fmt::format("'{}' is not a rate from 0 to {:.0f} frames per second", text,
                                   FastestFramesPerSecond);
            }
            return std::string();
        },
        "N");
}

// Integer should be the type of the variable the option fills, so that whatever passes here also
// fits there. With an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
// wrapping to a huge number.
template <typename Integer> CLI::Validator WholeNumber(Integer least, Integer most)
{
    return CLI::Validator(
        [least, most](std::string& text) -> std::string {
            Integer value = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            // A number too large for Integer sets result.ec, so a seed of 18446744073709551616,
            // one past the 64-bit maximum, is refused. "1.5" stops at the point, before the end of
            // the text, and fails too.
            if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || value < least ||
                value > most)
            {
                return fmt::format("'{}' is not a whole number from {} to {}", text, least, most);
            }
            return std::string();
        },
        "N");
}
} // namespace

ParsedCommandLine CommandLine::Parse(int argc, const char* const* argv)
{
    // The app below keeps references to this object's fields and writes through them while
    // parsing, so it must not be moved or copied away before parse has returned.
    CommandLine line;
    AppOptions& options = line.Options;
    CLI::App app{"Tessel: launch numbered cubes down a lane; equal cubes merge into the next power of two.",
                 "tessel"};
    app.set_version_flag("-V,--version", std::string("tessel ") + std::string(game::GameVersion()));
    app.add_option("--data-dir", line.DataDir,
                   "Folder for settings and the saved game (default $XDG_DATA_HOME/tessel)")
        ->type_name("DIR");

    // The pointer is kept to name this flag in the exclusion below. CLI11 records an exclusion on
    // both options, so declaring it once is enough, whatever order they are typed in.
    CLI::Option* notifications = app.add_flag("--notifications", line.bListNotifications,
                                              "List the scheduled return invitations with their local delivery times");
    app.add_flag("--leaderboard", line.bListLeaderboard, "Print the local leaderboard (the best ten and your best)")
        ->excludes(notifications);
    CLI::Option* headless =
        app.add_flag("--headless", options.bHeadless,
                     "No window and no GL: frames of 1/60 s as fast as possible (stops after " +
                         std::to_string(static_cast<int>(DefaultHeadlessSeconds)) +
                         " s of game time unless --frames or --seconds say otherwise)");
    CLI::Option* autoplay = app.add_flag("--autoplay", options.bAutoplay,
                                         "Let a bot play through touch input; prints a JSON summary line at exit");
    app.add_flag("--monkey", options.bMonkey,
                 "Testing aid: seeded random taps, drags and Escape presses anywhere on the screen, panels "
                 "included, every frame (links are noted, not opened)")
        ->excludes(autoplay);
    // Starts as the text of the default skill, so leaving out --bot-skill converts back to that
    // same default after the parse.
    std::string botSkill = std::string(ToString(options.Skill));
    app.add_option("--bot-skill", botSkill,
                   "How the bot plays: random (aims anywhere), casual (like a person, the default) or expert")
        ->type_name("LEVEL")
        ->check(CLI::IsMember({"random", "casual", "expert"}));
    // Kept apart from the options because the value alone cannot tell a typed "--seed 0" from no
    // seed at all; the option's count decides that after the parse.
    std::uint64_t seed = 0;
    CLI::Option* seedOption = app.add_option("--seed", seed, "Seed the random source so that a run repeats")
                                  ->type_name("N")
                                  ->check(WholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_option("--frames", options.Frames, "Stop after N frames")
        ->type_name("N")
        ->check(WholeNumber<long long>(1, MostFrames));
    app.add_option("--seconds", options.Seconds, "Stop after S seconds of game time")->type_name("S")->check(Seconds());
    // Held back like the seed: 0 is a valid request here, so it cannot also stand for "not given".
    double framesPerSecond = 0.0;
    CLI::Option* fps =
        app.add_option("--fps", framesPerSecond,
                       "Frames per second of a windowed run, 0 for as fast as possible (default: the display's "
                       "refresh rate, through vsync where there is one)")
            ->type_name("N")
            ->check(FramesPerSecond())
            ->excludes(headless);
    app.add_option("--pause-every", options.PauseEverySeconds,
                   "Testing aid: every S seconds of game time the player leaves (the game pauses and saves) "
                   "and comes back on the next frame")
        ->type_name("S")
        ->check(Seconds());
    CLI::Option* screenshot =
        app.add_option("--screenshot", options.ScreenshotPath, "Render, write the frame as a PNG file and exit")
            ->type_name("FILE.png")
            ->excludes(headless);
    // default_val puts the present default into the help text, and needs refuses this option when
    // --screenshot is absent.
    app.add_option("--screenshot-frame", options.ScreenshotFrame, "Frame (from 1) to write with --screenshot")
        ->type_name("N")
        ->default_val(options.ScreenshotFrame)
        ->check(WholeNumber<long long>(1, MostFrames))
        ->needs(screenshot);
    app.add_option("--screenshot-seconds", options.ScreenshotSeconds,
                   "Write the first frame at or after S seconds of game time instead")
        ->type_name("S")
        ->check(Seconds())
        ->needs(screenshot);
    std::string adSettings;
    app.add_option("--ads", adSettings,
                   "Desktop ad network: latency=S, fill=P, fail-display=P, code=N, length=S, refuse-show=P")
        ->type_name("KEY=VALUE,...")
        ->check([](const std::string& text) {
            // Only the verdict is used here: the parsed settings are dropped, and the parser's own
            // message becomes the usage error.
            std::string error;
            return sdk::DesktopAdSettings::Parse(text, error) ? std::string() : error;
        });
    app.add_option("--request-video-at", options.RequestVideoAtSeconds,
                   "Testing aid: after S seconds of game time, as soon as a rewarded video is loaded, ask for it "
                   "as the revive panel does")
        ->type_name("S")
        ->check(Seconds());
    app.add_flag("--stats", line.bStats, "Print a report of the analytics kept in the data folder and exit");
#ifndef NDEBUG
    // Development builds can lay the UI out inside a phone's cut-outs.
    app.add_option("--sim-safe-area", line.SimSafeArea, "Simulate the safe area of a phone (development builds)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"None", "iPhoneX", "iPhoneXsMax"}));
#endif

    ParsedCommandLine parsed;
    try
    {
        // CLI11 also throws for --help and --version, so the handler below serves successful early
        // ends as well as mistakes.
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        std::ostringstream out;
        std::ostringstream err;
        // Despite its name, exit does not end the process: it writes the help, version or error
        // text to the two given streams and returns a code, 0 for help and version.
        const int code = app.exit(error, out, err);
        parsed.Output = out.str();
        parsed.ErrorOutput = err.str();
        // CLI11 numbers its failures from 100 up; one code says "not runnable as written".
        parsed.ExitCode = code == 0 ? 0 : UsageErrorCode;
        // Line is still empty, which tells the caller to print the texts and stop with ExitCode.
        return parsed;
    }
    // The optional is dereferenced untested because IsMember let through only texts that
    // ParseBotSkill knows. A new skill therefore has to be added to that list, to ToString and to
    // ParseBotSkill together.
    options.Skill = *ParseBotSkill(botSkill);
    if (seedOption->count() > 0)
    {
        options.Seed = seed;
    }
    if (fps->count() > 0)
    {
        options.FramesPerSecond = framesPerSecond;
    }
    std::string adError;
    // Parsed a second time, since the check kept no result. Without --ads the check never ran and
    // the text is empty, so this dereference relies on the parser accepting empty text.
    options.AdSettings = *sdk::DesktopAdSettings::Parse(adSettings, adError);
    // Last, because `options` refers into `line` and the assignments above go through it.
    parsed.Line = std::move(line);
    return parsed;
}
} // namespace tessel
