// The tessel executable: parses the command line and runs the game.
#include "app/AppOptions.h"
#include "app/AppRunner.h"
#include "app/CommandLine.h"
#include "app/DeviceEventFiles.h"
#include "app/EventStats.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "game/GameVersion.h"
#include "game/net/ServerConnection.h"
#include "game/platform/GameServicesController.h"
#include "game/ui/UISafeArea.h"
#include "sdk/common/LocalTimeText.h"
#include "sdk/gameservices/DesktopGameServices.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "sdk/notifications/NotificationSchedule.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>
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
#ifdef __GLIBC__
    // One malloc arena for every thread: nearly all allocation is the main thread's, and a
    // worker's arena (the music is made on one) keeps what it freed resident for the rest of
    // the run, 1.5 MB of nothing.
    mallopt(M_ARENA_MAX, 1);
#endif
    const tessel::ParsedCommandLine parsed = tessel::CommandLine::Parse(argc, argv);
    std::fputs(parsed.Output.c_str(), stdout);
    std::fputs(parsed.ErrorOutput.c_str(), stderr);
    if (!parsed.Line)
    {
        return parsed.ExitCode;
    }
    const tessel::CommandLine& line = *parsed.Line;
    tessel::AppOptions options = line.Options;
    const std::string& dataDir = line.DataDir;
    const bool bListNotifications = line.bListNotifications;
    const bool bListLeaderboard = line.bListLeaderboard;
    const bool bStats = line.bStats;
#ifndef NDEBUG
    if (!line.SimSafeArea.empty())
    {
        tessel::game::UISafeArea::ParseSimDevice(line.SimSafeArea, tessel::game::UISafeArea::Sim);
    }
#endif

    if (!dataDir.empty())
    {
        tessel::DataFolder::SetExplicit(dataDir);
    }
    if (!line.ConnectivityUrl.empty())
    {
        tessel::game::ServerConnection::SetConnectivityCheckUrlForTests(line.ConnectivityUrl);
    }
    // A testing aid for runs on machines without a network: the connectivity check answers
    // at once instead of asking (--connectivity-url still asks its address).
    if (const char* answer = std::getenv("TESSEL_CONNECTIVITY_ANSWER"))
    {
        const std::string_view text(answer);
        if (text == "yes" || text == "no")
        {
            tessel::game::ServerConnection::SetPingAnswerForTests(text == "yes");
        }
        else
        {
            std::fprintf(stderr, "tessel: TESSEL_CONNECTIVITY_ANSWER must be yes or no, not \"%s\"; ignored\n", answer);
        }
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
