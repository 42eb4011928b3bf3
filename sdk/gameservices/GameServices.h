#pragma once
// Where the game finds its game-services client, and where it hands the client the screen
// that draws leaderboards. Until a client is installed, the desktop client of the data
// folder is used (in memory when the preference store is).
#include "sdk/gameservices/IGameServicesClient.h"

namespace tessel::sdk
{
class GameServices
{
public:
    static IGameServicesClient& Get();
    // Not owned; nullptr goes back to the desktop client.
    static void Install(IGameServicesClient* client);

    // The screen the client shows leaderboards on; not owned, nullptr for none.
    static void SetLeaderboardScreen(ILeaderboardScreen* screen);
    static ILeaderboardScreen* GetLeaderboardScreen();
};
} // namespace tessel::sdk
