#pragma once
// Plays one of the game's sounds (a random clip of the type) on the sound manager, when
// one is running; without it the call does nothing.
#include <cstdint>

namespace tessel::game
{
enum class ESoundType : std::int32_t
{
    UI_CLICK = 0,
    LAUNCH = 1,
    SIMPLE_HIT = 2,
    SUCCESS_HIT = 3,
    DOUBLER = 4,
    BOMB = 5
};

class GameSounds
{
public:
    static void Play(ESoundType type);
};
} // namespace tessel::game
