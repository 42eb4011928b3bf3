/*
 * Makes the key text for stored records from a random part kept in the preferences and a fixed
 * part from the build settings. RandomBytes feeds NewGuidText, InstallationKeyText stores that
 * text once, and MakeCryptoKey appends the suffix. The stored text must stay as it is, since a
 * record written under one key cannot be read back with another.
 */
#include "game/session/CryptoKeys.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/framework/Constants.h"

#include <array>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <exception>
#include <random>
#include <string_view>

namespace tessel::game
{
namespace
{
std::array<std::uint8_t, 16> RandomBytes()
{
    std::array<std::uint8_t, 16> bytes{};
    try
    {
        std::random_device device;
        for (std::size_t i = 0; i < bytes.size(); i += 4)
        {
            // Each 32-bit word fills four bytes, lowest first: 0x11223344 becomes 44 33 22 11. If
            // the device throws partway, the fallback below overwrites all 16 bytes.
            const std::uint32_t word = device();
            for (std::size_t j = 0; j < 4; ++j)
            {
                bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
            }
        }
        return bytes;
    }
    catch (const std::exception&)
    {
        // No entropy source: the key only has to differ between installations, so a
        // generator seeded from the clock and an address serves.
        Log::Warning("No system random source; the installation key is made from the clock.");
    }
    std::seed_seq seed{static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()),
                       static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&bytes))};
    std::mt19937 generator(seed);
    for (std::uint8_t& byte : bytes)
    {
        byte = static_cast<std::uint8_t>(generator());
    }
    return bytes;
}
} // namespace

std::string CryptoKeys::NewGuidText()
{
    std::array<std::uint8_t, 16> bytes = RandomBytes();
    // The masks keep the random low bits and fix the high ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Hyphens go before bytes 4, 6, 8 and 10, giving 32 digits and 4 hyphens, the 36
        // characters reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10)
        {
            text.push_back('-');
        }
        text.push_back(Hex[bytes[i] >> 4]);
        text.push_back(Hex[bytes[i] & 0x0f]);
    }
    return text;
}

std::string CryptoKeys::InstallationKeyText()
{
    if (!Prefs::HasKey(Constants::UserPrefKeys::UserEKey))
    {
        // Written only when absent, so later calls and later runs get the same text.
        Prefs::SetString(Constants::UserPrefKeys::UserEKey, NewGuidText());
    }
    return Prefs::GetString(Constants::UserPrefKeys::UserEKey);
}

std::string CryptoKeys::MakeCryptoKey(std::size_t suffixLength)
{
    const std::string_view suffix = BuildSettings::Get("SaveKeySuffix");
    assert(suffixLength <= SaveGameSuffixLength && suffix.size() >= suffixLength);
    // The GUID's 36 characters plus a suffix of 12 or 11 make a key of 48 or 47.
    return InstallationKeyText() + std::string(suffix.substr(0, suffixLength));
}
} // namespace tessel::game
