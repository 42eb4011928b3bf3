/*
 * Converts between calendar fields and one count of seconds since 0001-01-01, and does all
 * arithmetic on that count. AddMinutes goes through AddSeconds, which turns the date into seconds,
 * adds, and lets FromTotalSeconds clamp the sum and split it back into fields. Text takes another
 * path: ParseMonthDayYear checks the fixed layout and hands the numbers to Make, where IsValid
 * decides.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

namespace tessel
{
namespace
{
constexpr std::int64_t SecondsPerDay = 86400;

// Days from 0001-01-01 to the given date (Hinnant's days-from-civil, shifted so that
// the calendar starts in March and the leap day is the last day of the year).
std::int64_t DaysFromCivil(int year, int month, int day)
{
    // Counting the year from March puts January and February into the year before: for 0001-01-01,
    // y is 0, shiftedMonth 10 and dayOfYear 306, so the result is 306 - 719468 + 719162 = 0.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719162 is the day number of 1970-01-01 counted from 0001-01-01; the formula
    // itself counts from 1970-01-01 (its constant 719468 is from 0000-03-01).
    return era * 146097 + dayOfEra - 719468 + 719162;
}

// The inverse of DaysFromCivil: day 0 gives z = 306, yearOfEra 0 and shiftedMonth 10, which maps
// back to month 1 and so moves the year up to 1.
void CivilFromDays(std::int64_t daysSinceMin, int& year, int& month, int& day)
{
    const std::int64_t z = daysSinceMin - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Leap days are taken out before dividing by 365. Day 1460 of the era is a 29 February: (1460
    // - 1) / 365 = 3, where 1460 / 365 would already give the next year.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// Reads exactly `count` ASCII digits; std::isdigit would accept locale digits.
bool ReadDigits(std::string_view text, std::size_t offset, std::size_t count, int& value)
{
    // The caller must have checked that text reaches offset + count. On failure, value may hold
    // the digits read before the bad character.
    value = 0;
    for (std::size_t i = offset; i < offset + count; ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
        {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}
} // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month)
{
    static constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    assert(month >= 1 && month <= 12);
    if (month == 2 && IsLeapYear(year))
    {
        return 29;
    }
    return Lengths[std::clamp(month, 1, 12) - 1];
}

bool DateTime::IsValid() const
{
    // The order matters: && stops at a bad month before DaysInMonth is called with it.
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) &&
           Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59;
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second)
{
    // Month is checked first: DaysInMonth only takes real months.
    if (month < 1 || month > 12)
    {
        return std::nullopt;
    }
    const DateTime value{year, month, day, hour, minute, second};
    if (!value.IsValid())
    {
        return std::nullopt;
    }
    return value;
}

std::int64_t DateTime::ToTotalSeconds() const
{
    assert(IsValid());
    return DaysFromCivil(Year, Month, Day) * SecondsPerDay + Hour * 3600 + Minute * 60 + Second;
}

DateTime DateTime::FromTotalSeconds(std::int64_t totalSeconds)
{
    // Clamping first keeps the divisions below on non-negative numbers. For 90061 they give day 1
    // and 3661 seconds into it: 0001-01-02 01:01:01.
    const std::int64_t clamped = std::clamp<std::int64_t>(totalSeconds, 0, MaxValue().ToTotalSeconds());
    DateTime result;
    CivilFromDays(clamped / SecondsPerDay, result.Year, result.Month, result.Day);
    const std::int64_t secondOfDay = clamped % SecondsPerDay;
    result.Hour = static_cast<int>(secondOfDay / 3600);
    result.Minute = static_cast<int>(secondOfDay / 60 % 60);
    result.Second = static_cast<int>(secondOfDay % 60);
    return result;
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const
{
    const std::int64_t start = ToTotalSeconds();
    const std::int64_t span = MaxValue().ToTotalSeconds();
    // Clamp the step first so that huge steps cannot overflow the sum.
    return FromTotalSeconds(start + std::clamp<std::int64_t>(seconds, -span, span));
}

DateTime DateTime::AddMinutes(std::int64_t minutes) const
{
    // One minute more than the whole calendar spans: times 60 it cannot overflow, yet it reaches
    // either end from any date, where AddSeconds clamps.
    const std::int64_t limit = MaxValue().ToTotalSeconds() / 60 + 1;
    return AddSeconds(std::clamp<std::int64_t>(minutes, -limit, limit) * 60);
}

std::string DateTime::FormatMonthDayYear() const
{
    assert(IsValid());
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}", Month, Day, Year, Hour, Minute);
}

std::optional<DateTime> DateTime::ParseMonthDayYear(std::string_view text)
{
    // The length is compared first, so the fixed positions read here and by ReadDigits all exist.
    if (text.size() != MonthDayYearFormat.size() || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':')
    {
        return std::nullopt;
    }
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    if (!ReadDigits(text, 0, 2, month) || !ReadDigits(text, 3, 2, day) || !ReadDigits(text, 6, 4, year) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute))
    {
        return std::nullopt;
    }
    // Digits alone do not make a date: 02/30/2024 passes the checks above and is turned down by
    // Make.
    return Make(year, month, day, hour, minute, 0);
}
} // namespace tessel
