/*
 * Passes the type to the sound manager with index -1, a random clip.
 */
#include "game/core/GameSounds.h"

#include "game/framework/SoundManager.h"

namespace tessel::game
{
void GameSounds::Play(ESoundType type)
{
    if (SoundManager* sounds = SoundManager::I())
    {
        sounds->PlaySound(type, -1);
    }
}
} // namespace tessel::game
