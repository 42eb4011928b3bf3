#pragma once
// A local civil date and time to the second: proleptic Gregorian calendar, years 1 to
// 9999, no time zone and no leap seconds. Values are plain data; the factory functions
// and arithmetic never produce an invalid one.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel
{
struct DateTime
{
    int Year = 1;
    int Month = 1; // 1-12
    int Day = 1;   // 1 to the length of the month
    int Hour = 0;  // 0-23
    int Minute = 0;
    int Second = 0;

    // The text form read and written by FormatMonthDayYear / ParseMonthDayYear.
    static constexpr std::string_view MonthDayYearFormat = "MM/dd/yyyy HH:mm";

    // 0001-01-01 00:00:00, also what an unknown time reads as.
    static DateTime MinValue() { return DateTime{}; }
    // 9999-12-31 23:59:59.
    static DateTime MaxValue() { return DateTime{9999, 12, 31, 23, 59, 59}; }

    // Nothing when the fields do not name a real moment (month 13, 30 February, hour 24, ...).
    static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    bool IsValid() const;
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // Seconds since MinValue(); the value must be valid.
    std::int64_t ToTotalSeconds() const;
    // The moment `totalSeconds` after MinValue(), clamped to [MinValue(), MaxValue()].
    static DateTime FromTotalSeconds(std::int64_t totalSeconds);

    // Both clamp to [MinValue(), MaxValue()] instead of leaving the calendar.
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime AddMinutes(std::int64_t minutes) const;

    // "MM/dd/yyyy HH:mm"; seconds are dropped.
    std::string FormatMonthDayYear() const;
    // Accepts exactly "MM/dd/yyyy HH:mm": two-digit month, day, hour (00-23) and minute,
    // four-digit year, no other characters; the date must exist. Seconds read as 0.
    static std::optional<DateTime> ParseMonthDayYear(std::string_view text);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};
} // namespace tessel
