/*
 * Prefers the installed service to a function-local desktop one, which is built on the first Get
 * that finds none installed.
 */
#include "sdk/haptics/Haptics.h"

#include "sdk/haptics/DesktopHaptics.h"

namespace tessel::sdk
{
namespace
{
IHaptics* Installed = nullptr;
} // namespace

IHaptics& Haptics::Get()
{
    if (Installed)
    {
        return *Installed;
    }
    static DesktopHaptics desktop;
    return desktop;
}

void Haptics::Install(IHaptics* service) { Installed = service; }
} // namespace tessel::sdk
