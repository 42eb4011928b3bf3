#pragma once
// How well the bot of --autoplay plays (see AutoPlayer).
#include <optional>
#include <string_view>

namespace tessel
{
enum class BotSkill
{
    Random,
    Casual,
    Expert,
};

// "random", "casual", "expert"; nothing for any other text.
std::optional<BotSkill> ParseBotSkill(std::string_view text);
std::string_view ToString(BotSkill skill);
} // namespace tessel
