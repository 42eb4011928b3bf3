#pragma once
// The game's built-in clips, rendered from code (SoundRecipes.h), and the step that puts
// them into a scene's sound bank. At start-up the bank gets the pending lists (every clip
// still missing) and a GameSoundLoader renders the clips off the main thread once they can
// be heard. Rendering all of them takes about 0.15 s of one core in an optimised build
// (bench/AudioBench.cpp), most of it the two music tracks.
#include "engine/audio/AudioClip.h"

namespace tessel::game
{
class TesselSounds;

struct GameSoundClips
{
    AudioClipList Music;
    AudioClipList UIClick;
    AudioClipList Launch;
    AudioClipList SimpleHit;
    AudioClipList SuccHit; // by rising pitch
    AudioClipList Doubler;
    AudioClipList Bomb;
};

// Every clip: the music tracks render on other threads while the effects render on this one.
GameSoundClips RenderGameSounds(int sampleRate = 44100);
// The effects alone (Music stays empty).
GameSoundClips RenderGameEffects(int sampleRate);
// The lists as RenderGameSounds makes them, with nullptr for every clip: a pick from a list
// draws the same random numbers before its clips exist as after.
GameSoundClips PendingGameSounds();
void FillSoundBank(TesselSounds& bank, const GameSoundClips& clips);
} // namespace tessel::game
