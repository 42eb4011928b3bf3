#pragma once
// Build settings: identifiers, addresses and secrets that stay out of the code. Their
// values come from config/build-settings.json (or the file named by the CMake option
// TESSEL_BUILD_SETTINGS) and are compiled in.
#include <cstddef>
#include <string_view>

namespace tessel
{
namespace detail
{
struct BuildSettingEntry
{
    const char* Key;
    const char* Value;
};
extern const BuildSettingEntry BuildSettingEntries[];
extern const std::size_t BuildSettingCount;
} // namespace detail

class BuildSettings
{
public:
    // The value under `key`; asserts in debug builds and returns "" when the key is unknown,
    // since a missing key is a mistake in the settings file, not a run-time condition.
    static std::string_view Get(std::string_view key);
    static bool Has(std::string_view key);
};
} // namespace tessel
