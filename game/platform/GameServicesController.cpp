/*
 * Wraps the shared game services client in static calls that ask it for the signed-in state each
 * time. Init and SignIn both set the client up and then authenticate, with the result arriving in
 * a callback. The stored preference links sessions: SignIn writes 1 and SignOut writes 0, and Init
 * reads it to decide whether to sign in at start. Score reports and the leaderboard screen require
 * a signed-in client.
 */
#include "game/platform/GameServicesController.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/framework/Constants.h"
#include "sdk/gameservices/GameServices.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>

namespace tessel::game
{
namespace
{
constexpr std::string_view UseGameServices = Constants::PrefKeys::UseGameServices;

void LogSignInResult(bool bSuccess, const std::string& status)
{
    Log::Warning(fmt::format("Sign-in result: {}, {}", bSuccess, status));
}
} // namespace

std::string_view GameServicesController::LeaderboardID() { return BuildSettings::Get("LeaderboardID"); }

std::int64_t GameServicesController::ScoreOf(std::int32_t Pow)
{
    // 11 gives 2048; -1 gives 0.5, which the cast below cuts to 0. Powers too large for a float
    // become infinity, which the limit test also catches.
    const float score = std::pow(2.0f, static_cast<float>(Pow));
    // 2^63 and beyond have no 64-bit integer; casting them would be undefined.
    if (score >= 9.2233720368547758e18f)
    {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(score);
}

// Init skips this for a player who signed out, so SignIn has to run it itself; it can therefore
// run more than once in a session.
void GameServicesController::SetUpClient()
{
    sdk::IGameServicesClient& client = sdk::GameServices::Get();
    client.Initialize(sdk::GameServicesConfiguration{});
    client.EnableDebugLog(true);
    client.Activate();
}

void GameServicesController::Init()
{
    // An absent preference reads as 1, so a first start attempts the sign-in.
    if (Prefs::GetInt(UseGameServices, 1) != 1)
    {
        return;
    }
    SetUpClient();
    sdk::IGameServicesClient& client = sdk::GameServices::Get();
    if (client.IsAuthenticated())
    {
        return;
    }
    // Only a failure is logged here, while SignIn logs either result.
    client.Authenticate([](bool bSuccess, const std::string& status) {
        if (!bSuccess)
        {
            LogSignInResult(bSuccess, status);
        }
    });
}

bool GameServicesController::SignIn()
{
    sdk::IGameServicesClient& client = sdk::GameServices::Get();
    if (client.IsAuthenticated())
    {
        return false;
    }
    SetUpClient();
    Log::Warning(fmt::format("Sign-in starts (signed in: {})", client.IsAuthenticated()));
    if (!client.IsAuthenticated())
    {
        client.Authenticate(&LogSignInResult);
    }
    // Stored without waiting for the answer: even if this attempt fails, the next start tries
    // again.
    Prefs::SetInt(UseGameServices, 1);
    return true;
}

bool GameServicesController::SignOut()
{
    sdk::IGameServicesClient& client = sdk::GameServices::Get();
    if (!client.IsAuthenticated())
    {
        return false;
    }
    client.SignOut();
    // Keeps Init from signing the player straight back in at the next start.
    Prefs::SetInt(UseGameServices, 0);
    return true;
}

bool GameServicesController::IsSignedIn() { return sdk::GameServices::Get().IsAuthenticated(); }

void GameServicesController::SetHighScore(std::int32_t Pow)
{
    // Computed and logged before the sign-in test, so the log shows the score even when it is not
    // reported.
    const std::int64_t score = ScoreOf(Pow);
    Log::Info(fmt::format("Score is {}", score));
    sdk::IGameServicesClient& client = sdk::GameServices::Get();
    if (!client.IsAuthenticated())
    {
        Log::Warning("User is not authenticated");
        return;
    }
    client.ReportScore(score, LeaderboardID(), [](bool bSuccess) {
        if (bSuccess)
        {
            Log::Info("Reported score successfully");
        }
        else
        {
            Log::Warning("Failed to report score");
        }
    });
}

void GameServicesController::ShowLeaderBoard()
{
    sdk::IGameServicesClient& client = sdk::GameServices::Get();
    if (!client.IsAuthenticated())
    {
        return;
    }
    // Has to precede the call that opens the screen, so that it opens on this leaderboard.
    client.SetDefaultLeaderboardForUI(LeaderboardID());
    client.ShowLeaderboardUI();
}
} // namespace tessel::game
