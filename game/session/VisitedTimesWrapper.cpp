/*
 * Converts the visits-per-hour record to and from its JSON text. Writing is a plain dump of the
 * counter list under one member name. Reading returns either a complete record or nothing: a
 * single bad counter rejects the whole text, so the caller never gets a partly filled list.
 */
#include "game/session/VisitedTimesWrapper.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace tessel::game
{
namespace
{
constexpr const char* MemberName = "visitedTimes";
}

std::string VisitedTimesWrapper::ToJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json[MemberName] = VisitedTimes;
    return json.dump();
}

std::optional<VisitedTimesWrapper> VisitedTimesWrapper::FromJson(std::string_view text)
{
    // The text is outside input: parse without exceptions and check every type.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
    {
        return std::nullopt;
    }
    VisitedTimesWrapper wrapper;
    const auto member = json.find(MemberName);
    if (member == json.end())
    {
        return wrapper;
    }
    if (!member->is_array())
    {
        return std::nullopt;
    }
    // Drops the 24 default zeros, which would otherwise stay in front of the stored counters:
    // [5,2] must give 2 entries, not 26.
    wrapper.VisitedTimes.clear();
    for (const nlohmann::json& counter : *member)
    {
        // The parser marks non-negative integers as unsigned, so this branch takes them and the
        // next one only negatives. A number such as 3.0 is a float and is rejected.
        if (counter.is_number_unsigned())
        {
            if (counter.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            {
                return std::nullopt;
            }
        }
        else if (counter.is_number_integer())
        {
            const std::int64_t value = counter.get<std::int64_t>();
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            {
                return std::nullopt;
            }
        }
        else
        {
            return std::nullopt;
        }
        wrapper.VisitedTimes.push_back(static_cast<std::int32_t>(counter.get<std::int64_t>()));
    }
    return wrapper;
}
} // namespace tessel::game
