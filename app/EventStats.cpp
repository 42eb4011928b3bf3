/*
 * Folds the records of two JSON-lines logs into counters and formats them as text. ReadLines opens
 * the files and sorts out bad lines for both logs, while the lambdas in Read pick out the fields
 * that count. The first pass gathers sessions and rewarded-video results from the analytics log,
 * the second the largest numbers from the attribution log; both add to the same count of
 * unreadable lines. Report only prints what Read has gathered.
 */
#include "app/EventStats.h"

#include "sdk/analytics/DesktopEventAnalytics.h"
#include "sdk/analytics/EventLogFile.h"
#include "sdk/attribution/DesktopAttribution.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <functional>
#include <set>

namespace tessel
{
namespace
{
// Calls `line` with every line of the kept older file, then of the current one, that is a
// JSON object; counts the others.
void ReadLines(const std::filesystem::path& folder, const std::string& fileName, std::int64_t& unreadable,
               const std::function<void(const nlohmann::json&)>& line)
{
    for (const std::string& name : {sdk::EventLogFile::RolledFileName(fileName), fileName})
    {
        // A file that does not exist leaves the stream failed, so the loop below runs zero times
        // and a fresh folder yields zero counts instead of an error.
        std::ifstream in(folder / name, std::ios::binary);
        std::string text;
        while (std::getline(in, text))
        {
            if (text.empty())
            {
                continue;
            }
            // The false turns exceptions off: a broken line, such as one cut short, comes back as
            // discarded. An array or a bare number parses but has no keys to look up, so it counts
            // as unreadable too.
            const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
            if (value.is_discarded() || !value.is_object())
            {
                ++unreadable;
                continue;
            }
            line(value);
        }
    }
}

// Gives an empty string for a missing key and for a value that is not a string, so callers can
// compare without checking first.
std::string Text(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}
} // namespace

EventStats EventStats::Read(const std::filesystem::path& dataFolder)
{
    EventStats stats;
    std::set<std::string> sessions;
    ReadLines(dataFolder, sdk::DesktopEventAnalytics::FileName, stats.UnreadableLines, [&](const nlohmann::json& line) {
        // Taken before the filter below, so that sessions without any video count too. The set
        // makes a session that spans the older and the current file count once.
        if (const std::string session = Text(line, "session"); !session.empty())
        {
            sessions.insert(session);
        }
        const auto params = line.find("params");
        if (params == line.end() || !params->is_object() || Text(*params, "ad_type") != "rewarded")
        {
            return;
        }
        const std::string event = Text(line, "event");
        // Looking up a placement creates its entry even when the event turns out to count nothing;
        // the erase after this pass removes such empty rows.
        PlacementStats& placement = stats.Placements[Text(*params, "placement")];
        if (event == "video_ads_started")
        {
            ++placement.Offered;
        }
        else if (event == "video_ads_watch")
        {
            const std::string result = Text(*params, "result");
            if (result == "watched")
            {
                ++placement.Watched;
            }
            else if (result == "canceled")
            {
                ++placement.Canceled;
            }
            else if (result.starts_with("error"))
            {
                // Matched by prefix, so that an error result with details after the word still
                // counts as failed.
                ++placement.Failed;
            }
        }
    });
    std::erase_if(stats.Placements, [](const auto& entry) {
        const PlacementStats& p = entry.second;
        return p.Offered == 0 && p.Watched == 0 && p.Canceled == 0 && p.Failed == 0;
    });
    stats.Sessions = static_cast<std::int64_t>(sessions.size());

    double sum = 0.0;
    ReadLines(dataFolder, sdk::DesktopAttribution::FileName, stats.UnreadableLines, [&](const nlohmann::json& line) {
        const auto params = line.find("params");
        if (Text(line, "event") != "Progress" || params == line.end() || !params->is_object())
        {
            return;
        }
        const std::string text = Text(*params, "MaxPower");
        int power = -1;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), power);
        // The power arrives as text and must be a whole number up to 62, as 1 << 63 does not fit a
        // signed 64-bit integer. "11" gives 2048; "11x" or a missing value is counted as
        // unreadable.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size() || power < 0 || power > 62)
        {
            ++stats.UnreadableLines;
            return;
        }
        const std::int64_t number = std::int64_t{1} << power;
        ++stats.Games;
        // Summed as a double because two games at power 62 would already overflow a 64-bit
        // integer.
        sum += static_cast<double>(number);
        stats.BestLargestNumber = std::max(stats.BestLargestNumber, number);
    });
    stats.AverageLargestNumber = stats.Games > 0 ? sum / static_cast<double>(stats.Games) : 0.0;
    return stats;
}

std::string EventStats::Report(const std::filesystem::path& dataFolder) const
{
    std::string out = fmt::format("Tessel statistics ({})\n", dataFolder.string());
    out += fmt::format("Sessions: {}\n", Sessions);
    if (Games > 0)
    {
        out += fmt::format("Games: {}, largest number: {:.0f} on average, best {}\n", Games, AverageLargestNumber,
                           BestLargestNumber);
    }
    else
    {
        out += "Games: 0\n";
    }
    if (Placements.empty())
    {
        out += "Rewarded videos: none offered\n";
    }
    else
    {
        out += "Rewarded videos:\n";
        // The widths must match those of the rows below to keep the columns aligned.
        out += fmt::format("  {:<16}{:>9}{:>9}{:>10}{:>8}\n", "placement", "offered", "watched", "canceled", "failed");
        for (const auto& [name, p] : Placements)
        {
            out += fmt::format("  {:<16}{:>9}{:>9}{:>10}{:>8}\n", name, p.Offered, p.Watched, p.Canceled, p.Failed);
        }
    }
    if (UnreadableLines > 0)
    {
        out += fmt::format("({} lines could not be read and were skipped)\n", UnreadableLines);
    }
    return out;
}
} // namespace tessel
