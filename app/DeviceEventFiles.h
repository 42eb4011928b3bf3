#pragma once
// The on-device event files of a run: while this lives, the desktop event-analytics and
// attribution stand-ins write "analytics.jsonl" and "attribution.jsonl" into the data
// folder; at its end everything still buffered is written and the files are closed.
#include <filesystem>

namespace tessel
{
class DeviceEventFiles
{
public:
    explicit DeviceEventFiles(const std::filesystem::path& dataFolder);
    ~DeviceEventFiles();
    DeviceEventFiles(const DeviceEventFiles&) = delete;
    DeviceEventFiles& operator=(const DeviceEventFiles&) = delete;
};
} // namespace tessel
