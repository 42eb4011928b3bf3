#pragma once
// Where the game finds the haptics service. Until one is installed, a desktop service is
// used (a connected game controller rumbles; otherwise nothing happens).
#include "sdk/haptics/IHaptics.h"

namespace tessel::sdk
{
class Haptics
{
public:
    static IHaptics& Get();
    // Not owned; nullptr goes back to the desktop service.
    static void Install(IHaptics* service);
};
} // namespace tessel::sdk
