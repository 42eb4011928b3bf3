#pragma once
// The platform's game-services client: the player's sign-in and the leaderboards. Answers
// (authentication, score reports) come through callbacks on the main thread, on a later
// frame than the call. Main thread only.
#include "engine/core/DateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::sdk
{
// What the client is set up with; GameServicesConfiguration{} is its default.
struct GameServicesConfiguration
{
    bool bRequestEmail = false;
    bool bRequestServerAuthCode = false;
    bool bEnableSavedGames = false;
};

// One line of a leaderboard.
struct LeaderboardEntry
{
    int Rank = 0; // from 1
    std::int64_t Score = 0;
    DateTime PlayedAt;
    std::string Player;
    bool bIsPlayersBest = false; // the signed-in player's best entry
};

// What a leaderboard screen shows.
struct LeaderboardPage
{
    std::string LeaderboardId;
    std::string Player;                       // the signed-in player
    std::vector<LeaderboardEntry> Top;        // the best entries, best first
    std::optional<LeaderboardEntry> PlayerBest; // the player's best, also when it is not in Top
};

// Draws a leaderboard page; the game supplies one (GameServices::SetLeaderboardScreen).
class ILeaderboardScreen
{
public:
    virtual ~ILeaderboardScreen() = default;
    virtual void ShowLeaderboard(const LeaderboardPage& page) = 0;
};

class IGameServicesClient
{
public:
    using AuthenticationCallback = std::function<void(bool bSuccess, const std::string& status)>;
    using ReportCallback = std::function<void(bool bSuccess)>;

    virtual ~IGameServicesClient() = default;

    virtual void Initialize(const GameServicesConfiguration& configuration) = 0;
    virtual void EnableDebugLog(bool bEnabled) = 0;
    // Makes this client the active game-services platform.
    virtual void Activate() = 0;
    // Reflects the last authentication or sign-out.
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(AuthenticationCallback callback) = 0;
    virtual void SignOut() = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCallback callback) = 0;
    virtual void SetDefaultLeaderboardForUI(std::string_view leaderboardId) = 0;
    virtual void ShowLeaderboardUI() = 0;
};
} // namespace tessel::sdk
