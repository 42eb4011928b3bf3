#pragma once
// Reading the on-device event files back in tests.
#include "tests/engine/prefs/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tessel::test
{
inline std::vector<std::string> FileLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(file));
    std::string line;
    while (std::getline(in, line))
    {
        lines.push_back(line);
    }
    return lines;
}

// The event lines of an event file, as JSON; the session line is left out.
inline std::vector<nlohmann::json> EventLines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> events;
    for (const std::string& line : FileLines(file))
    {
        nlohmann::json value = nlohmann::json::parse(line);
        if (value.contains("event"))
        {
            events.push_back(std::move(value));
        }
    }
    return events;
}
} // namespace tessel::test
