#include "sdk/gameservices/GameServices.h"

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "sdk/gameservices/DesktopGameServices.h"

namespace tessel::sdk
{
namespace
{
IGameServicesClient* Installed = nullptr;
ILeaderboardScreen* Screen = nullptr;
} // namespace

IGameServicesClient& GameServices::Get()
{
    if (Installed)
    {
        return *Installed;
    }
    // Kept beside the preference store: on disk when it is, in memory when it is.
    static DesktopGameServices desktop(Prefs::IsPersistent() ? DataFolder::Get() : std::filesystem::path());
    return desktop;
}

void GameServices::Install(IGameServicesClient* client) { Installed = client; }

void GameServices::SetLeaderboardScreen(ILeaderboardScreen* screen) { Screen = screen; }

ILeaderboardScreen* GameServices::GetLeaderboardScreen() { return Screen; }
} // namespace tessel::sdk
