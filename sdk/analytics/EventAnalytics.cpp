/*
 * Resolves the shared reporter on each call from one unsynchronised pointer.
 */
#include "sdk/analytics/EventAnalytics.h"

#include "sdk/analytics/DesktopEventAnalytics.h"

namespace tessel::sdk
{
namespace
{
IEventAnalytics* Installed = nullptr;
} // namespace

IEventAnalytics* EventAnalytics::GetReporter() { return Installed ? Installed : &Desktop(); }

void EventAnalytics::Install(IEventAnalytics* reporter) { Installed = reporter; }

DesktopEventAnalytics& EventAnalytics::Desktop()
{
    // Built on first use; its destructor at program exit flushes lines still buffered.
    static DesktopEventAnalytics desktop;
    return desktop;
}
} // namespace tessel::sdk
