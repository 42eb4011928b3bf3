#pragma once
// Plays one of the game's sounds (a random clip of the type) on the sound manager, when
// one is running; without it the call does nothing. The sound types are the sound bank's
// (TesselSounds::ESoundType).
#include "game/framework/TesselSounds.h"

namespace tessel::game
{
class GameSounds
{
public:
    static void Play(ESoundType type);
};
} // namespace tessel::game
