#pragma once
// The shape of a punch: a value knocked toward `start + punch` that springs back and rings
// around its start, ending exactly on it.
//
// With V = vibrato (at least 1) and E = elasticity (in [0, 1]), the eased progress p in
// [0, 1] is split into 2V half-swings of equal length. Half-swing k (k = 0 … 2V − 1) covers
// p in [k / 2V, (k + 1) / 2V] and is one arch of a sine:
//
//     offset(p) = s_k · a_k · sin(π · (2V·p − k)),   a_k = 1 − k / 2V,
//     s_k = +1 for even k (toward the punch), −E for odd k (past the start).
//
// The punched value is start + punch · offset(p). So the value reaches start + punch exactly
// at p = 1 / 4V, swings back past the start by E times the (linearly decayed) amplitude,
// and repeats V times; every swing begins and ends on the start, and offset(1) is exactly 0.
// E = 1 swings as far past the start as toward the punch; E = 0 never passes the start.
// The tween's easing turns time into p, so it shapes how fast the swings come.
namespace tessel
{
// offset(p) above; p is clamped to [0, 1], vibrato to at least 1, elasticity to [0, 1].
float PunchOffset(float progress, int vibrato, float elasticity);
} // namespace tessel
