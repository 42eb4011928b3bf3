// The tessel executable: parses the command line and runs the game.
#include "app/AppOptions.h"
#include "app/AppRunner.h"
#include "app/DeviceEventFiles.h"
#include "app/EventStats.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "game/GameVersion.h"
#include "game/net/ServerConnection.h"
#include "game/platform/GameServicesController.h"
#include "game/ui/UISafeArea.h"
#include "sdk/ads/DesktopAdSettings.h"
#include "sdk/common/LocalTimeText.h"
#include "sdk/gameservices/DesktopGameServices.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "sdk/notifications/NotificationSchedule.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
// "2024-03-02 11:00".
std::string Shown(const tessel::DateTime& time)
{
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", time.Year, time.Month, time.Day, time.Hour, time.Minute);
}

// One line per scheduled notification of the data folder, in delivery order.
int ListNotifications()
{
    std::string error;
    const auto file = tessel::sdk::DesktopNotificationService::ScheduleFile(tessel::DataFolder::Get());
    std::optional<std::vector<tessel::sdk::ScheduledNotification>> schedule =
        tessel::sdk::NotificationSchedule::Read(file, error);
    if (!schedule)
    {
        std::fprintf(stderr, "tessel: %s\n", error.c_str());
        return 1;
    }
    if (schedule->empty())
    {
        std::printf("No notifications are scheduled.\n");
        return 0;
    }
    std::stable_sort(schedule->begin(), schedule->end(), [](const auto& a, const auto& b) {
        return a.Notification.DeliveryTime.value_or(tessel::DateTime{}) <
               b.Notification.DeliveryTime.value_or(tessel::DateTime{});
    });
    std::printf("Scheduled notifications (local time):\n");
    for (const tessel::sdk::ScheduledNotification& scheduled : *schedule)
    {
        const tessel::sdk::GameNotification& n = scheduled.Notification;
        std::string body = n.Body;
        for (std::size_t at = body.find('\n'); at != std::string::npos; at = body.find('\n', at))
        {
            body.replace(at, 1, " / ");
        }
        std::printf("  %s  #%d  %s: %s\n", n.DeliveryTime ? Shown(*n.DeliveryTime).c_str() : "now             ",
                    n.Id.value_or(0), n.Title.c_str(), body.c_str());
    }
    return 0;
}

// The leaderboard as its screen shows it: the best ten, the player's best marked.
int ListLeaderboard()
{
    const tessel::sdk::DesktopGameServices services(tessel::DataFolder::Get());
    const tessel::sdk::LeaderboardPage page =
        services.ReadLeaderboard(tessel::game::GameServicesController::LeaderboardID());
    std::printf("Leaderboard (player %s):\n", page.Player.c_str());
    if (page.Top.empty())
    {
        std::printf("  No games yet.\n");
    }
    const auto line = [](const tessel::sdk::LeaderboardEntry& entry) {
        std::printf("  %3d. %10lld  %s  %s%s\n", entry.Rank, static_cast<long long>(entry.Score),
                    Shown(entry.PlayedAt).c_str(), entry.Player.c_str(), entry.bIsPlayersBest ? "  (your best)" : "");
    };
    for (const tessel::sdk::LeaderboardEntry& entry : page.Top)
    {
        line(entry);
    }
    if (page.PlayerBest && (page.PlayerBest->Rank < 1 || static_cast<std::size_t>(page.PlayerBest->Rank) > page.Top.size()))
    {
        std::printf("  ...\n");
        line(*page.PlayerBest);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Tessel: launch numbered cubes down a lane; equal cubes merge into the next power of two.",
                 "tessel"};
    app.set_version_flag("-V,--version", std::string("tessel ") + std::string(tessel::game::GameVersion()));
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "Folder for settings and the saved game (default $XDG_DATA_HOME/tessel)")
        ->type_name("DIR");

    tessel::AppOptions options;
    bool bListNotifications = false;
    bool bListLeaderboard = false;
    CLI::Option* notifications = app.add_flag("--notifications", bListNotifications,
                                              "List the scheduled return invitations with their local delivery times");
    app.add_flag("--leaderboard", bListLeaderboard, "Print the local leaderboard (the best ten and your best)")
        ->excludes(notifications);
    CLI::Option* headless =
        app.add_flag("--headless", options.bHeadless,
                     "No window and no GL: frames of 1/60 s as fast as possible (stops after " +
                         std::to_string(static_cast<int>(tessel::DefaultHeadlessSeconds)) +
                         " s of game time unless --frames or --seconds say otherwise)");
    app.add_flag("--autoplay", options.bAutoplay,
                 "Let a bot play through touch input; prints a JSON summary line at exit");
    std::string botSkill = std::string(tessel::ToString(options.Skill));
    app.add_option("--bot-skill", botSkill,
                   "How the bot plays: random (aims anywhere), casual (like a person, the default) or expert")
        ->type_name("LEVEL")
        ->check(CLI::IsMember({"random", "casual", "expert"}));
    std::uint64_t seed = 0;
    app.add_option("--seed", seed, "Seed the random source so that a run repeats")->type_name("N");
    app.add_option("--frames", options.Frames, "Stop after N frames")->type_name("N")->check(CLI::PositiveNumber);
    app.add_option("--seconds", options.Seconds, "Stop after S seconds of game time")
        ->type_name("S")
        ->check(CLI::PositiveNumber);
    double framesPerSecond = 0.0;
    CLI::Option* fps =
        app.add_option("--fps", framesPerSecond,
                       "Frames per second of a windowed run, 0 for as fast as possible (default: the display's "
                       "refresh rate, through vsync where there is one)")
            ->type_name("N")
            ->check(CLI::NonNegativeNumber)
            ->excludes(headless);
    app.add_option("--pause-every", options.PauseEverySeconds,
                   "Testing aid: every S seconds of game time the player leaves (the game pauses and saves) "
                   "and comes back on the next frame")
        ->type_name("S")
        ->check(CLI::PositiveNumber);
    CLI::Option* screenshot =
        app.add_option("--screenshot", options.ScreenshotPath, "Render, write the frame as a PNG file and exit")
            ->type_name("FILE.png")
            ->excludes(headless);
    app.add_option("--screenshot-frame", options.ScreenshotFrame, "Frame (from 1) to write with --screenshot")
        ->type_name("N")
        ->default_val(options.ScreenshotFrame)
        ->check(CLI::PositiveNumber)
        ->needs(screenshot);
    app.add_option("--screenshot-seconds", options.ScreenshotSeconds,
                   "Write the first frame at or after S seconds of game time instead")
        ->type_name("S")
        ->check(CLI::PositiveNumber)
        ->needs(screenshot);
    app.add_option("--screenshot-panel", options.ScreenshotPanel,
                   "Write instead the frame 2.6 s (or --screenshot-seconds S) after the panel NAME opened "
                   "(WowPanel, RevivePanel, ...)")
        ->type_name("NAME")
        ->needs(screenshot);
    std::string adSettings;
    app.add_option("--ads", adSettings,
                   "Desktop ad network: latency=S, fill=P, fail-display=P, code=N, length=S, refuse-show=P")
        ->type_name("KEY=VALUE,...")
        ->check([](const std::string& text) {
            std::string error;
            return tessel::sdk::DesktopAdSettings::Parse(text, error) ? std::string() : error;
        });
    app.add_option("--request-video-at", options.RequestVideoAtSeconds,
                   "Testing aid: after S seconds of game time, as soon as a rewarded video is loaded, ask for it "
                   "as the revive panel does")
        ->type_name("S")
        ->check(CLI::PositiveNumber);
    std::string connectivityUrl;
    app.add_option("--connectivity-url", connectivityUrl,
                   "Testing aid: the address the connectivity check before a video asks (default: the build "
                   "setting ConnectivityCheckUrl)")
        ->type_name("URL");
    bool bStats = false;
    app.add_flag("--stats", bStats, "Print a report of the analytics kept in the data folder and exit");
#ifndef NDEBUG
    // Development builds can lay the UI out inside a phone's cut-outs.
    std::string simSafeArea;
    app.add_option("--sim-safe-area", simSafeArea, "Simulate the safe area of a phone (development builds)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"None", "iPhoneX", "iPhoneXsMax"}));
#endif
    CLI11_PARSE(app, argc, argv);
    options.Skill = *tessel::ParseBotSkill(botSkill);
    if (app.count("--seed") > 0)
    {
        options.Seed = seed;
    }
    if (fps->count() > 0)
    {
        options.FramesPerSecond = framesPerSecond;
    }
#ifndef NDEBUG
    if (!simSafeArea.empty())
    {
        tessel::game::UISafeArea::ParseSimDevice(simSafeArea, tessel::game::UISafeArea::Sim);
    }
#endif

    if (!dataDir.empty())
    {
        tessel::DataFolder::SetExplicit(dataDir);
    }
    if (!connectivityUrl.empty())
    {
        tessel::game::ServerConnection::SetConnectivityCheckUrlForTests(connectivityUrl);
    }
    if (bListNotifications)
    {
        return ListNotifications();
    }
    if (bListLeaderboard)
    {
        return ListLeaderboard();
    }
    if (bStats)
    {
        const std::filesystem::path folder = tessel::DataFolder::Get();
        std::fputs(tessel::EventStats::Read(folder).Report(folder).c_str(), stdout);
        return 0;
    }
    std::string adError;
    options.AdSettings = *tessel::sdk::DesktopAdSettings::Parse(adSettings, adError);
    // Opening the store creates the data folder; a folder that cannot be written leaves an
    // in-memory store and an error line, and the program goes on.
    tessel::Prefs::Open(tessel::DataFolder::Get());
    tessel::AppRunner::InstallSignalHandlers();
    int exitCode = 0;
    {
        const tessel::DeviceEventFiles eventFiles(tessel::DataFolder::Get());
        exitCode = tessel::AppRunner(options).Run();
    }
    tessel::Prefs::Close();
    return exitCode;
}
