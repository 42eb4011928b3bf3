#include "game/session/Persistence.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "game/framework/Constants.h"
#include "game/framework/LangPreference.h"
#include "game/session/CryptoKeys.h"
#include "game/session/VisitedTimesWrapper.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>
#include <utility>

namespace tessel::game
{
static_assert(Persistence::DTFormat == DateTime::MonthDayYearFormat);

namespace
{
constexpr std::int64_t MinSecondsBetweenVisits = 30 * 60;
constexpr std::int32_t HourWhenNothingStored = 11;
} // namespace

bool Persistence::IsHasSavedLang() { return LangPreference::IsSaved(); }

Lang Persistence::GetLang() { return LangPreference::Get(); }

void Persistence::SetLang(Lang value) { LangPreference::Set(value); }

void Persistence::AddVisitedTime(const DateTime& time)
{
    assert(time.IsValid());
    const DateTime lastActive = GetLastActiveTime();
    const DateTime now = WallClock::Now();
    // A last visit in the future (the clock was set back) also counts as too recent.
    if (lastActive != DateTime::MinValue() &&
        now.ToTotalSeconds() - lastActive.ToTotalSeconds() < MinSecondsBetweenVisits)
    {
        return;
    }

    VisitedTimesWrapper wrapper;
    if (Prefs::HasKey(Constants::UserPrefKeys::VisitedTime))
    {
        const std::string text = Prefs::GetString(Constants::UserPrefKeys::VisitedTime);
        if (!text.empty())
        {
            if (std::optional<VisitedTimesWrapper> stored = VisitedTimesWrapper::FromJson(text))
            {
                wrapper = std::move(*stored);
            }
        }
    }
    // A stored record too short for this hour is padded with zeros to a full day, so the
    // visit still counts and the counters it had are kept; longer ones keep their tail.
    const std::size_t hour = static_cast<std::size_t>(time.Hour);
    if (wrapper.VisitedTimes.size() <= hour)
    {
        wrapper.VisitedTimes.resize(VisitedTimesWrapper::HourCount, 0);
    }
    std::int32_t& counter = wrapper.VisitedTimes[hour];
    if (counter < std::numeric_limits<std::int32_t>::max())
    {
        ++counter;
    }
    Prefs::SetString(Constants::UserPrefKeys::VisitedTime, wrapper.ToJson());
    SetLastActiveTime();
}

std::int32_t Persistence::GetMostVisitedTime()
{
    if (!Prefs::HasKey(Constants::UserPrefKeys::VisitedTime))
    {
        return HourWhenNothingStored;
    }
    const std::optional<VisitedTimesWrapper> wrapper =
        VisitedTimesWrapper::FromJson(Prefs::GetString(Constants::UserPrefKeys::VisitedTime));
    if (!wrapper)
    {
        return HourWhenNothingStored;
    }
    const std::vector<std::int32_t>& counters = wrapper->VisitedTimes;
    if (counters.size() < 2)
    {
        return 0;
    }
    // Counters past hour 23 are no hour of the day; the answer must be one.
    const std::size_t count = std::min(counters.size(), VisitedTimesWrapper::HourCount);
    std::size_t best = 0;
    for (std::size_t i = 1; i < count; ++i)
    {
        // Strictly greater: on equal counts the earliest hour wins.
        if (counters[i] > counters[best])
        {
            best = i;
        }
    }
    return static_cast<std::int32_t>(best);
}

DateTime Persistence::GetTimeFromPersist(std::string_view text)
{
    if (text.empty())
    {
        return DateTime::MinValue();
    }
    const std::optional<DateTime> parsed = DateTime::ParseMonthDayYear(text);
    if (!parsed)
    {
        Log::Info("Error parsing Time!");
        return DateTime::MinValue();
    }
    return *parsed;
}

void Persistence::SaveTimeToPersist(std::string_view key, const DateTime& time)
{
    Prefs::SetString(key, time.FormatMonthDayYear());
}

DateTime Persistence::GetLastActiveTime()
{
    return GetTimeFromPersist(Prefs::GetString(Constants::UserPrefKeys::LastActiveTime));
}

void Persistence::SetLastActiveTime() { SaveTimeToPersist(Constants::UserPrefKeys::LastActiveTime, WallClock::Now()); }

std::string Persistence::CryptoKey() { return CryptoKeys::MakeCryptoKey(CryptoKeys::PrefsSuffixLength); }
} // namespace tessel::game
