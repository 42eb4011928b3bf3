/*
 * Turns a number of seconds or a millisecond span into timer text. The overloads taking seconds
 * round through ToSpan, and the text forms all cut the span up with Split and print each part with
 * Two. The versions without a postfix argument read one shared list, which SetTimePostfixes and
 * ResetTimePostfixes change for later calls.
 */
#include "game/framework/TimerFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tessel::game
{
namespace
{
// Created on first use and handed out by reference, so the setters below change the same list that
// TimeIds returns.
std::vector<std::string>& Postfixes()
{
    static std::vector<std::string> ids = {"d", "h", "m", "s"};
    return ids;
}

struct SpanParts
{
    std::int64_t Days = 0;
    std::int64_t Hours = 0;
    std::int64_t Minutes = 0;
    std::int64_t Seconds = 0;
};

// Division truncates toward zero, so every part of a negative span is negative or zero.
SpanParts Split(std::chrono::milliseconds span)
{
    // Milliseconds left over are dropped: 59,900 ms counts as 59 seconds. For 90,061 seconds the
    // parts are 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second.
    const std::int64_t totalSeconds = span.count() / 1000;
    SpanParts parts;
    parts.Days = totalSeconds / 86400;
    parts.Hours = totalSeconds / 3600 % 24;
    parts.Minutes = totalSeconds / 60 % 60;
    parts.Seconds = totalSeconds % 60;
    return parts;
}

// At least two digits; a negative number keeps its sign in front ("-05").
std::string Two(std::int64_t value)
{
    // The sign is written separately because a width of 2 would count it as a digit place and
    // print -5 as "-5".
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}
} // namespace

const std::vector<std::string>& TimerFormat::TimeIds() { return Postfixes(); }

std::chrono::milliseconds TimerFormat::ToSpan(double seconds)
{
    const double milliseconds = std::round(seconds * 1000.0); // std::round: halves away from zero
    // Not a number, or past what the split can hold: kept in range rather than undefined.
    constexpr double Limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    // Infinities give zero too, including one produced by the multiplication above.
    if (!std::isfinite(milliseconds))
    {
        return std::chrono::milliseconds(0);
    }
    // The clamp must come before the cast, since converting a double outside the integer's range
    // is undefined behaviour.
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::clamp(milliseconds, -Limit, Limit)));
}

std::string TimerFormat::ShortTime(double seconds) { return ShortTime(ToSpan(seconds), TimeIds()); }

std::string TimerFormat::ShortTime(std::chrono::milliseconds span, const std::vector<std::string>& postfixes)
{
    assert(postfixes.size() >= 4);
    const SpanParts parts = Split(span);
    // Compared with zero rather than tested for being positive, so negative spans choose their
    // units the same way.
    if (parts.Days != 0)
    {
        return Two(parts.Days) + postfixes[0] + " " + Two(parts.Hours) + postfixes[1];
    }
    if (parts.Hours != 0)
    {
        return Two(parts.Hours) + postfixes[1] + " " + Two(parts.Minutes) + postfixes[2];
    }
    return Two(parts.Minutes) + postfixes[2] + " " + Two(parts.Seconds) + postfixes[3];
}

std::string TimerFormat::LongTime(double seconds) { return LongTime(ToSpan(seconds), TimeIds()); }

std::string TimerFormat::LongTime(std::chrono::milliseconds span, const std::vector<std::string>& postfixes)
{
    assert(postfixes.size() >= 4);
    const SpanParts parts = Split(span);
    std::string text;
    if (parts.Days != 0)
    {
        text = Two(parts.Days) + postfixes[0] + " ";
    }
    // Hours are printed even when zero; only the days part is optional.
    return text + Two(parts.Hours) + postfixes[1] + " " + Two(parts.Minutes) + postfixes[2] + " " +
           Two(parts.Seconds) + postfixes[3];
}

std::string TimerFormat::TimeWithoutLocale(double seconds)
{
    const SpanParts parts = Split(ToSpan(seconds));
    if (parts.Days != 0)
    {
        return Two(parts.Days) + ":" + Two(parts.Hours) + ":" + Two(parts.Minutes) + ":" + Two(parts.Seconds);
    }
    if (parts.Hours != 0)
    {
        return Two(parts.Hours) + ":" + Two(parts.Minutes) + ":" + Two(parts.Seconds);
    }
    return Two(parts.Minutes) + ":" + Two(parts.Seconds);
}

void TimerFormat::SetTimePostfixes(const std::vector<std::string>& newTimeIds)
{
    // A shorter list is ignored and the current one kept, so the formatters can index entries 0 to
    // 3.
    if (newTimeIds.size() > 3)
    {
        Postfixes() = newTimeIds;
    }
}

void TimerFormat::ResetTimePostfixes() { Postfixes() = {"d", "h", "m", "s"}; }
} // namespace tessel::game
