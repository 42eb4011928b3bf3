/*
 * Turns a bot skill into its option text and back; parsing compares exactly with what ToString
 * returns, so both directions share one spelling and "Expert" yields nothing.
 */
#include "app/BotSkill.h"

namespace tessel
{
std::optional<BotSkill> ParseBotSkill(std::string_view text)
{
    for (BotSkill skill : {BotSkill::Random, BotSkill::Casual, BotSkill::Expert})
    {
        if (text == ToString(skill))
        {
            return skill;
        }
    }
    return std::nullopt;
}

std::string_view ToString(BotSkill skill)
{
    switch (skill)
    {
    case BotSkill::Random:
        return "random";
    case BotSkill::Casual:
        return "casual";
    case BotSkill::Expert:
        return "expert";
    }
    return "expert";
}
} // namespace tessel
