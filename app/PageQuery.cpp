/*
 * Turns a query string into run settings in one pass: each part between '&' signs is split,
 * decoded, matched by name and converted by a strict number or word parser. A part that fails adds
 * a warning and leaves its setting as it was, so parsing never stops early. When a name is
 * repeated, the last valid value wins.
 */
#include "app/PageQuery.h"

#include "engine/core/HexDigit.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tessel
{
namespace
{
// '+' is a space and %XX a byte; a '%' not followed by two hex digits stays as it is.
std::string Decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
        {
            out += ' ';
        }
        else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0)
        {
            // Two hex digits make one byte: "%41" is 4 * 16 + 1 = 65, 'A'. The loop's own step
            // passes the '%', so only the two digits are skipped here.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

template <class T>
std::optional<T> WholeNumber(const std::string& text)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number that fits T: "12x" stops before the end, and an
    // overflowing value sets the error. A minus sign is refused for unsigned types but accepted
    // for signed ones, so callers check the range.
    if (error != std::errc() || at != end || text.empty())
    {
        return std::nullopt;
    }
    return value;
}

// Plain decimals only: strtod would also take leading space, a sign and hex forms.
std::optional<double> PositiveSeconds(const std::string& text)
{
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.') ||
        text.find_first_of("xX") != std::string::npos)
    {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Comparing the end with the full size also refuses text with a decoded zero byte inside,
    // where strtod stops. An overflow gives infinity and is refused too.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0.0)
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

PageQuery PageQuery::Parse(std::string_view query)
{
    PageQuery page;
    if (!query.empty() && query.front() == '?')
    {
        query.remove_prefix(1);
    }
    while (!query.empty())
    {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        // Without another '&' the rest becomes empty, which ends the loop.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        // Stray separators, as in "a&&b", are skipped without a warning.
        if (part.empty())
        {
            continue;
        }
        const std::size_t equals = part.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' stays part of the text. Only
        // the first '=' splits: "seed=1=2" has the value "1=2", which is refused.
        const std::string name = Decoded(part.substr(0, equals));
        const bool bHasValue = equals != std::string_view::npos;
        const std::string value = bHasValue ? Decoded(part.substr(equals + 1)) : std::string();
        // Quotes the part as it arrived, still encoded, cut to 200 bytes and with control
        // characters replaced.
        const auto refuse = [&](std::string_view why) {
            // One short log line whatever the address holds.
            std::string shown(part.substr(0, 200));
            for (char& c : shown)
            {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                {
                    c = '?';
                }
            }
            page.Warnings.push_back("The page address's \"" + shown + "\" is ignored: " + std::string(why));
        };
        if (name == "autoplay" || name == "fixed")
        {
            // The bare name, "1" and "true" switch the flag on; "fixed=0" is refused, as is
            // "fixed=" with its empty value.
            if (bHasValue && value != "1" && value != "true")
            {
                refuse("it takes no value");
                continue;
            }
            (name == "autoplay" ? page.bAutoplay : page.bFixedStep) = true;
        }
        else if (name == "seed")
        {
            if (const std::optional<std::uint64_t> seed = WholeNumber<std::uint64_t>(value))
            {
                page.Seed = *seed;
            }
            else
            {
                refuse("the seed is a whole number from 0");
            }
        }
        else if (name == "skill")
        {
            if (const std::optional<BotSkill> skill = ParseBotSkill(value))
            {
                page.Skill = *skill;
            }
            else
            {
                refuse("the skill is random, casual or expert");
            }
        }
        else if (name == "frames")
        {
            const std::optional<long long> frames = WholeNumber<long long>(value);
            // The parser lets negative numbers through for this signed type, so zero and below are
            // refused here.
            if (frames && *frames > 0)
            {
                page.Frames = *frames;
            }
            else
            {
                refuse("frames is a whole number from 1");
            }
        }
        else if (name == "seconds")
        {
            if (const std::optional<double> seconds = PositiveSeconds(value))
            {
                page.Seconds = *seconds;
            }
            else
            {
                refuse("seconds is a number above 0");
            }
        }
        else
        {
            refuse("not a setting of the page");
        }
    }
    return page;
}
} // namespace tessel
