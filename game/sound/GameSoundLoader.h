#pragma once
// Renders the game's clips once they can be heard, on a worker thread, and puts them into
// the bank and the sound manager on the main thread when they are done: the effects first,
// as soon as effects are on, then only the music track that TesselSounds::InitSounds
// picked, once music is on; that track starts playing when it arrives.
//
// Nothing is rendered while the output is silent: no current mixer, a silent device
// (headless runs, or no sound device found), or the switch of the sound in question off.
// Until then the bank holds the pending lists (PendingGameSounds), so that picking a clip
// draws the same random numbers whether or not its clip exists: play does not depend on
// how far the rendering has got.
//
// The first frame goes out before any rendering starts: the loader begins on its second
// Update.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/sound/GameSoundBank.h"

#include <functional>
#include <future>
#include <optional>

namespace tessel::game
{
class SoundManager;

class GameSoundLoader final : public Component
{
public:
    Handle<TesselSounds> Bank;
    Handle<SoundManager> Sounds;
    // What renders the clips, on the worker thread (tests put cheap stand-ins here).
    std::function<GameSoundClips(int sampleRate)> RenderEffects = &RenderGameEffects;
    std::function<AudioClipPtr(int sampleRate, int index)> RenderMusicTrack;

    GameSoundLoader();

    void Update() override;

    // True while a clip is being rendered.
    bool IsRendering() const { return Effects.valid() || Music.valid(); }
    // Blocks until the rendering in progress ends and hands over what it made, as the next
    // Update would (tests and tools).
    void WaitForRendering();

private:
    // Whether anything can be heard; empty while the sound device is still opening.
    std::optional<bool> IsOutputAudible() const;
    void StartWanted(int sampleRate);
    void TakeFinished(bool bWait);

    std::future<GameSoundClips> Effects;
    std::future<AudioClipPtr> Music;
    int MusicIndex = -1; // of the track being rendered
    bool bEffectsIn = false;
    bool bMusicIn = false;
    bool bPastFirstUpdate = false;
};
} // namespace tessel::game
