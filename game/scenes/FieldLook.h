#pragma once
// The 3D field of the game scene: camera, light, the walled lane, the near-edge marking,
// the dead-end volume, the cube parent and the aim line. Only the look and the static
// physics are built here; the game adds its components to the parts it is handed.
//
// Field coordinates are those of the cube parent: x across the lane (-4 left to +4
// right), y up, z forward down the lane. Its origin is the launch spot, where a cube of
// scale 1.2 rests on the floor at y 0. The cube parent sits at world (0, 0.6, 0), so the
// floor's top is at world y 0, where the scene renderer lays the shadow blobs.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>

#include <vector>

namespace tessel
{
class SceneRenderer;
}

namespace tessel::game
{
namespace FieldLayout
{
inline constexpr glm::vec3 CubeParentPosition{0.0f, 0.6f, 0.0f};
// A loaded or resting cube's scale; its edge is then 1.2.
inline constexpr float CubeScale = 1.2f;
inline constexpr float CubeHalfSize = 0.5f * CubeScale;

// Field coordinates from here on.
inline constexpr glm::vec3 LaunchSpot{0.0f, 0.0f, 0.0f};
inline constexpr float FloorTop = -CubeHalfSize;
// 6.9 units wide: five cubes side by side with a little room.
inline constexpr float LaneHalfWidth = 3.45f;
// The floor ends here, 0.4 behind the back face of the waiting cube; past it a cube falls.
inline constexpr float NearEdgeZ = -1.0f;
// Inner face of the far wall: the lane is 8.6 long, room for a pile of about thirty cubes
// before it reaches the player.
inline constexpr float FarWallZ = 7.6f;
inline constexpr float WallThickness = 0.5f;
// Height of the visible side walls above the floor; the far wall stands higher.
inline constexpr float SideWallHeight = 0.8f;
inline constexpr float FarWallHeight = 1.4f;
// Height of every wall's collider above the floor: far above the visible walls, so that
// no merge hop can carry a cube out over them.
inline constexpr float WallColliderHeight = 6.0f;
// The dead-end trigger: behind the near edge and wholly below the floor's top, so that
// only a cube that has dropped off the edge enters it.
inline constexpr glm::vec3 DeadEndMin{-6.5f, -12.0f, -12.0f};
inline constexpr glm::vec3 DeadEndMax{6.5f, FloorTop - 0.15f, NearEdgeZ};

// The aim line's placement under the loaded object, in that object's own units (the game
// mode sets these when it loads an object; the line's drawing is laid out for them).
inline constexpr glm::vec3 AimLinePosition{0.0f, -0.41f, 4.849f};
inline constexpr glm::vec3 AimLineEuler{90.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 AimLineScale{1.0f, 1.825407f, 4.849f};

// The camera, in world coordinates: high behind the launch spot, looking down the lane,
// so that at 540 x 960 the near edge sits near the bottom, the waiting cube above the
// thumb area and the far wall below the header.
// A narrow field of view keeps the far cubes large; the height keeps a cube at either
// end of the aiming range wholly on screen and just under the finger that drags it.
inline constexpr glm::vec3 CameraPosition{0.0f, 16.25f, -5.5f};
inline constexpr glm::vec3 CameraEuler{55.0f, 0.0f, 0.0f};
inline constexpr float CameraFieldOfView = 49.0f;

inline constexpr float ShadowSizeFactor = 2.4f;
inline constexpr float ShadowStrength = 0.6f;
} // namespace FieldLayout

struct FieldParts
{
    SceneObject* Camera = nullptr;     // Camera and CameraColor
    SceneObject* Light = nullptr;      // the directional light
    SceneObject* CubeParent = nullptr; // origin at the launch spot; parent of every launchable object
    SceneObject* DeadEnd = nullptr;    // trigger BoxCollider; gets the dead-end component
    SceneObject* AimLine = nullptr;    // inactive; child "Guide" draws it
    SceneObject* Floor = nullptr;      // static BoxCollider, untagged
    // Left, right, far; the far one is tagged "Faraway". Static BoxColliders.
    std::vector<SceneObject*> Walls;
};

// Builds the field into `scene` (roots "Main Camera", "Directional Light", "Field",
// "CubeParent", "AimLine"). Call it from the scene's builder.
FieldParts BuildField(Scene& scene);

// Sets the shadow blobs of the renderer that draws the game scene to suit the field: on
// the floor's top (world y 0), wide and dark enough to ground a resting cube (the
// renderer's defaults hide most of a blob under the cube itself).
void ConfigureFieldRenderer(SceneRenderer& renderer);

// Where the aim line's dots lie, in the loaded object's units along its forward axis:
// from just in front of its face to short of the far wall.
namespace AimLineLook
{
inline constexpr float StartZ = 0.85f;
inline constexpr float EndZ = 5.6f;
inline constexpr int DashCount = 9;
} // namespace AimLineLook
} // namespace tessel::game
