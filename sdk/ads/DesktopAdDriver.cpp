/*
 * Passes the engine's frame updates and destruction on to the network, unless its pointer is null.
 */
#include "sdk/ads/DesktopAdDriver.h"

#include "sdk/ads/DesktopAdNetwork.h"

namespace tessel::sdk
{
void DesktopAdDriver::Update()
{
    if (Network)
    {
        Network->Tick();
    }
}

void DesktopAdDriver::OnDestroy()
{
    if (Network)
    {
        Network->OnDriverDestroyed();
    }
}
} // namespace tessel::sdk
