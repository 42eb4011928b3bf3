#pragma once
// Local times as the stand-in services store them: "yyyy-MM-ddTHH:mm:ss".
#include "engine/core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessel::sdk
{
class LocalTimeText
{
public:
    static std::string Format(const DateTime& time);
    // Exactly that form, for a date that exists; nothing otherwise.
    static std::optional<DateTime> Parse(std::string_view text);
};
} // namespace tessel::sdk
