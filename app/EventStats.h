#pragma once
// The report of `tessel --stats`, read from the event files of a data folder (the kept
// older file first, then the current one): sessions, games ended with the average and
// the best largest number, and per placement the rewarded videos offered (shown to the
// player), watched to the end, canceled and failed to display. Lines that cannot be read
// are counted and skipped.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace tessel
{
struct PlacementStats
{
    std::int64_t Offered = 0;
    std::int64_t Watched = 0;
    std::int64_t Canceled = 0;
    std::int64_t Failed = 0;
};

struct EventStats
{
    std::int64_t Sessions = 0;
    std::int64_t Games = 0;
    double AverageLargestNumber = 0.0; // over the games ended
    std::int64_t BestLargestNumber = 0;
    std::map<std::string, PlacementStats> Placements; // rewarded videos, by placement
    std::int64_t UnreadableLines = 0;

    static EventStats Read(const std::filesystem::path& dataFolder);
    // The report as printed, ending with a line break.
    std::string Report(const std::filesystem::path& dataFolder) const;
};
} // namespace tessel
