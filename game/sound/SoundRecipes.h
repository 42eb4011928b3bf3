#pragma once
// The game's sounds, synthesised from code at start-up: every clip is made here from
// the engine's synthesiser, always the same for the same sample rate. Effects are mono,
// music is stereo; effect peaks leave headroom for the mixer, music sits well below them.
#include "engine/audio/AudioClip.h"

namespace tessel::game::sound
{
// Short, soft clicks for buttons.
AudioClipList MakeClickClips(int sampleRate);
// Whooshes of a cube or perk leaving the launch spot.
AudioClipList MakeLaunchClips(int sampleRate);
// Knocks of a cube hitting something without merging, from soft to hard.
AudioClipList MakeHitClips(int sampleRate);
// Merge pops, ordered by rising pitch along a major pentatonic scale: index i suits a
// merge into a higher power than index i - 1.
AudioClipList MakeMergeClips(int sampleRate);
// Rising sparkles of a doubler hitting a cube.
AudioClipList MakeDoublerClips(int sampleRate);
// Bomb blasts.
AudioClipList MakeBombClips(int sampleRate);
// The background music: calm stereo tracks of 30 s or more that loop without a seam.
AudioClipList MakeMusicTracks(int sampleRate);
} // namespace tessel::game::sound
