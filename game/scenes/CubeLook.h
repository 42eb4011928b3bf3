#pragma once
// The object templates of the launchable objects: the number cube and the two perks.
// Each is a template root (Scene::CreateTemplate) carrying the look and the physics
// parts; the game adds its own components to it before the pool copies it.
//
// Child names (direct children of the template root):
//   "Texts"  the cube's labels parent; its children "Top", "Bottom", "Front" (turned to
//            the player, local -z), "Back" (+z), "Left" (-x), "Right" (+x) each carry a
//            TextLabel3D. The bomb and the doubler have one too, with their glyphs.
//   "Trail"  a TrailRenderer; inactive in the template (show it on launch).
//   "Fuse"   the bomb only: the fuse on its top, with the looping "Spark" under it.
//
// Physics (Rigidbody on the root, BoxCollider of 1 x 1 x 1 object units, so 1.2 at the
// resting scale): gravity off and rotation frozen in the template, as a waiting and a
// flying object expect until their first contact.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace tessel::game
{
namespace CubeLook
{
inline constexpr const char* TextsName = "Texts";
inline constexpr const char* TrailName = "Trail";
inline constexpr const char* FuseName = "Fuse";

// Every launchable object: a mass of 1 makes impulses read as velocities. Linear drag
// 0.5 loses about 40 % of a launch's speed per second of flight, so a launch still
// crosses the lane while a merge hop settles within a second; angular drag 1 stops a
// tumbling cube within about a second.
inline constexpr float Mass = 1.0f;
inline constexpr float Drag = 0.5f;
inline constexpr float AngularDrag = 1.0f;
// Bullet multiplies both sides' values: cube on floor friction 1.35 (a cube that is hit
// stops within a cube length or two instead of sliding into the pile's far end), cube on
// wall 0.07 (slides along), cube on cube 0.2; bounce off a wall 0.14, off a cube 0.04
// (a throw that misses stops at what it hits), off the floor 0.
inline constexpr float Friction = 0.45f;
inline constexpr float Bounce = 0.2f;

// A label's font size on a face one unit across, for numbers of one and two digits; longer
// ones are narrowed (to LabelMinWidthScale at most) and then shrunk until their ink fits a
// square of LabelRoom on the face, so that every number up to seven digits stays on its
// face with a margin, as tall as it can be.
inline constexpr float LabelSize = 0.5f;
inline constexpr float LabelRoom = 0.7f;
inline constexpr float LabelMinWidthScale = 0.82f;
// Labels stand this far out of the face centre, just in front of the surface.
inline constexpr float LabelOffset = 0.505f;
} // namespace CubeLook

// The number cube, tagged "Cube": a rounded box whose renderer gets its colour per power
// through "_MainColor", labels on all six faces, and a flight trail. `pow` only sets the
// template's own colour and texts (2^pow), so that it looks right before the game sets them.
SceneObject& BuildCubeTemplate(Scene& scene, int pow = 1);
// Tagged "Bomb": a dark ball with a skull on top and on four sides, a fuse and a glowing spark.
SceneObject& BuildBombTemplate(Scene& scene);
// Tagged "Doubler": a golden cube with "x2" on every face and a soft glint around it.
SceneObject& BuildDoublerTemplate(Scene& scene);
} // namespace tessel::game
