// Visit counters and dates read from preferences: "VisitedTime" (JSON counters) and
// "LastActiveTime" (a time text), as the notifications code reads and updates them.
#include "FuzzSupport.h"
#include "engine/core/DateTime.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "game/framework/Constants.h"
#include "game/session/Persistence.h"
#include "game/session/VisitedTimesWrapper.h"

#include <cstdlib>

using namespace tessel;
using namespace tessel::game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    static const bool bOpened = [] {
        Prefs::OpenInMemory();
        return true;
    }();
    (void)bOpened;
    const std::string_view text = fuzz::Text(data, size);
    // The first line is the stored time, the rest the stored counters.
    const std::size_t split = text.find('\n');
    const std::string_view time = text.substr(0, split);
    const std::string_view counters = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    (void)DateTime::ParseMonthDayYear(time);
    const DateTime parsed = Persistence::GetTimeFromPersist(time);
    if (parsed.Month < 1 || parsed.Month > 12 || parsed.Day < 1 || parsed.Day > 31 || parsed.Hour > 23)
    {
        std::abort();
    }
    (void)VisitedTimesWrapper::FromJson(counters);
    Prefs::SetString(Constants::UserPrefKeys::LastActiveTime, time);
    Prefs::SetString(Constants::UserPrefKeys::VisitedTime, counters);
    const std::int32_t hour = Persistence::GetMostVisitedTime();
    if (hour < 0)
    {
        std::abort();
    }
    const WallClock::ScopedOverride clock(DateTime{2027, 1, 4, 21, 30, 0});
    Persistence::AddVisitedTime(DateTime{2027, 1, 4, 21, 30, 0});
    (void)Persistence::GetMostVisitedTime();
    return 0;
}
