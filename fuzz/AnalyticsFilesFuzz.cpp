// The analytics files of the data folder as `tessel --stats` reads them: analytics.jsonl
// and attribution.jsonl, the input split between them at its first NUL byte.
#include "FuzzSupport.h"
#include "app/EventStats.h"
#include "sdk/analytics/DesktopEventAnalytics.h"

#include <cstdlib>
#include <system_error>

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    const std::filesystem::path folder = fuzz::ScratchFolder() / "analytics";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    const std::string_view text = fuzz::Text(data, size);
    const std::size_t split = text.find('\0');
    fuzz::WriteBytes(folder / std::string(sdk::DesktopEventAnalytics::FileName), text.substr(0, split));
    if (split != std::string_view::npos)
    {
        fuzz::WriteBytes(folder / "attribution.jsonl", text.substr(split + 1));
    }
    const EventStats stats = EventStats::Read(folder);
    if (stats.Sessions < 0 || stats.Games < 0 || stats.UnreadableLines < 0)
    {
        std::abort();
    }
    (void)stats.Report(folder);
    return 0;
}
