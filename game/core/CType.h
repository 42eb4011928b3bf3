#pragma once
// The kinds of launchable object.
#include <cstdint>

namespace tessel::game
{
enum class CType : std::int32_t
{
    CUBE = 0,
    DOUBLER = 1,
    BOMB = 2
};
} // namespace tessel::game
