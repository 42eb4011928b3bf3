/*
 * Holds one program-wide pointer to the attribution SDK in use; while it is null, calls go to a
 * desktop one built on first use.
 */
#include "sdk/attribution/Attribution.h"

#include "sdk/attribution/DesktopAttribution.h"

namespace tessel::sdk
{
namespace
{
IAttribution* Installed = nullptr;
} // namespace

IAttribution& Attribution::Get() { return Installed ? *Installed : Desktop(); }

void Attribution::Install(IAttribution* sdk) { Installed = sdk; }

DesktopAttribution& Attribution::Desktop()
{
    static DesktopAttribution desktop;
    return desktop;
}
} // namespace tessel::sdk
