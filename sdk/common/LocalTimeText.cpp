/*
 * Writes a DateTime as fixed-width text and reads it back by fixed offsets. Zero-padded fields,
 * largest unit first, make the texts sort in time order.
 */
#include "sdk/common/LocalTimeText.h"

#include <fmt/format.h>

#include <cctype>

namespace tessel::sdk
{
namespace
{
// The caller makes sure that at + digits lies inside the text. "07" gives 0, then 0 * 10 + 7 = 7.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& value)
{
    value = 0;
    for (std::size_t i = at; i < at + digits; ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
        {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}
} // namespace

std::string LocalTimeText::Format(const DateTime& time)
{
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", time.Year, time.Month, time.Day, time.Hour, time.Minute,
                       time.Second);
}

std::optional<DateTime> LocalTimeText::Parse(std::string_view text)
{
    // The length is tested first, so the fixed indexes after it are in range.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, 0, 4, year) || !ReadNumber(text, 5, 2, month) || !ReadNumber(text, 8, 2, day) ||
        !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) || !ReadNumber(text, 17, 2, second))
    {
        return std::nullopt;
    }
    // Digits alone do not make a date: 2023-02-30 passes the checks above and is left to Make.
    return DateTime::Make(year, month, day, hour, minute, second);
}
} // namespace tessel::sdk
