/*
 * Answers what the local time is through one shared slot for a replacement clock: an empty slot
 * falls through to the system clock, and a scoped override saves the slot's content and puts it
 * back, so nested scopes must end in reverse order of creation.
 */
#include "engine/core/WallClock.h"

#include <algorithm>
#include <cassert>
#include <ctime>
#include <utility>

namespace tessel
{
namespace
{
std::function<DateTime()>& Override()
{
    static std::function<DateTime()> clock;
    return clock;
}
} // namespace

DateTime WallClock::SystemNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
    {
        return DateTime::MinValue();
    }
    DateTime result;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    result.Year = local.tm_year + 1900;
    result.Month = local.tm_mon + 1;
    result.Day = local.tm_mday;
    result.Hour = local.tm_hour;
    result.Minute = local.tm_min;
    // A leap second reads as 60; the calendar here has none.
    result.Second = std::min(local.tm_sec, 59);
    return result.IsValid() ? result : DateTime::MinValue();
}

DateTime WallClock::Now()
{
    const std::function<DateTime()>& clock = Override();
    return clock ? clock() : SystemNow();
}

void WallClock::SetOverride(std::function<DateTime()> clock) { Override() = std::move(clock); }

void WallClock::ResetOverride() { Override() = nullptr; }

WallClock::ScopedOverride::ScopedOverride(DateTime fixedTime) : Previous(Override()), Fixed(fixedTime)
{
    assert(fixedTime.IsValid());
    // The lambda reads Fixed through this, so a later Set() shows in the next Now().
    Override() = [this] { return Fixed; };
}

WallClock::ScopedOverride::~ScopedOverride() { Override() = std::move(Previous); }

void WallClock::ScopedOverride::Set(DateTime fixedTime)
{
    assert(fixedTime.IsValid());
    Fixed = fixedTime;
}
} // namespace tessel
