#pragma once
// What the address of the browser build's page asks of a run: the query string after '?',
// names and values split at '&' and '=', values percent-decoded. Known names:
//   autoplay            the bot plays (as --autoplay)
//   seed=N              seeds the random source and the bot (as --seed)
//   skill=LEVEL         random, casual or expert (as --bot-skill)
//   frames=N, seconds=S stop after N frames / S seconds of game time and print the summary
//   fixed               every frame steps exactly 1/60 s of game time
// A value that does not parse, and a name not known, are ignored with a warning each (the
// address is outside input); the rest of the query still counts.
#include "app/BotSkill.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel
{
struct PageQuery
{
    bool bAutoplay = false;
    std::optional<std::uint64_t> Seed;
    BotSkill Skill = BotSkill::Casual;
    long long Frames = 0;
    double Seconds = 0.0;
    bool bFixedStep = false;
    // One line per ignored part, for the log.
    std::vector<std::string> Warnings;

    // `query` with or without its leading '?'.
    static PageQuery Parse(std::string_view query);
};
} // namespace tessel
