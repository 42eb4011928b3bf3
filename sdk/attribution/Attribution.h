#pragma once
// Where the game finds the install-attribution SDK. Until one is installed, the desktop
// stand-in is used (DesktopAttribution: a JSON-lines file in the folder it was opened on).
#include "sdk/attribution/IAttribution.h"

namespace tessel::sdk
{
class DesktopAttribution;

class Attribution
{
public:
    static IAttribution& Get();
    // Not owned; nullptr goes back to the desktop stand-in.
    static void Install(IAttribution* sdk);
    // The desktop stand-in, for the program to open on its data folder.
    static DesktopAttribution& Desktop();
};
} // namespace tessel::sdk
