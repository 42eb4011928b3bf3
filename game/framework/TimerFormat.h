#pragma once
// Short texts for timers: a two-unit form (5 min 7 s is "05m 07s"), a full form with every
// unit and a clock form with colons. Seconds are rounded to the nearest millisecond
// (halves away from zero) and split into days, hours (0-23), minutes and seconds (0-59);
// each number has at least two digits ("05", "123"), a negative one keeps its sign
// ("-05"), and every unit of a negative span is negative ("-01m -05s").
//
// The unit postfixes (days, hours, minutes, seconds) default to "d", "h", "m", "s"; the
// localisation replaces them per language through SetTimePostfixes. Main thread only.
#include <chrono>
#include <string>
#include <vector>

namespace tessel::game
{
class TimerFormat
{
public:
    // Days, hours, minutes, seconds.
    static const std::vector<std::string>& TimeIds();

    // The two largest units from the first non-zero one down to minutes ("01d 01h",
    // "01h 02m", "01m 05s", "00m 00s").
    static std::string ShortTime(double seconds);
    // `postfixes` holds at least four entries.
    static std::string ShortTime(std::chrono::milliseconds span, const std::vector<std::string>& postfixes);
    // Every unit, days only when not zero ("01d 01h 01m 01s", "00h 01m 05s").
    static std::string LongTime(double seconds);
    static std::string LongTime(std::chrono::milliseconds span, const std::vector<std::string>& postfixes);
    // Units joined by ':' from the first non-zero one down to minutes ("01:01:01:01",
    // "01:02:05", "01:05").
    static std::string TimeWithoutLocale(double seconds);

    // Keeps `newTimeIds` only when it has at least four entries (later ones are unused).
    static void SetTimePostfixes(const std::vector<std::string>& newTimeIds);
    // Back to "d", "h", "m", "s" (tests).
    static void ResetTimePostfixes();

    // `seconds` rounded to whole milliseconds, halves away from zero (0 for a value that is
    // not a number, a span of about 146 000 years at the most).
    static std::chrono::milliseconds ToSpan(double seconds);
};
} // namespace tessel::game
