#pragma once
// The game's built-in clips, rendered from code (SoundRecipes.h), and the step that puts
// them into a scene's sound bank. The scene that holds the bank calls
//     FillSoundBank(*bank, RenderGameSounds(sampleRate));
// Rendering everything takes a few tens of milliseconds in an optimised build
// (bench/AudioBench.cpp measures it).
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

// The music tracks render on other threads while the effects render on this one.
GameSoundClips RenderGameSounds(int sampleRate = 44100);
void FillSoundBank(TesselSounds& bank, const GameSoundClips& clips);
} // namespace tessel::game
