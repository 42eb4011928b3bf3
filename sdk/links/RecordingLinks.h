#pragma once
// A link service that records the links passed on, for tests; it refuses what the real
// ones refuse (and logs the same warning).
#include "sdk/links/Links.h"

#include <string>
#include <vector>

namespace tessel::sdk
{
class RecordingLinks final : public ILinks
{
public:
    std::vector<std::string> Opened;
    std::vector<std::string> Refused;

    bool Open(std::string_view link) override
    {
        if (!Links::CheckAllowed(link))
        {
            Refused.emplace_back(link);
            return false;
        }
        Opened.emplace_back(link);
        return true;
    }
};

// Installs a recording service for its lifetime.
class ScopedRecordingLinks
{
public:
    ScopedRecordingLinks() { Links::Install(&Service); }
    ~ScopedRecordingLinks() { Links::Install(nullptr); }
    ScopedRecordingLinks(const ScopedRecordingLinks&) = delete;
    ScopedRecordingLinks& operator=(const ScopedRecordingLinks&) = delete;
    RecordingLinks Service;
};
} // namespace tessel::sdk
