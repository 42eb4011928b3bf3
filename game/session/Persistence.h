#pragma once
// Language, visits per hour and stored time texts, kept as preferences.
#include "engine/core/DateTime.h"
#include "game/framework/Lang.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessel::game
{
class Persistence
{
public:
    // The form of every stored time.
    static constexpr std::string_view DTFormat = "MM/dd/yyyy HH:mm";

    // True when "Lang" exists.
    static bool IsHasSavedLang();
    // "Lang", default en; a stored number that names no language reads as en.
    static Lang GetLang();
    static void SetLang(Lang value);

    // Counts a visit at `time`'s hour, unless the last counted visit was less than
    // 30 minutes before now (wall clock).
    static void AddVisitedTime(const DateTime& time);
    // The hour with the most counted visits, the earliest on ties; 11 when nothing
    // readable is stored, 0 when fewer than 2 counters are stored.
    static std::int32_t GetMostVisitedTime();
    // The time in `text` (DTFormat); MinValue() for an empty or unreadable text.
    static DateTime GetTimeFromPersist(std::string_view text);
    static void SaveTimeToPersist(std::string_view key, const DateTime& time);

private:
    friend class PersistenceTestAccess;

    static DateTime GetLastActiveTime();
    static void SetLastActiveTime();
    static std::string CryptoKey();
};
} // namespace tessel::game
