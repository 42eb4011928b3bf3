#pragma once
#include <cstdint>

namespace tessel::game
{
// The languages the game can show, stored by value under the preference "Lang".
// NUM is their count, not a language.
enum class Lang : std::int32_t
{
    en = 0,
    ru = 1,
    NUM = 2
};
} // namespace tessel::game
