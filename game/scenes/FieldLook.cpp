#include "game/scenes/FieldLook.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/MeshBuilder.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/core/CameraColor.h"
#include "game/scenes/Palette.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace tessel::game
{
namespace
{
using namespace FieldLayout;

// Field coordinates to world coordinates (the cube parent is only moved, never turned
// or scaled).
glm::vec3 ToWorld(const glm::vec3& field) { return field + CubeParentPosition; }

// Floor: a slab of alternating tiles; the slab shows at the near edge, so it is deeper
// than its collider.
// Four tiles across the lane, and about five along it.
constexpr float FloorTileSize = 2.0f * LaneHalfWidth / 4.0f;
constexpr float SlabDepth = 1.6f;
constexpr float FloorColliderDepth = 1.0f;
constexpr float TileLift = 0.002f; // above the slab's top, below the shadow blobs (0.004)
const glm::vec4 SlabColor{0.80f, 0.83f, 0.90f, 1.0f};
const glm::vec4 TileColor{0.86f, 0.88f, 0.93f, 1.0f};
// The slab's front, seen under the near edge: darker, so the drop reads as a drop.
const glm::vec4 SlabFrontColor{0.46f, 0.51f, 0.64f, 1.0f};
// Friction is multiplied with the cube's (0.45): a cube that is hit or lands from a hop
// stops within a cube length or two; no bounce off the floor, so dropped cubes land flat.
constexpr float FloorFriction = 3.0f;
constexpr float FloorBounce = 0.0f;

// The near edge: a thin warm strip along the floor's end, unlit so that it glows under
// any light: past it a cube falls and the game ends.
constexpr float EdgeLineWidth = 0.2f;
constexpr float EdgeLineLift = 0.003f;
const glm::vec4 EdgeLineColor{1.0f, 0.40f, 0.36f, 1.0f};

// Walls: smooth (cubes slide along them) and a little lively (0.7 times the cube's 0.2).
constexpr float WallFriction = 0.15f;
constexpr float WallBounce = 0.7f;
// How far the walls reach below the floor's top, hiding the slab's sides.
constexpr float WallFoot = 1.0f;
const glm::vec4 SideWallColor{0.80f, 0.83f, 0.92f, 1.0f};
const glm::vec4 FarWallColor{0.80f, 0.83f, 0.92f, 1.0f};
constexpr float WallBevel = 0.08f;

// Backdrop shading over the camera's clear colour (which CameraColor picks): lighter at
// the top of the screen, darker at the bottom, so every backdrop colour becomes a soft
// gradient. Drawn as two camera-facing strips far behind the field.
constexpr float BackdropDistance = 150.0f;
constexpr float BackdropHalfHeight = 110.0f;
constexpr float BackdropWidth = 400.0f;
const glm::vec4 BackdropGlow{1.0f, 1.0f, 1.0f, 0.22f};
const glm::vec4 BackdropShade{0.0f, 0.0f, 0.06f, 0.34f};

// Light from behind the player's left shoulder: tops brightest, the faces turned to the
// camera lit, the right faces in soft shade.
constexpr glm::vec3 LightEuler{52.0f, 28.0f, 0.0f};
const glm::vec3 LightColor{1.0f, 0.97f, 0.92f};
constexpr float LightIntensity = 0.75f;
const glm::vec3 AmbientColor{0.40f, 0.42f, 0.48f};

// The aim line: a soft band as wide as a cube showing where the cube will travel, and a
// row of dashes down its middle; both fade out with distance.
constexpr float AimDashFill = 0.35f; // share of each dash period that is drawn
const glm::vec4 AimBandNearColor{0.24f, 0.30f, 0.50f, 0.22f};
const glm::vec4 AimBandFarColor{0.24f, 0.30f, 0.50f, 0.0f};
const glm::vec4 AimDashNearColor{0.24f, 0.30f, 0.50f, 0.75f};
const glm::vec4 AimDashFarColor{0.24f, 0.30f, 0.50f, 0.05f};
constexpr float AimBandNearWidth = 1.1f;
constexpr float AimBandFarWidth = 0.7f;
constexpr float AimDashNearWidth = 0.22f;
constexpr float AimDashFarWidth = 0.14f;

std::shared_ptr<Material> ColorMaterial(const std::string& name, const glm::vec4& color)
{
    auto material = std::make_shared<Material>(name);
    material->SetColor("_MainColor", color);
    return material;
}

SceneObject& ChildOf(Scene& scene, SceneObject& parent, std::string name)
{
    SceneObject& child = scene.CreateObject(std::move(name));
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    return child;
}

MeshRenderer& AddVisual(Scene& scene, SceneObject& parent, std::string name, const std::shared_ptr<Mesh>& mesh,
                        const std::shared_ptr<Material>& material, const glm::vec3& localPosition,
                        const glm::vec3& localScale, MeshShading shading = MeshShading::Lit)
{
    SceneObject& visual = ChildOf(scene, parent, std::move(name));
    visual.GetTransform().SetLocalPosition(localPosition);
    visual.GetTransform().SetLocalScale(localScale);
    MeshRenderer* renderer = visual.AddComponent<MeshRenderer>(mesh, material);
    renderer->Shading = shading;
    renderer->bCastsShadow = false; // the field itself never casts blobs onto its own floor
    return *renderer;
}

// A static box collider object spanning field coordinates `min`..`max`, at unit scale.
SceneObject& StaticBox(Scene& scene, SceneObject& parent, std::string name, const glm::vec3& min,
                       const glm::vec3& max, float friction, float bounce)
{
    SceneObject& object = ChildOf(scene, parent, std::move(name));
    object.GetTransform().SetPosition(ToWorld((min + max) * 0.5f));
    BoxCollider* collider = object.AddComponent<BoxCollider>();
    collider->Size = max - min;
    collider->Friction = friction;
    collider->Bounce = bounce;
    return object;
}

// The horizontal field of view, degrees, that shows the whole lane with both side walls
// from `eye`, with a little of the backdrop beyond them: the widest the outer edges of the
// walls (and the far wall's corners) lie from the camera's axis, at their tops and at the
// floor, at both ends of the lane.
float LaneFieldOfView(const Transform& eye)
{
    constexpr float Margin = 1.03f;
    const glm::quat toCamera = glm::inverse(eye.GetRotation());
    const float outer = LaneHalfWidth + WallThickness;
    float widest = 0.0f; // tangent of the half angle
    for (const float z : {NearEdgeZ, FarWallZ, FarWallZ + WallThickness})
    {
        const float top = FloorTop + (z > NearEdgeZ ? std::max(SideWallHeight, FarWallHeight) : SideWallHeight);
        for (const float y : {FloorTop, top})
        {
            for (const float x : {-outer, outer})
            {
                const glm::vec3 local = toCamera * (ToWorld({x, y, z}) - eye.GetPosition());
                if (local.z > 0.0f)
                {
                    widest = std::max(widest, std::abs(local.x) / local.z);
                }
            }
        }
    }
    return glm::degrees(2.0f * std::atan(widest * Margin));
}

void BuildCamera(Scene& scene, FieldParts& parts)
{
    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.GetTransform().SetPosition(CameraPosition);
    eye.GetTransform().SetEulerAngles(CameraEuler);
    Camera* camera = eye.AddComponent<Camera>();
    camera->FieldOfView = CameraFieldOfView;
    // On a play area too narrow for the lane at that angle (a tall phone, or the design's
    // own portrait shape when the lane is wide) the camera sees more above and below
    // instead of losing the walls.
    camera->MinHorizontalFieldOfView = LaneFieldOfView(eye.GetTransform());
    camera->NearClipPlane = 0.5f;
    camera->FarClipPlane = 250.0f; // past the backdrop strips
    const std::vector<glm::vec4> backdrops = BackgroundColorScheme();
    camera->BackgroundColor = backdrops.front();
    CameraColor* colour = eye.AddComponent<CameraColor>();
    colour->BackgroundColorScheme = backdrops;
    colour->Cam = camera;

    const auto addStrip = [&](const char* name, float fromY, float toY, const glm::vec4& from, const glm::vec4& to) {
        SceneObject& strip = ChildOf(scene, eye, name);
        LineRenderer* line = strip.AddComponent<LineRenderer>();
        line->bFaceCamera = true;
        line->SetPositions({0.0f, fromY, BackdropDistance}, {0.0f, toY, BackdropDistance});
        line->StartWidth = BackdropWidth;
        line->EndWidth = BackdropWidth;
        line->StartColor = from;
        line->EndColor = to;
    };
    glm::vec4 clearGlow = BackdropGlow;
    clearGlow.a = 0.0f;
    glm::vec4 clearShade = BackdropShade;
    clearShade.a = 0.0f;
    addStrip("BackdropGlow", 0.0f, BackdropHalfHeight, clearGlow, BackdropGlow);
    addStrip("BackdropShade", -BackdropHalfHeight, 0.0f, BackdropShade, clearShade);
    parts.Camera = &eye;
}

void BuildLight(Scene& scene, FieldParts& parts)
{
    SceneObject& sun = scene.CreateObject("Directional Light");
    sun.GetTransform().SetEulerAngles(LightEuler);
    Light* light = sun.AddComponent<Light>();
    light->Color = LightColor;
    light->Intensity = LightIntensity;
    light->AmbientColor = AmbientColor;
    parts.Light = &sun;
}

void BuildFloor(Scene& scene, SceneObject& field, FieldParts& parts)
{
    const float length = FarWallZ - NearEdgeZ;
    const float middleZ = (FarWallZ + NearEdgeZ) * 0.5f;
    SceneObject& floor = StaticBox(scene, field, "Floor", {-LaneHalfWidth, FloorTop - FloorColliderDepth, NearEdgeZ},
                                   {LaneHalfWidth, FloorTop, FarWallZ}, FloorFriction, FloorBounce);
    // Visuals are placed in the floor object's frame, whose origin is the collider's centre.
    const glm::vec3 origin = floor.GetTransform().GetPosition();
    const auto local = [&](const glm::vec3& point) { return ToWorld(point) - origin; };

    auto box = Mesh::Create(MeshBuilder::RoundedBox(0.0f, 1));
    auto plane = Mesh::Create(MeshBuilder::Plane());
    AddVisual(scene, floor, "Slab", box, ColorMaterial("Slab", SlabColor),
              local({0.0f, FloorTop - SlabDepth * 0.5f, middleZ}), {2.0f * LaneHalfWidth, SlabDepth, length});
    // The slab's front face, drawn as its own panel just in front of it.
    auto front = Mesh::Create(MeshBuilder::Quad());
    AddVisual(scene, floor, "SlabFront", front, ColorMaterial("SlabFront", SlabFrontColor),
              local({0.0f, FloorTop - SlabDepth * 0.5f, NearEdgeZ - 0.002f}), {2.0f * LaneHalfWidth, SlabDepth, 1.0f});

    auto tileMaterial = ColorMaterial("Tile", TileColor);
    SceneObject& tiles = ChildOf(scene, floor, "Tiles");
    const int columns = static_cast<int>(2.0f * LaneHalfWidth / FloorTileSize);
    // The last row may reach a little under the far wall.
    const int rows = static_cast<int>(std::lround(length / FloorTileSize));
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            if ((row + column) % 2 != 0)
            {
                continue; // the slab's own colour shows between the tiles
            }
            const glm::vec3 centre{-LaneHalfWidth + (static_cast<float>(column) + 0.5f) * FloorTileSize,
                                   FloorTop + TileLift,
                                   NearEdgeZ + (static_cast<float>(row) + 0.5f) * FloorTileSize};
            AddVisual(scene, tiles, "Tile", plane, tileMaterial, local(centre), {FloorTileSize, 1.0f, FloorTileSize});
        }
    }

    AddVisual(scene, floor, "EdgeLine", plane, ColorMaterial("EdgeLine", EdgeLineColor),
              local({0.0f, FloorTop + EdgeLineLift, NearEdgeZ + EdgeLineWidth * 0.5f}),
              {2.0f * LaneHalfWidth, 1.0f, EdgeLineWidth}, MeshShading::Unlit);
    parts.Floor = &floor;
}

void BuildWalls(Scene& scene, SceneObject& field, FieldParts& parts)
{
    auto wallMesh = Mesh::Create(MeshBuilder::RoundedBox(WallBevel, 2));
    const float bottom = FloorTop - WallFoot;
    const float colliderTop = FloorTop + WallColliderHeight;
    const float farBack = FarWallZ + WallThickness;

    const auto addWall = [&](const char* name, const glm::vec3& min, const glm::vec3& max, float visibleHeight,
                             const glm::vec4& color) -> SceneObject& {
        SceneObject& wall = StaticBox(scene, field, name, {min.x, bottom, min.z}, {max.x, colliderTop, max.z},
                                      WallFriction, WallBounce);
        const float visibleTop = FloorTop + visibleHeight;
        const glm::vec3 centre{(min.x + max.x) * 0.5f, (bottom + visibleTop) * 0.5f, (min.z + max.z) * 0.5f};
        AddVisual(scene, wall, "Visual", wallMesh, ColorMaterial(name, color),
                  ToWorld(centre) - wall.GetTransform().GetPosition(),
                  {max.x - min.x, visibleTop - bottom, max.z - min.z});
        parts.Walls.push_back(&wall);
        return wall;
    };
    addWall("LeftWall", {-LaneHalfWidth - WallThickness, 0.0f, NearEdgeZ}, {-LaneHalfWidth, 0.0f, farBack},
            SideWallHeight, SideWallColor);
    addWall("RightWall", {LaneHalfWidth, 0.0f, NearEdgeZ}, {LaneHalfWidth + WallThickness, 0.0f, farBack},
            SideWallHeight, SideWallColor);
    SceneObject& far = addWall("FarWall", {-LaneHalfWidth - WallThickness, 0.0f, FarWallZ},
                               {LaneHalfWidth + WallThickness, 0.0f, farBack}, FarWallHeight, FarWallColor);
    far.SetTag("Faraway");
}

void BuildDeadEnd(Scene& scene, SceneObject& field, FieldParts& parts)
{
    SceneObject& deadEnd = StaticBox(scene, field, "DeadEnd", DeadEndMin, DeadEndMax, 0.0f, 0.0f);
    deadEnd.GetComponent<BoxCollider>()->bIsTrigger = true;
    parts.DeadEnd = &deadEnd;
}

void BuildAimLine(Scene& scene, FieldParts& parts)
{
    SceneObject& aim = scene.CreateObject("AimLine");
    aim.GetTransform().SetLocalPosition(AimLinePosition);
    aim.GetTransform().SetLocalEulerAngles(AimLineEuler);
    aim.GetTransform().SetLocalScale(AimLineScale);
    // The guide turns back to the loaded object's own axes, so that its strips lie flat
    // on the floor (a line lies across its object's up axis); its points are the wanted
    // spots in the object's frame carried back through the aim line's placement.
    SceneObject& guide = ChildOf(scene, aim, "Guide");
    const glm::vec3 guideEuler = -AimLineEuler;
    guide.GetTransform().SetLocalEulerAngles(guideEuler);
    const glm::mat4 aimToObject = glm::translate(glm::mat4(1.0f), AimLinePosition) *
                                  glm::mat4_cast(Transform::QuatFromEuler(AimLineEuler)) *
                                  glm::scale(glm::mat4(1.0f), AimLineScale);
    const glm::mat4 objectToGuide =
        glm::inverse(aimToObject * glm::mat4_cast(Transform::QuatFromEuler(guideEuler)));
    const auto onFloor = [&](float z) {
        return glm::vec3(objectToGuide * glm::vec4(0.0f, AimLinePosition.y, z, 1.0f));
    };
    const auto along = [](float t) { return AimLineLook::StartZ + (AimLineLook::EndZ - AimLineLook::StartZ) * t; };

    LineRenderer* band = guide.AddComponent<LineRenderer>();
    band->SetPositions(onFloor(along(0.0f)), onFloor(along(1.0f)));
    band->StartWidth = AimBandNearWidth;
    band->EndWidth = AimBandFarWidth;
    band->StartColor = AimBandNearColor;
    band->EndColor = AimBandFarColor;

    const float period = 1.0f / static_cast<float>(AimLineLook::DashCount);
    for (int i = 0; i < AimLineLook::DashCount; ++i)
    {
        const float t0 = static_cast<float>(i) * period;
        const float t1 = t0 + period * AimDashFill;
        LineRenderer* dash = guide.AddComponent<LineRenderer>();
        dash->SetPositions(onFloor(along(t0)), onFloor(along(t1)));
        dash->StartWidth = glm::mix(AimDashNearWidth, AimDashFarWidth, t0);
        dash->EndWidth = glm::mix(AimDashNearWidth, AimDashFarWidth, t1);
        dash->StartColor = glm::mix(AimDashNearColor, AimDashFarColor, t0);
        dash->EndColor = glm::mix(AimDashNearColor, AimDashFarColor, t1);
    }
    aim.SetActive(false);
    parts.AimLine = &aim;
}
} // namespace

void ConfigureFieldRenderer(SceneRenderer& renderer)
{
    renderer.FloorHeight = ToWorld({0.0f, FloorTop, 0.0f}).y;
    renderer.bShadowBlobs = true;
    renderer.ShadowSizeFactor = ShadowSizeFactor;
    renderer.ShadowStrength = ShadowStrength;
}

FieldParts BuildField(Scene& scene)
{
    FieldParts parts;
    BuildCamera(scene, parts);
    BuildLight(scene, parts);
    SceneObject& field = scene.CreateObject("Field");
    BuildFloor(scene, field, parts);
    BuildWalls(scene, field, parts);
    BuildDeadEnd(scene, field, parts);
    SceneObject& cubeParent = scene.CreateObject("CubeParent");
    cubeParent.GetTransform().SetPosition(CubeParentPosition);
    parts.CubeParent = &cubeParent;
    BuildAimLine(scene, parts);
    return parts;
}
} // namespace tessel::game
