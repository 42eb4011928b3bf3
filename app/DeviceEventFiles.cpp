/*
 * Opens event analytics before attribution and closes them in reverse. Both are reached through
 * static accessors, so the object holds nothing itself, and its lifetime alone marks the span.
 */
#include "app/DeviceEventFiles.h"

#include "sdk/analytics/DesktopEventAnalytics.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/attribution/DesktopAttribution.h"

namespace tessel
{
DeviceEventFiles::DeviceEventFiles(const std::filesystem::path& dataFolder)
{
    sdk::EventAnalytics::Desktop().Open(dataFolder);
    sdk::Attribution::Desktop().Open(dataFolder);
}

DeviceEventFiles::~DeviceEventFiles()
{
    sdk::Attribution::Desktop().Close();
    sdk::EventAnalytics::Desktop().Close();
}
} // namespace tessel
