#pragma once
// A started sound manager for tests, as the start-up sets one up: on an object of its own,
// with one effects source and a table of short constant clips, one per sound type given,
// each named as given.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/framework/SoundManager.h"
#include "tests/engine/audio/AudioTestClips.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessel::test
{
// The effects source: its mixer key tells which clips the manager plays.
inline AudioSource& StartTestSoundManager(Engine& engine,
                                          const std::vector<std::pair<std::int32_t, std::string>>& clips,
                                          bool bKeepAcrossLoads = false)
{
    SceneObject& object = engine.CreateObject("Sounds");
    if (bKeepAcrossLoads)
    {
        object.KeepAcrossLoads();
    }
    AudioSource* sfx = object.AddComponent<AudioSource>();
    game::SoundManager* manager = object.AddComponent<game::SoundManager>();
    manager->SFXSource = sfx;
    manager->Init();
    auto table = std::make_shared<game::SoundManager::SoundTable>();
    for (const auto& [type, name] : clips)
    {
        (*table)[type] = {ConstantClip(name, 441, 0.1f)};
    }
    manager->SetSoundsTable(table, nullptr);
    return *sfx;
}
} // namespace tessel::test
