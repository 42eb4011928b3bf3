/*
 * Searches the compiled-in table from the front, so the first of two equal keys wins; the returned
 * view points at the entry's own string.
 */
#include "engine/core/BuildSettings.h"

#include <cassert>

namespace tessel
{
// Lets a caller test for an optional key without reaching the assert in Get.
bool BuildSettings::Has(std::string_view key)
{
    for (std::size_t i = 0; i < detail::BuildSettingCount; ++i)
    {
        if (key == detail::BuildSettingEntries[i].Key)
        {
            return true;
        }
    }
    return false;
}

std::string_view BuildSettings::Get(std::string_view key)
{
    for (std::size_t i = 0; i < detail::BuildSettingCount; ++i)
    {
        if (key == detail::BuildSettingEntries[i].Key)
        {
            return detail::BuildSettingEntries[i].Value;
        }
    }
    assert(false && "unknown build setting");
    return {};
}
} // namespace tessel
