#pragma once
// The game's built-in clips, rendered from code (SoundRecipes.h), and the step that puts
// them into a scene's sound bank. The scene that holds the bank calls
//     FillSoundBank(*bank, RenderGameSounds(sampleRate));
// Rendering everything takes about 0.12 s of wall time in an optimised build on three
// threads (the two music tracks and the effects; BM_RenderGameSounds in
// bench/AudioBench.cpp), about 0.6 s in a debug build.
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
