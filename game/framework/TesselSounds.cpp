/*
 * Copies the clip lists into a new table keyed by sound type and hands it to the sound manager
 * with a randomly chosen track.
 */
#include "game/framework/TesselSounds.h"

#include "engine/core/Random.h"
#include "game/framework/SoundManager.h"

namespace tessel::game
{
void TesselSounds::InitSounds(SoundManager& SM)
{
    auto table = std::make_shared<SoundManager::SoundTable>();
    table->emplace(UI_CLICK, UIClick);
    table->emplace(LAUNCH, Launch);
    table->emplace(SIMPLE_HIT, SimpleHit);
    table->emplace(SUCCESS_HIT, SuccHit);
    table->emplace(DOUBLER, Doubler);
    table->emplace(BOMB, Bomb);
    AudioClipPtr music;
    // With no tracks `music` stays null, and the manager then leaves its music source as it is.
    if (!UIMusic.empty())
    {
        music = UIMusic[static_cast<std::size_t>(Random::Global().Range(0, static_cast<int>(UIMusic.size())))];
    }
    SM.SetSoundsTable(std::move(table), std::move(music));
}
} // namespace tessel::game
