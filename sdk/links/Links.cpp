/*
 * Hands out the link service in use and holds the rule for which links may be passed on. Get
 * returns the installed service or, failing that, a platform one built on first use. The services
 * ask CheckAllowed before opening a link; it applies IsAllowed and logs a refused link through
 * Printable.
 */
#include "sdk/links/Links.h"

#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "sdk/links/web/WebLinks.h"
#else
#include "sdk/links/DesktopLinks.h"
#endif

#include <algorithm>
#include <cctype>
#include <string>

namespace tessel::sdk
{
namespace
{
ILinks* Installed = nullptr;

constexpr std::string_view AllowedSchemes[] = {"http://", "https://", "market://"};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// A log line must stay one line whatever the link holds.
std::string Printable(std::string_view link)
{
    std::string text(link.substr(0, 512));
    for (char& c : text)
    {
        // Read as unsigned: where char is signed, a UTF-8 byte such as 0xC3 would be negative and
        // pass for a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
        {
            c = '?';
        }
    }
    return text;
}
} // namespace

ILinks& Links::Get()
{
    if (Installed)
    {
        return *Installed;
    }
#ifdef __EMSCRIPTEN__
    static WebLinks platform;
#else
    static DesktopLinks platform;
#endif
    return platform;
}

void Links::Install(ILinks* service) { Installed = service; }

bool Links::IsAllowed(std::string_view link)
{
    // White space or control characters have no place in a link, and a browser or store
    // handler reading one argument must not see several.
    if (std::any_of(link.begin(), link.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7f;
        }))
    {
        return false;
    }
    return std::any_of(std::begin(AllowedSchemes), std::end(AllowedSchemes), [link](std::string_view scheme) {
        return StartsWithIgnoringCase(link, scheme) && link.size() > scheme.size();
    });
}

bool Links::CheckAllowed(std::string_view link)
{
    if (IsAllowed(link))
    {
        return true;
    }
    Log::Warning("Link refused (only http, https and market links are opened): " + Printable(link));
    return false;
}
} // namespace tessel::sdk
