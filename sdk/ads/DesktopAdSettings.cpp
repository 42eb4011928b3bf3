/*
 * Turns the text of the --ads option into settings, one comma-separated entry at a time. Parse
 * starts from the defaults and picks a reader by the entry's key; the reader checks the range and
 * then writes either the field or the error. The first bad entry ends the parse without a result,
 * and when a key is given twice the later value stays.
 */
#include "sdk/ads/DesktopAdSettings.h"

#include <fmt/format.h>

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tessel::sdk
{
namespace
{
// Drops spaces only; a tab stays and makes the key or the number unreadable.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text must be a number, so "1.5s" and "" both fail. `out` may have been written even
// then, which is why the callers read into a local first.
bool ParseNumber(std::string_view text, double& out)
{
    // from_chars accepts no leading '+', and neither do we; it reads "inf" and "nan",
    // which no setting takes.
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no from_chars for doubles; strtod (C locale there)
    // reads the same decimal forms once a sign, space or hex prefix is ruled out.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' || text.front() == '.') ||
        text.find_first_of("xXpP") != std::string_view::npos)
    {
        return false;
    }
    // strtod needs a terminating zero, which a view into the middle of the option text does not
    // have.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(out);
#else
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
#endif
}

bool ParseInteger(std::string_view text, int& out)
{
    // The end check turns away "3.5", where reading stops at the point; a value too large for int
    // fails through the error code.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}
} // namespace

std::optional<DesktopAdSettings> DesktopAdSettings::Parse(std::string_view text, std::string& error)
{
    DesktopAdSettings settings;
    while (!Trim(text).empty())
    {
        // For "fill=0, length=3" the entry is "fill=0" and the rest " length=3", whose space is
        // trimmed on the next pass. Without a comma the entry is all that remains, and the empty
        // rest ends the loop.
        const std::size_t comma = text.find(',');
        const std::string_view entry = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (entry.empty())
        {
            continue; // "fill=0,,length=3" or a trailing comma
        }
        // Only the first '=' splits; a second one stays in the value and fails the number check.
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
        {
            error = fmt::format("--ads: \"{}\" is not KEY=VALUE", entry);
            return std::nullopt;
        }
        const std::string_view key = Trim(entry.substr(0, equals));
        const std::string_view value = Trim(entry.substr(equals + 1));
        const auto fraction = [&](float& field) {
            double number = 0.0;
            // ParseNumber has already refused NaN, which would slip through both comparisons here.
            if (!ParseNumber(value, number) || number < 0.0 || number > 1.0)
            {
                error = fmt::format("--ads: {} takes a chance from 0 to 1, not \"{}\"", key, value);
                return false;
            }
            field = static_cast<float>(number);
            return true;
        };
        const auto seconds = [&](float& field, double low, double high) {
            double number = 0.0;
            if (!ParseNumber(value, number) || number < low || number > high)
            {
                error = fmt::format("--ads: {} takes seconds from {} to {}, not \"{}\"", key, low, high, value);
                return false;
            }
            field = static_cast<float>(number);
            return true;
        };
        bool bRead = false;
        if (key == "latency")
        {
            bRead = seconds(settings.LoadSeconds, 0.0, 60.0);
        }
        else if (key == "fill")
        {
            bRead = fraction(settings.FillRate);
        }
        else if (key == "fail-display")
        {
            bRead = fraction(settings.DisplayFailureRate);
        }
        else if (key == "refuse-show")
        {
            bRead = fraction(settings.RefuseShowRate);
        }
        else if (key == "length")
        {
            bRead = seconds(settings.VideoSeconds, 1.0, 120.0);
        }
        else if (key == "code")
        {
            // 0 is what the game reads as "no error".
            bRead = ParseInteger(value, settings.DisplayErrorCode) && settings.DisplayErrorCode != 0;
            // A refused value may already stand in the field, but the settings are then thrown
            // away as a whole.
            if (!bRead)
            {
                error = fmt::format("--ads: code takes a whole number other than 0, not \"{}\"", value);
            }
        }
        else
        {
            error = fmt::format("--ads: unknown setting \"{}\" (latency, fill, fail-display, code, length, "
                                "refuse-show)",
                                key);
        }
        if (!bRead)
        {
            return std::nullopt;
        }
    }
    return settings;
}
} // namespace tessel::sdk
