/*
 * Builds a fixed scene in code: camera, light, floor, five labelled cubes and a sparkle in
 * BuildWorld, then a canvas with header and panel in BuildUi. RegisterDemoScene hands both steps
 * to the scene manager as one builder under DemoSceneName. AddLabel and AddRect create the child
 * objects, parenting them first and placing them afterwards, so positions are relative to the
 * parent. Nothing here reacts to input or changes after the build; the particle system is set to
 * loop.
 */
#include "app/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/scene/BackgroundPlane.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshBuilder.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticlePresets.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/text/TextLabel3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UISafeArea.h"

#include <memory>
#include <string>

namespace tessel
{
namespace
{
struct DemoCube
{
    int Number;
    glm::vec3 Position;
    glm::vec4 Color;
};

// The centres are at y 0.6, half of the 1.2 scale BuildWorld applies, so a box one unit wide rests
// on the floor at y 0.
const DemoCube DemoCubes[] = {
    {2, {-2.2f, 0.6f, 2.0f}, {0.93f, 0.33f, 0.31f, 1.0f}},
    {4, {0.0f, 0.6f, 3.0f}, {0.22f, 0.47f, 0.91f, 1.0f}},
    {8, {2.2f, 0.6f, 2.2f}, {0.98f, 0.70f, 0.18f, 1.0f}},
    {16, {-1.1f, 0.6f, 5.2f}, {0.30f, 0.74f, 0.42f, 1.0f}},
    {32, {1.3f, 0.6f, 6.0f}, {0.62f, 0.36f, 0.86f, 1.0f}},
};

// Position and angles are in the cube's own space, so the label moves, turns and scales with the
// cube.
void AddLabel(Scene& scene, Transform& cube, const std::string& text, const glm::vec3& position,
              const glm::vec3& euler)
{
    SceneObject& label = scene.CreateObject("Label");
    label.GetTransform().SetParent(&cube, false);
    label.GetTransform().SetLocalPosition(position);
    label.GetTransform().SetLocalEulerAngles(euler);
    TextLabel3D* text3d = label.AddComponent<TextLabel3D>();
    text3d->Text = text;
    // Text of three or more characters, such as 128, gets the smaller size to fit the face. The
    // five demo numbers have at most two digits and use 0.45.
    text3d->Size = text.size() > 2 ? 0.32f : 0.45f;
}

void BuildWorld(Scene& scene)
{
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 6.5f, -6.0f});
    // Looking down 38 degrees from a height of 6.5, the middle of the view meets the floor about
    // 8.3 units ahead, near z 2.3 and so among the cubes.
    cameraObject.GetTransform().SetEulerAngles({38.0f, 0.0f, 0.0f});
    Camera* camera = cameraObject.AddComponent<Camera>();
    camera->FieldOfView = 55.0f;
    camera->BackgroundColor = {0.16f, 0.20f, 0.32f, 1.0f};
    cameraObject.AddComponent<BackgroundPlane>()->SetGradient({0.42f, 0.62f, 0.88f, 1.0f}, {0.14f, 0.20f, 0.38f, 1.0f});

    SceneObject& sun = scene.CreateObject("Light");
    sun.GetTransform().SetEulerAngles({55.0f, 30.0f, 0.0f});
    sun.AddComponent<Light>();

    auto floorMaterial = std::make_shared<Material>("Floor");
    floorMaterial->SetColor("_MainColor", {0.58f, 0.62f, 0.72f, 1.0f});
    SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetLocalScale({8.0f, 1.0f, 16.0f});
    floor.GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    MeshRenderer* floorRenderer =
        floor.AddComponent<MeshRenderer>(Mesh::Create(MeshBuilder::Plane()), floorMaterial);
    // Nothing lies under the floor to receive a shadow from it.
    floorRenderer->bCastsShadow = false;

    // One mesh and one base material are created before the loop and handed to every cube, instead
    // of being built five times.
    auto cubeMesh = Mesh::Create(MeshBuilder::RoundedBox());
    auto cubeMaterial = std::make_shared<Material>("Cube");
    for (const DemoCube& spec : DemoCubes)
    {
        SceneObject& cube = scene.CreateObject("Cube");
        cube.SetTag("Cube");
        cube.GetTransform().SetPosition(spec.Position);
        cube.GetTransform().SetLocalScale(glm::vec3(1.2f));
        MeshRenderer* renderer = cube.AddComponent<MeshRenderer>(cubeMesh, cubeMaterial);
        // The colour is set through the cube's own renderer and not on cubeMaterial, which the
        // five cubes have in common.
        renderer->GetMaterial().SetColor("_MainColor", spec.Color);
        const std::string text = std::to_string(spec.Number);
        // The top label is turned 90 degrees to lie flat. At 0.505 it sits just outside a face at
        // 0.5, which keeps the two surfaces from flickering through each other.
        AddLabel(scene, cube.GetTransform(), text, {0.0f, 0.505f, 0.0f}, {90.0f, 0.0f, 0.0f});
        // The second label goes on the face toward negative z, the side the camera stands on.
        AddLabel(scene, cube.GetTransform(), text, {0.0f, 0.0f, -0.505f}, {0.0f, 0.0f, 0.0f});
    }

    SceneObject& sparkle = scene.CreateObject("Sparkle");
    sparkle.GetTransform().SetPosition({0.0f, 1.4f, 3.0f});
    ParticleSystem* particles = sparkle.AddComponent<ParticleSystem>();
    // The preset comes first, so that the settings after it have the last word on looping, seed
    // and start.
    ParticlePresets::DoublerSparkle(*particles, {1.0f, 0.9f, 0.4f, 1.0f});
    particles->bLooping = true;
    // A fixed seed keeps the sparkle the same from run to run.
    particles->Seed = 7;
    particles->bPlayOnEnable = true;
}

// Creates an object under the parent and returns its rect for the caller to lay out; the object
// belongs to the scene, not to the caller.
RectTransform& AddRect(Scene& scene, Transform& parent, const char* name)
{
    SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetParent(&parent, false);
    return *object.AddComponent<RectTransform>();
}

void BuildUi(Scene& scene)
{
    SceneObject& canvasObject = scene.CreateObject("MainCanvas");
    canvasObject.SetTag("MainCanvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& safeArea = AddRect(scene, canvasObject.GetTransform(), "SafeArea");
    safeArea.FillParent();
    safeArea.GetSceneObject().AddComponent<game::UISafeArea>();
    // Header and panel hang from this transform and not from the canvas, so they follow the safe
    // area.
    Transform& root = safeArea.GetTransform();

    RectTransform& header = AddRect(scene, root, "Header");
    // Anchored to both top corners, the header stretches with its parent: SizeDelta takes 60 off
    // the width, so 1080 becomes 1020, while the height stays 190.
    header.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    header.Pivot = {0.5f, 1.0f};
    header.SizeDelta = {-60.0f, 190.0f};
    header.AnchoredPosition = {0.0f, -40.0f};
    Image* headerBack = header.GetSceneObject().AddComponent<Image>();
    headerBack->Color = {0.05f, 0.07f, 0.14f, 0.55f};
    headerBack->CornerRadius = 40.0f;

    RectTransform& score = AddRect(scene, header.GetTransform(), "Score");
    // Covers the left three quarters of the header less 60, which leaves the right end to the
    // settings icon.
    score.SetAnchors({0.0f, 0.0f}, {0.75f, 1.0f});
    score.SizeDelta = {-60.0f, 0.0f};
    score.AnchoredPosition = {10.0f, 0.0f};
    TextLabel* scoreText = score.GetSceneObject().AddComponent<TextLabel>();
    // Fixed text, not a live score; 62 is the sum of the demo cubes, 2 + 4 + 8 + 16 + 32.
    scoreText->Text = "SCORE: 62";
    scoreText->FontSize = 72.0f;
    scoreText->Alignment = TextAlignment::Left;

    RectTransform& settings = AddRect(scene, header.GetTransform(), "Settings");
    settings.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    settings.SizeDelta = {110.0f, 110.0f};
    settings.AnchoredPosition = {-95.0f, 0.0f};
    Image* cog = settings.GetSceneObject().AddComponent<Image>();
    cog->IconGlyph = 0xF013;

    RectTransform& panel = AddRect(scene, root, "Panel");
    // Both anchors are the same point, bottom centre, so SizeDelta is the panel's full size and
    // does not vary with the screen.
    panel.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    panel.Pivot = {0.5f, 0.0f};
    panel.SizeDelta = {760.0f, 220.0f};
    panel.AnchoredPosition = {0.0f, 120.0f};
    Image* panelBack = panel.GetSceneObject().AddComponent<Image>();
    panelBack->Color = {0.05f, 0.07f, 0.14f, 0.7f};
    panelBack->CornerRadius = 48.0f;

    RectTransform& caption = AddRect(scene, panel.GetTransform(), "Caption");
    caption.FillParent();
    TextLabel* captionText = caption.GetSceneObject().AddComponent<TextLabel>();
    captionText->Text = "Equal cubes merge";
    captionText->FontSize = 64.0f;
    captionText->Color = {1.0f, 1.0f, 1.0f, 1.0f};
}
} // namespace

void RegisterDemoScene(SceneManager& scenes)
{
    // The builder captures nothing and works on the scene it is given, so it depends on nothing
    // here staying alive.
    scenes.Register(std::string(DemoSceneName), [](Scene& scene) {
        BuildWorld(scene);
        BuildUi(scene);
    });
}
} // namespace tessel
