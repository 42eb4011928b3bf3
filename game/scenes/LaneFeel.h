#pragma once
// How the lane plays, with the cube's own physics (CubeLook) and the field's (FieldLook):
// the launch, the hop of a merged cube and the aiming range. Chosen so that a game is won
// by aiming and lost by carelessness: a throw that misses stops where it hits and crowds
// the lane, a merge's hop reaches a partner a cube or two away (so that chains follow a
// well placed throw), and the pile of unmatched cubes grows toward the player until one is
// pushed over the near edge. The figures that came of it are in the README (bot skills).
#include "game/scenes/FieldLook.h"

#include <glm/glm.hpp>

namespace tessel::game::LaneFeel
{
// The launch, in the field's frame: with a mass of 1 the launch velocity. The cube flies
// without gravity or friction until its first contact, so drag alone slows it: it reaches
// the far wall in about half a second and meets it at about 15 units a second.
inline constexpr glm::vec3 StartForce{0.0f, 0.0f, 18.0f};
// A merged cube's hop: its height range (an aimed hop's y too) keeps it in the air for
// about three quarters of a second, so that it lands on a partner up to two cubes away and
// short of farther ones. With no partner: a little to either side and on down the lane.
inline constexpr glm::vec3 RandomForceMin{-1.5f, 3.5f, 0.5f};
inline constexpr glm::vec3 RandomForceMax{1.5f, 4.1f, 2.5f};
// The forward push of an aimed hop is at least this: a partner nearer the player pulls the
// cube back by at most one unit a second, so a hop rarely carries a cube over the edge.
inline constexpr float ZMinVelocity = -1.0f;
// The loaded cube's sideways stop either side of the middle: a little inside the walls.
inline constexpr float AimLimit = FieldLayout::LaneHalfWidth - FieldLayout::CubeHalfSize - 0.2f;
} // namespace tessel::game::LaneFeel
