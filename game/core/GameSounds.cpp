#include "game/core/GameSounds.h"

namespace tessel::game
{
void GameSounds::Play(ESoundType type) { (void)type; }
} // namespace tessel::game
