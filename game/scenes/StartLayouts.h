#pragma once
// The start layouts: the cubes already on the field when a new game begins, and how they
// drop into place one after another.
#include <glm/glm.hpp>

#include <vector>

namespace tessel::game
{
// One cube of a layout: its resting position in field (cube parent) coordinates and its power.
struct StartCubeSpot
{
    glm::vec3 Pos{0.0f};
    int Pow = 1;
};

// Five layouts of 5 to 8 cubes each, every cube in drop order. All lie in the far part of
// the lane (z 3.2 to 6.9, |x| at most 2.6), resting on the floor (y 0), at least 1.5 apart
// along x or z (cubes are 1.2 across, so none touch), with powers 1 to 5.
// Each has a 2 in the open for the first launched cube (which is always a 2) and pairs
// of equal cubes close by, so that the first hits start chains of merges.
std::vector<std::vector<StartCubeSpot>> StartLayouts();

namespace StartDrop
{
// Field height each cube drops from: above the top of the screen, so cubes fall in.
inline constexpr float FallTime = 7.0f;
// Length of one cube's drop, seconds.
inline constexpr float Duration = 0.45f;
// Stagger between cubes, seconds: an eight-cube layout has landed after 1.29 s.
inline constexpr float Delay = 0.12f;
} // namespace StartDrop

// The drop's easing: progress 0 at FallTime, 1 at rest. The cube falls with growing
// speed, lands at 70 % of the time, hops back up by 4 % of the drop and settles at 1.
// Maps 0 to 0 and 1 to exactly 1.
float StartDropCurve(float t);
} // namespace tessel::game
