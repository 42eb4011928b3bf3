#pragma once
// Game services on a desktop, local and real: the player is the system user; signing in
// and out is remembered in <folder>/gameservices.db (SQLite), whose table "leaderboard"
// holds one row per reported score (leaderboard, number, local time, player). The
// leaderboard screen is whatever the game set with GameServices::SetLeaderboardScreen (the
// page is logged when there is none). Without a folder everything lives in memory; a file
// that cannot be opened is logged and memory is used instead.
//
// Authentication always succeeds once the client is initialised ("Signed in as <user>");
// it and score reports answer on the main thread in a later frame (sdk/common/MainThread),
// and the signed-in state changes when the answer comes.
#include "sdk/gameservices/IGameServicesClient.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tessel::sdk
{
class DesktopGameServices final : public IGameServicesClient
{
public:
    static constexpr const char* FileName = "gameservices.db";
    static constexpr std::size_t TopCount = 10;

    struct Options
    {
        std::filesystem::path Folder; // empty: in memory
        std::string Player;           // empty: the system user
        std::function<DateTime()> Clock; // the local time of a report; empty: WallClock
    };

    explicit DesktopGameServices(Options options);
    explicit DesktopGameServices(const std::filesystem::path& folder) : DesktopGameServices(Options{folder, {}, {}}) {}
    ~DesktopGameServices() override;
    DesktopGameServices(const DesktopGameServices&) = delete;
    DesktopGameServices& operator=(const DesktopGameServices&) = delete;

    void Initialize(const GameServicesConfiguration& configuration) override;
    void EnableDebugLog(bool bEnabled) override;
    void Activate() override;
    bool IsAuthenticated() const override;
    void Authenticate(AuthenticationCallback callback) override;
    void SignOut() override;
    void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCallback callback) override;
    void SetDefaultLeaderboardForUI(std::string_view leaderboardId) override;
    void ShowLeaderboardUI() override;

    // The best `count` rows of `leaderboardId` (equal numbers: the earlier first) and the
    // player's best with its rank. Also before Initialize (for tools).
    LeaderboardPage ReadLeaderboard(std::string_view leaderboardId, std::size_t count = TopCount) const;
    const std::string& PlayerName() const;
    // False when the rows live in memory only.
    bool IsPersistent() const;

    // The name of the account this process runs as ("player" when none can be found).
    static std::string SystemUserName();

private:
    struct State;
    std::shared_ptr<State> Shared; // answers in flight hold it weakly
};
} // namespace tessel::sdk
