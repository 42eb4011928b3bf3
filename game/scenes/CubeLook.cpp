#include "game/scenes/CubeLook.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/scene/MeshBuilder.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticlePresets.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/TrailRenderer.h"
#include "engine/render/text/TextLabel3D.h"
#include "game/scenes/FieldLook.h"
#include "game/scenes/Palette.h"

#include <memory>
#include <vector>

namespace tessel::game
{
namespace
{
using namespace CubeLook;

// Soft, toy-like rounding; a few segments are enough at the size a cube is seen.
constexpr float CubeBevel = 0.12f;
constexpr int CubeBevelSegments = 4;
const glm::vec4 LabelColor{1.0f, 1.0f, 1.0f, 1.0f};

// A face of a unit cube: where its label stands and how it is turned so that it reads
// upright from outside (turned like a camera looking at the face).
struct Face
{
    const char* Name;
    glm::vec3 Normal;
    glm::vec3 Euler;
};
const Face Faces[] = {
    {"Top", {0.0f, 1.0f, 0.0f}, {90.0f, 0.0f, 0.0f}},
    {"Bottom", {0.0f, -1.0f, 0.0f}, {-90.0f, 0.0f, 0.0f}},
    {"Front", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}},
    {"Back", {0.0f, 0.0f, 1.0f}, {0.0f, 180.0f, 0.0f}},
    {"Left", {-1.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
    {"Right", {1.0f, 0.0f, 0.0f}, {0.0f, -90.0f, 0.0f}},
};

// Trails: a short ribbon as wide as most of the cube, gone a quarter second after the
// cube passed; it reads as speed without hiding the cubes behind it. It runs low, near
// the bottom of the cube, so that it streaks over the floor instead of covering the
// cube's own face, and it is sky blue, since white would vanish into the light floor.
constexpr float TrailTime = 0.25f;
constexpr float TrailStartWidth = 0.9f;
const glm::vec3 TrailPosition{0.0f, -0.4f, 0.0f};
const glm::vec4 TrailStartColor{0.45f, 0.65f, 1.0f, 0.6f};
const glm::vec4 TrailEndColor{0.45f, 0.65f, 1.0f, 0.0f};

// The bomb: a ball (a box rounded all the way), near black with a blue cast so that the
// light still shapes it; a white skull on top and on its sides, and a fuse leaning back
// from the top with a spark at its tip, clear of the skull as seen from the camera.
constexpr float BombRadius = 0.5f;
constexpr int BombSegments = 8;
const glm::vec4 BombColor{0.16f, 0.17f, 0.22f, 1.0f};
const char* const BombGlyph = "\xE2\x98\xA0"; // U+2620 skull and crossbones
constexpr float BombGlyphSize = 0.5f;
const glm::vec4 BombGlyphColor{1.0f, 1.0f, 1.0f, 0.95f};
const glm::vec4 FuseColor{0.55f, 0.42f, 0.30f, 1.0f};
const glm::vec3 FusePosition{0.0f, 0.42f, 0.3f};
const glm::vec3 FuseEuler{35.0f, 0.0f, 0.0f};
const glm::vec3 FuseScale{0.14f, 0.26f, 0.14f};
const glm::vec4 SparkColor{1.0f, 0.72f, 0.25f, 1.0f};

// The doubler: warm gold with deep brown text, so it never passes for a number cube
// (those carry white numbers), and a slow glint around it.
const glm::vec4 DoublerColor{1.0f, 0.80f, 0.26f, 1.0f};
const char* const DoublerText = "x2";
constexpr float DoublerTextSize = 0.5f;
const glm::vec4 DoublerTextColor{0.42f, 0.22f, 0.02f, 1.0f};
const glm::vec4 DoublerGlintColor{1.0f, 0.92f, 0.55f, 1.0f};
constexpr float DoublerGlintRate = 6.0f;

SceneObject& TemplateChild(Scene& scene, SceneObject& parent, std::string name)
{
    SceneObject& child = scene.CreateTemplate(std::move(name));
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    return child;
}

SceneObject& MakeBody(Scene& scene, const char* name, const char* tag, const std::shared_ptr<Mesh>& mesh,
                      const glm::vec4& color)
{
    SceneObject& root = scene.CreateTemplate(name);
    root.SetTag(tag);
    root.GetTransform().SetLocalScale(glm::vec3(FieldLayout::CubeScale));
    auto material = std::make_shared<Material>(name);
    material->SetColor("_MainColor", color);
    root.AddComponent<MeshRenderer>(mesh, material);
    Rigidbody* body = root.AddComponent<Rigidbody>();
    body->SetMass(Mass);
    body->SetDrag(Drag);
    body->SetAngularDrag(AngularDrag);
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    BoxCollider* collider = root.AddComponent<BoxCollider>();
    collider->Size = glm::vec3(1.0f);
    collider->Friction = Friction;
    collider->Bounce = Bounce;
    return root;
}

// Labels parent with one label per listed face.
void AddLabels(Scene& scene, SceneObject& root, const std::vector<const Face*>& faces, const std::string& text,
               float size, const glm::vec4& color, const std::string& font = "", glm::vec2 fit = glm::vec2(0.0f),
               float minWidthScale = 1.0f)
{
    SceneObject& texts = TemplateChild(scene, root, TextsName);
    for (const Face* face : faces)
    {
        SceneObject& label = TemplateChild(scene, texts, face->Name);
        label.GetTransform().SetLocalPosition(face->Normal * LabelOffset);
        label.GetTransform().SetLocalEulerAngles(face->Euler);
        TextLabel3D* text3d = label.AddComponent<TextLabel3D>();
        text3d->Text = text;
        text3d->Size = size;
        text3d->Color = color;
        text3d->FontName = font;
        text3d->FitSize = fit;
        text3d->MinWidthScale = minWidthScale;
        // The body is opaque and hides a label from behind: the renderer can skip it then.
        text3d->bTwoSided = false;
    }
}

std::vector<const Face*> AllFaces()
{
    std::vector<const Face*> faces;
    for (const Face& face : Faces)
    {
        faces.push_back(&face);
    }
    return faces;
}

void AddTrail(Scene& scene, SceneObject& root)
{
    SceneObject& trailObject = TemplateChild(scene, root, TrailName);
    trailObject.GetTransform().SetLocalPosition(TrailPosition);
    TrailRenderer* trail = trailObject.AddComponent<TrailRenderer>();
    trail->Time = TrailTime;
    trail->MinVertexDistance = 0.1f;
    trail->StartWidth = TrailStartWidth;
    trail->EndWidth = 0.0f;
    trail->StartColor = TrailStartColor;
    trail->EndColor = TrailEndColor;
    trailObject.SetActive(false);
}

std::string NumberText(int pow)
{
    return std::to_string(pow >= 0 && pow < 31 ? (1 << pow) : 0);
}
} // namespace

SceneObject& BuildCubeTemplate(Scene& scene, int pow)
{
    const std::vector<glm::vec4> colors = CubeColorScheme();
    const int index = pow >= 1 ? (pow - 1) % static_cast<int>(colors.size()) : 0;
    SceneObject& root = MakeBody(scene, "CubePrefab", "Cube",
                                 Mesh::Create(MeshBuilder::RoundedBox(CubeBevel, CubeBevelSegments)),
                                 colors[static_cast<std::size_t>(index)]);
    // Every cube is coloured for its number: the template owns its material, so that each
    // copy owns one from the moment the pool makes it, not from its first number in play.
    root.GetComponent<MeshRenderer>()->GetMaterial();
    const std::string text = NumberText(pow);
    AddLabels(scene, root, AllFaces(), text, LabelSize, LabelColor, "", glm::vec2(LabelRoom), LabelMinWidthScale);
    AddTrail(scene, root);
    return root;
}

SceneObject& BuildBombTemplate(Scene& scene)
{
    SceneObject& root = MakeBody(scene, "BombPrefab", "Bomb", Mesh::Create(MeshBuilder::RoundedBox(BombRadius, BombSegments)),
                                 BombColor);
    AddLabels(scene, root, {&Faces[0], &Faces[2], &Faces[3], &Faces[4], &Faces[5]}, BombGlyph, BombGlyphSize,
              BombGlyphColor);

    SceneObject& fuse = TemplateChild(scene, root, FuseName);
    fuse.GetTransform().SetLocalPosition(FusePosition);
    fuse.GetTransform().SetLocalEulerAngles(FuseEuler);
    fuse.GetTransform().SetLocalScale(FuseScale);
    auto fuseMaterial = std::make_shared<Material>("Fuse");
    fuseMaterial->SetColor("_MainColor", FuseColor);
    fuse.AddComponent<MeshRenderer>(Mesh::Create(MeshBuilder::RoundedBox(0.3f, 2)), fuseMaterial)->bCastsShadow = false;

    SceneObject& spark = TemplateChild(scene, fuse, "Spark");
    spark.GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    ParticleSystem* particles = spark.AddComponent<ParticleSystem>();
    ParticlePresets::DoublerSparkle(*particles, SparkColor);
    particles->bLooping = true;
    particles->bPlayOnEnable = true;
    particles->BurstCount = 0;
    particles->RateOverTime = 24.0f;
    particles->StartSpeed = {0.6f, 1.6f};
    particles->StartSize = {0.06f, 0.14f};
    particles->StartLifetime = {0.15f, 0.35f};
    particles->ShapeRadius = 0.04f;
    particles->Gravity = {0.0f, -2.0f, 0.0f};

    AddTrail(scene, root);
    return root;
}

SceneObject& BuildDoublerTemplate(Scene& scene)
{
    SceneObject& root = MakeBody(scene, "DoublerPrefab", "Doubler",
                                 Mesh::Create(MeshBuilder::RoundedBox(CubeBevel, CubeBevelSegments)), DoublerColor);
    AddLabels(scene, root, AllFaces(), DoublerText, DoublerTextSize, DoublerTextColor);

    SceneObject& glint = TemplateChild(scene, root, "Glint");
    ParticleSystem* particles = glint.AddComponent<ParticleSystem>();
    ParticlePresets::DoublerSparkle(*particles, DoublerGlintColor);
    particles->bLooping = true;
    particles->bPlayOnEnable = true;
    particles->BurstCount = 0;
    particles->RateOverTime = DoublerGlintRate;
    particles->StartSpeed = {0.1f, 0.4f};
    particles->ShapeRadius = 0.7f;

    AddTrail(scene, root);
    return root;
}
} // namespace tessel::game
