#pragma once
// Connects the game to the platform's game services (sdk::GameServices): signs the player
// in (at start, or from the settings panel), signs out, reports the largest number of each
// finished game to the one leaderboard (build setting "LeaderboardID") and opens the
// leaderboard screen. No state of its own: the client holds the signed-in state, and the
// preference "UseGPGS" (1, also when absent: sign in at start; 0: the player signed out)
// remembers what the player wants.
//
// Log lines: "Score is <n>" (info), "User is not authenticated" (warning), "Reported score
// successfully", "Failed to report score", and warnings "Sign-in starts (signed in: <flag>)"
// and "Sign-in result: <flag>, <status>".
#include <cstdint>
#include <string_view>

namespace tessel::game
{
class GameServicesController
{
public:
    // At start-up: sets the client up and signs in, unless the player signed out.
    static void Init();
    // The settings panel's button when signed out: true when a sign-in was started (the
    // answer comes later); false when already signed in.
    static bool SignIn();
    // The same button when signed in: true when the player was signed out.
    static bool SignOut();
    // What that button shows ("Log out" when true, "Log in" otherwise).
    static bool IsSignedIn();
    // At every game over: reports 2^Pow when signed in; dropped (with a warning) otherwise.
    static void SetHighScore(std::int32_t Pow);
    // The header's leaderboard button: only when signed in.
    static void ShowLeaderBoard();

    static std::string_view LeaderboardID();
    // 2^Pow as a 64-bit number, computed in single precision (exact for the game's powers);
    // 0 for negative powers, the largest 64-bit number past it.
    static std::int64_t ScoreOf(std::int32_t Pow);

private:
    static void SetUpClient();
};
} // namespace tessel::game
