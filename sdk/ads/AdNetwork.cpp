/*
 * Keeps one program-wide pointer to the network in use, with a desktop network as the fallback
 * when it is null.
 */
#include "sdk/ads/AdNetwork.h"

#include "sdk/ads/DesktopAdNetwork.h"

namespace tessel::sdk
{
namespace
{
IAdNetwork* Installed = nullptr;
} // namespace

IAdNetwork& AdNetwork::Get()
{
    if (Installed)
    {
        return *Installed;
    }
    // Built on first need; the fixed seed repeats its draws.
    static DesktopAdNetwork desktop{DesktopAdSettings{}, 0};
    return desktop;
}

void AdNetwork::Install(IAdNetwork* network) { Installed = network; }

ScopedAdNetwork::ScopedAdNetwork(IAdNetwork& network) : Previous(Installed) { Installed = &network; }

ScopedAdNetwork::~ScopedAdNetwork() { Installed = Previous; }
} // namespace tessel::sdk
