/*
 * Builds the game's clip lists, either rendered or as null placeholders of equal length, and
 * copies them into a bank. The lengths agree only while the count constants match what the recipe
 * functions return, so changing how many clips a recipe makes means changing its constant too.
 */
#include "game/sound/GameSoundBank.h"

#include "game/framework/TesselSounds.h"
#include "game/sound/BackgroundWork.h"
#include "game/sound/SoundRecipes.h"

#include <future>

namespace tessel::game
{
GameSoundClips RenderGameSounds(int sampleRate)
{
    // The tracks are most of the work; they need nothing the effects touch.
    std::future<AudioClipList> music =
        RunInBackground([sampleRate] { return sound::MakeMusicTracks(sampleRate); });
    GameSoundClips clips = RenderGameEffects(sampleRate);
    // Blocks until the music is done and rethrows anything its task threw, so no caller sees clips
    // with the music half made.
    clips.Music = music.get();
    return clips;
}

GameSoundClips RenderGameEffects(int sampleRate)
{
    GameSoundClips clips;
    clips.UIClick = sound::MakeClickClips(sampleRate);
    clips.Launch = sound::MakeLaunchClips(sampleRate);
    clips.SimpleHit = sound::MakeHitClips(sampleRate);
    clips.SuccHit = sound::MakeMergeClips(sampleRate);
    clips.Doubler = sound::MakeDoublerClips(sampleRate);
    clips.Bomb = sound::MakeBombClips(sampleRate);
    return clips;
}

GameSoundClips PendingGameSounds()
{
    const auto pending = [](int count) { return AudioClipList(static_cast<std::size_t>(count)); };
    GameSoundClips clips;
    clips.Music = pending(sound::MusicTrackCount);
    clips.UIClick = pending(sound::ClickClipCount);
    clips.Launch = pending(sound::LaunchClipCount);
    clips.SimpleHit = pending(sound::HitClipCount);
    clips.SuccHit = pending(sound::MergeClipCount);
    clips.Doubler = pending(sound::DoublerClipCount);
    clips.Bomb = pending(sound::BombClipCount);
    return clips;
}

void FillSoundBank(TesselSounds& bank, const GameSoundClips& clips)
{
    // Replaces whole lists, so an empty list in `clips` wipes the bank's; music worth keeping has
    // to be copied into `clips` first.
    bank.UIMusic = clips.Music;
    bank.UIClick = clips.UIClick;
    bank.Launch = clips.Launch;
    bank.SimpleHit = clips.SimpleHit;
    bank.SuccHit = clips.SuccHit;
    bank.Doubler = clips.Doubler;
    bank.Bomb = clips.Bomb;
}
} // namespace tessel::game
