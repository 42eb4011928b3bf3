#pragma once
// Where the game finds the advertising network SDK. Until one is installed, the desktop
// network with its default settings is used (DesktopAdNetwork.h).
#include "sdk/ads/IAdNetwork.h"

namespace tessel::sdk
{
class AdNetwork
{
public:
    static IAdNetwork& Get();
    // Not owned; nullptr goes back to the default desktop network.
    static void Install(IAdNetwork* network);
};

// Installs `network` for its own lifetime, and puts back what was installed before.
class ScopedAdNetwork
{
public:
    explicit ScopedAdNetwork(IAdNetwork& network);
    ~ScopedAdNetwork();
    ScopedAdNetwork(const ScopedAdNetwork&) = delete;
    ScopedAdNetwork& operator=(const ScopedAdNetwork&) = delete;

private:
    IAdNetwork* Previous;
};
} // namespace tessel::sdk
