/*
 * Passes fixed and configured links to the link service, and scrambles text by XOR on UTF-16 code
 * units. The UTF-8 form of the scrambler goes through ToUtf16, the UTF-16 overload and ToUtf8.
 * Both conversions let surrogates without a partner through, since XOR can turn an ordinary
 * character into one and the second pass needs it back unchanged.
 */
#include "game/framework/Utils.h"

#include "engine/core/BuildSettings.h"
#include "engine/render/text/Utf8.h"
#include "sdk/links/Links.h"

namespace tessel::game
{
namespace
{
constexpr std::string_view StoreLinkPrefix = "market://details?id=";
constexpr std::string_view PolicyPath = "/policy.html";

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }


// A 3-byte sequence for a surrogate (ED A0..BF xx), which strict decoders refuse; scrambled
// text carries them, so they are read back here before the strict decoder sees the rest.
bool ReadGeneralisedSurrogate(std::string_view text, std::size_t& position, char16_t& unit)
{
    // A false return leaves position untouched, so the caller can decode the same bytes the
    // ordinary way.
    if (position + 3 > text.size())
    {
        return false;
    }
    const auto b0 = static_cast<unsigned char>(text[position]);
    const auto b1 = static_cast<unsigned char>(text[position + 1]);
    const auto b2 = static_cast<unsigned char>(text[position + 2]);
    if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80)
    {
        return false;
    }
    // ED A0 80 gives 0xD000 | 0x0800 | 0 = 0xD800.
    unit = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
    position += 3;
    return true;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size())
    {
        char16_t surrogate = 0;
        if (ReadGeneralisedSurrogate(text, position, surrogate))
        {
            units.push_back(surrogate);
            continue;
        }
        char32_t codePoint = 0;
        NextCodePoint(text, position, codePoint);
        if (codePoint >= 0x10000)
        {
            // U+1F600 leaves the offset 0xF600, which splits into 0xD83D and 0xDE00.
            const char32_t offset = codePoint - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return units;
}

std::string ToUtf8(std::u16string_view units)
{
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char32_t unit = units[i];
        // A proper pair must be joined into one code point; a half without its partner is written
        // alone below. The bounds test comes before the look at the next unit.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
        {
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00));
            ++i;
        }
        else
        {
            AppendUtf8(text, unit);
        }
    }
    return text;
}
} // namespace

void Utils::OpenURL(std::string_view link, std::string_view /*pageTitle*/) { sdk::Links::Get().Open(link); }

void Utils::OpenGameStoreUrl()
{
    // The joined string is a temporary that lives until OpenURL returns, long enough for the view
    // it takes.
    OpenURL(std::string(StoreLinkPrefix) + std::string(BuildSettings::Get("ApplicationId")));
}

void Utils::OpenTermsAndPrivacyUrl()
{
    OpenURL("https://" + std::string(BuildSettings::Get("MakerSiteHost")) + std::string(PolicyPath));
}

void Utils::OpenSocialPageUrl() { OpenURL(BuildSettings::Get("SocialPageUrl")); }

std::optional<std::u16string> Utils::XorEncryption(std::u16string_view encryptMe, std::int32_t key)
{
    if (encryptMe.empty())
    {
        return std::nullopt;
    }
    // Going through unsigned gives negative keys a defined mask: -1 becomes 0xFFFF. A key whose
    // low 16 bits are zero leaves the text as it was.
    const auto mask = static_cast<char16_t>(static_cast<std::uint32_t>(key) & 0xFFFFu);
    std::u16string result(encryptMe);
    for (char16_t& unit : result)
    {
        unit = static_cast<char16_t>(unit ^ mask);
    }
    return result;
}

std::optional<std::string> Utils::XorEncryption(std::string_view encryptMe, std::int32_t key)
{
    if (encryptMe.empty())
    {
        return std::nullopt;
    }
    const std::optional<std::u16string> scrambled = XorEncryption(std::u16string_view(ToUtf16(encryptMe)), key);
    // Dereferencing needs no check: ToUtf16 adds at least one unit for non-empty text, so the
    // overload returns a value.
    return ToUtf8(*scrambled);
}
} // namespace tessel::game
