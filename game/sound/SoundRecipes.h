#pragma once
// The game's sounds, synthesised from code: every clip is made here from the engine's
// synthesiser, always the same for the same sample rate. Effects are mono, music is
// stereo; effect peaks leave headroom for the mixer, music sits well below them.
//
// The counts say how many clips each function makes, so that a list can be laid out
// before its clips exist.
#include "engine/audio/AudioClip.h"

namespace tessel::game::sound
{
inline constexpr int ClickClipCount = 2;
inline constexpr int LaunchClipCount = 3;
inline constexpr int HitClipCount = 4;
inline constexpr int MergeClipCount = 8;
inline constexpr int DoublerClipCount = 2;
inline constexpr int BombClipCount = 2;
inline constexpr int MusicTrackCount = 2;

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
// Background music track `index` (below MusicTrackCount): a calm stereo loop of 30 s or
// more without a seam, for a device at `sampleRate`; made at half that rate when it is even
// (nothing in it lies higher), which the mixer interpolates up. About 70 ms of work in an
// optimised build.
AudioClipPtr MakeMusicTrack(int sampleRate, int index);
// Every track, in index order (made on two threads).
AudioClipList MakeMusicTracks(int sampleRate);
} // namespace tessel::game::sound
