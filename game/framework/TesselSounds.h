#pragma once
// The game's sound bank: the clip lists of every sound type, set in the scene (see
// game/sound/GameSoundBank.h for the built-in clips), and the background music tracks.
// InitSounds hands the table to the sound manager and starts one track picked at random.
// A list may hold nullptr for a clip not rendered yet (GameSoundLoader fills them in).
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <map>
#include <memory>

namespace tessel::game
{
class SoundManager;

class TesselSounds : public Component
{
public:
    // The game's sound types; the manager's table is keyed by these values as integers.
    enum ESoundType : std::int32_t
    {
        UI_CLICK = 0,    // a button with a click sound; effects switched back on
        LAUNCH = 1,      // the loaded cube or perk is launched
        SIMPLE_HIT = 2,  // a launched cube hits something without merging
        SUCCESS_HIT = 3, // two cubes merge
        DOUBLER = 4,     // a doubler hits a cube
        BOMB = 5         // a bomb goes off
    };

    AudioClipList UIMusic; // music tracks; at least one
    AudioClipList UIClick;
    AudioClipList Launch;
    AudioClipList SimpleHit;
    AudioClipList SuccHit;
    AudioClipList Doubler;
    AudioClipList Bomb;

    // The index in UIMusic of the track InitSounds picked; -1 before (or without tracks).
    int MusicIndex = -1;

    // Builds the table of the six types from the lists above and installs it in `SM`
    // with a uniformly random music track.
    void InitSounds(SoundManager& SM);
    // The table of the six types from the lists as they are now.
    std::shared_ptr<const std::map<std::int32_t, AudioClipList>> MakeTable() const;
};

using ESoundType = TesselSounds::ESoundType;
} // namespace tessel::game
