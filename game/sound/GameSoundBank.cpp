/*
 * Renders the game's clips into one plain struct and copies its lists into a scene's sound bank.
 * Rendering does not touch the bank, so the two steps can run at different times.
 */
#include "game/sound/GameSoundBank.h"

#include "game/framework/TesselSounds.h"
#include "game/sound/SoundRecipes.h"

#include <future>

namespace tessel::game
{
GameSoundClips RenderGameSounds(int sampleRate)
{
    GameSoundClips clips;
    // The tracks are most of the work; they need nothing the effects touch.
    std::future<AudioClipList> music = std::async(std::launch::async, [sampleRate] { return sound::MakeMusicTracks(sampleRate); });
    clips.UIClick = sound::MakeClickClips(sampleRate);
    clips.Launch = sound::MakeLaunchClips(sampleRate);
    clips.SimpleHit = sound::MakeHitClips(sampleRate);
    clips.SuccHit = sound::MakeMergeClips(sampleRate);
    clips.Doubler = sound::MakeDoublerClips(sampleRate);
    clips.Bomb = sound::MakeBombClips(sampleRate);
    // Waits for the music thread and rethrows an exception raised there, so the struct is returned
    // only when complete.
    clips.Music = music.get();
    return clips;
}

void FillSoundBank(TesselSounds& bank, const GameSoundClips& clips)
{
    bank.UIMusic = clips.Music;
    bank.UIClick = clips.UIClick;
    bank.Launch = clips.Launch;
    bank.SimpleHit = clips.SimpleHit;
    bank.SuccHit = clips.SuccHit;
    bank.Doubler = clips.Doubler;
    bank.Bomb = clips.Bomb;
}
} // namespace tessel::game
