#pragma once
// Where the game finds the event-analytics SDK's shared reporter. Until one is installed,
// the desktop stand-in is used (DesktopEventAnalytics: a JSON-lines file in the folder it
// was opened on; nothing is kept before it is opened).
#include "sdk/analytics/IEventAnalytics.h"

namespace tessel::sdk
{
class DesktopEventAnalytics;

class EventAnalytics
{
public:
    static IEventAnalytics* GetReporter();
    // Not owned; nullptr goes back to the desktop stand-in.
    static void Install(IEventAnalytics* reporter);
    // The desktop stand-in, for the program to open on its data folder.
    static DesktopEventAnalytics& Desktop();
};
} // namespace tessel::sdk
