#pragma once
// The record under the preference "VisitedTime": how many visits were counted in each
// hour of the day (index = local hour 0-23), stored as {"visitedTimes":[...]}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
struct VisitedTimesWrapper
{
    static constexpr std::size_t HourCount = 24;

    // JSON member "visitedTimes". A stored record may hold any number of counters and
    // is kept as it is; readers index it with care.
    std::vector<std::int32_t> VisitedTimes = std::vector<std::int32_t>(HourCount, 0);

    std::string ToJson() const;
    // Nothing unless `text` is a JSON object whose "visitedTimes", when present, is an
    // array of int32 numbers. A missing member leaves the 24 zeros of a new record.
    static std::optional<VisitedTimesWrapper> FromJson(std::string_view text);
};
} // namespace tessel::game
