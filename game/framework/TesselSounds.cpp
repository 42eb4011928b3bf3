/*
 * Gathers the clip lists into one shared table keyed by sound type and passes it to the sound
 * manager along with the chosen music.
 */
#include "game/framework/TesselSounds.h"

#include "engine/core/Random.h"
#include "game/framework/SoundManager.h"

namespace tessel::game
{
std::shared_ptr<const std::map<std::int32_t, AudioClipList>> TesselSounds::MakeTable() const
{
    auto table = std::make_shared<SoundManager::SoundTable>();
    table->emplace(UI_CLICK, UIClick);
    table->emplace(LAUNCH, Launch);
    table->emplace(SIMPLE_HIT, SimpleHit);
    table->emplace(SUCCESS_HIT, SuccHit);
    table->emplace(DOUBLER, Doubler);
    table->emplace(BOMB, Bomb);
    return table;
}

void TesselSounds::InitSounds(SoundManager& SM)
{
    AudioClipPtr music;
    // Reset first, so with no tracks the index is -1, not one left by an earlier call, and music
    // stays null.
    MusicIndex = -1;
    if (!UIMusic.empty())
    {
        MusicIndex = Random::Global().Range(0, static_cast<int>(UIMusic.size()));
        music = UIMusic[static_cast<std::size_t>(MusicIndex)];
    }
    SM.SetSoundsTable(MakeTable(), std::move(music));
}
} // namespace tessel::game
