/*
 * Drives camera, scene and drag components through an engine that the tests step by hand, then
 * reads the results from transforms, active flags, built meshes, materials and captured logs. A
 * component is usually added to an inactive object, given its fields and then activated, because
 * activation is what lets it act on those values. The drag tests feed one finger along two paths
 * at once, injected touches and direct pointer callbacks, and each helper call there costs at
 * least one frame. Screen settings are static, so two fixtures put them back when they end.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "game/framework/CameraBGPlane.h"
#include "game/framework/CameraToggle.h"
#include "game/framework/DisableAfterPlay.h"
#include "game/framework/DragRotateTag.h"
#include "game/framework/FaceToCamera.h"
#include "game/framework/Rotate.h"
#include "tests/game/framework/PoolTestScene.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// One step at 60 frames per second. Time moves on only when a test steps the engine, so frame
// counts convert directly: 1500 of these are 25 seconds.
constexpr float Frame = 1.0f / 60.0f;

// The angle of `rotation` about the world's vertical axis, degrees.
float Yaw(const glm::quat& rotation)
{
    // Turns +Z by the rotation and measures where it lands in the XZ plane: the identity gives 0,
    // and a turn that brings +Z onto +X gives atan2(1, 0) = 90. The result lies within -180 to
    // 180, so subtracting two readings needs a model that has not crossed the half turn in
    // between.
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

struct CameraBGPlaneTest : ::testing::Test
{
    // The screen is static state that outlives the fixture, so it is put back here for whichever
    // test runs next.
    ~CameraBGPlaneTest() override { Screen::ResetToDefault(); }

    Camera& MakeCamera()
    {
        // The object is returned still inactive. The test adds the plane component and fills in
        // its fields first, and its own SetActive(true) then makes the plane build from complete
        // values.
        SceneObject& object = TheEngine.CreateObject("Main Camera");
        object.SetActive(false); // the scene's values first
        Camera* camera = object.AddComponent<Camera>();
        camera->FieldOfView = 60.0f;
        camera->FarClipPlane = 100.0f;
        camera->OrthographicSize = 5.0f;
        return *camera;
    }
    // The corner positions the plane was built with.
    static std::vector<glm::vec3> Corners(const MeshRenderer& renderer)
    {
        // Vertices are one flat float array, so vertex i starts at i times the stride and its
        // first three floats are the position. The stride comes from the layout, which keeps this
        // right if further attributes are added behind the position.
        const MeshData& data = renderer.GetMesh()->GetData();
        std::vector<glm::vec3> corners;
        const int stride = data.Layout.FloatsPerVertex();
        for (std::size_t i = 0; i < data.VertexCount(); ++i)
        {
            const float* v = &data.Vertices[i * static_cast<std::size_t>(stride)];
            corners.emplace_back(v[0], v[1], v[2]);
        }
        return corners;
    }

    Engine TheEngine;
    LogCapture Logs;
};
} // namespace

TEST_F(CameraBGPlaneTest, BuildsACornerColouredQuadFillingThePerspectiveView)
{
    Camera& camera = MakeCamera();
    CameraBGPlane* plane = camera.GetSceneObject().AddComponent<CameraBGPlane>();
    plane->BGPlaneMat = std::make_shared<Material>("Gradient");
    plane->BGPlaneMat->SetColor("_TopLeftColor", {1, 0, 0, 1});
    plane->Scale = 3.0f;
    camera.GetSceneObject().SetActive(true);

    SceneObject* built = TheEngine.FindObjectByName(CameraBGPlane::PlaneName);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetTransform().GetParent(), &camera.GetTransform());
    // The far plane is at 100 and the object sits at depth 98. The corners have a local z of 1,
    // and 98 + 1 gives the depth of 99 used for the expected extents below. The scale of 3 stays
    // on the transform and does not enter the mesh positions.
    EXPECT_NEAR(built->GetTransform().GetLocalPosition().z, 98.0f, 1e-4f);
    EXPECT_EQ(built->GetTransform().GetLocalScale(), glm::vec3(3.0f));
    const MeshRenderer& renderer = *built->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer.Shading, MeshShading::CornerBlend);

    // The expected values assume a portrait screen of 1080 by 1920, which the test does not set
    // itself. The aspect is 0.5625, the half height 99 * tan(30°) is about 57.2 and the half width
    // about 32.2. The 30 is half of the 60 degree field of view.
    const float aspect = 1080.0f / 1920.0f;
    const float y = 99.0f * std::tan(glm::radians(30.0f));
    const float x = y * aspect;
    // The corner order is top left, top right, bottom left, bottom right. The indices, colours and
    // texture coordinates checked further down rely on the same order.
    const std::vector<glm::vec3> expected = {{-x, y, 1}, {x, y, 1}, {-x, -y, 1}, {x, -y, 1}};
    const std::vector<glm::vec3> corners = Corners(renderer);
    // Stops the test on a wrong count, since the loop below indexes four corners without checking.
    ASSERT_EQ(corners.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_LT(glm::length(corners[i] - expected[i]), 1e-3f) << i;
    }
    const MeshData& data = renderer.GetMesh()->GetData();
    // Two triangles share the diagonal from corner 1 to corner 2. Both run clockwise as the camera
    // sees them, so they face the same way.
    EXPECT_EQ(data.Indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
    // Each corner marks one colour channel; texture coordinates run from the bottom-left.
    const int stride = data.Layout.FloatsPerVertex();
    const float colours[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        // Nine floats per corner are read here: position at 0 to 2, colour at 3 to 6, texture
        // coordinates at 7 and 8.
        const float* v = &data.Vertices[static_cast<std::size_t>(i * stride)];
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(v[3 + c], colours[i][c]);
        }
        EXPECT_EQ(v[7], uvs[i][0]);
        EXPECT_EQ(v[8], uvs[i][1]);
    }
    // A copy of the material, with the second texture's scale.
    const Material* material = renderer.GetDrawnMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material, plane->BGPlaneMat.get());
    EXPECT_EQ(material->GetColor("_TopLeftColor"), glm::vec4(1, 0, 0, 1));
    // The texture scale was written to the drawn copy alone. If it showed up here, building a
    // plane would be altering a material that other objects may share.
    EXPECT_FALSE(plane->BGPlaneMat->HasColor("_SecondTextureUV"));
    const glm::vec4 uv = material->GetColor("_SecondTextureUV");
    // The horizontal scale follows the screen: 0.5625 * 2.8 = 1.575, while the vertical one stays
    // at 2.
    EXPECT_NEAR(uv.x, aspect * 2.8f, 1e-5f);
    EXPECT_EQ(uv.y, 2.0f);
}

TEST_F(CameraBGPlaneTest, OrthographicExtentsUnitScaleAndTheMissingCamera)
{
    Camera& camera = MakeCamera();
    CameraBGPlane* plane = camera.GetSceneObject().AddComponent<CameraBGPlane>();
    plane->bOrtho = true;
    // A scale of zero must come out as a unit scale, because a plane scaled by zero would collapse
    // to a point.
    plane->Scale = 0.0f;
    camera.GetSceneObject().SetActive(true);
    SceneObject* built = TheEngine.FindObjectByName(CameraBGPlane::PlaneName);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    const std::vector<glm::vec3> corners = Corners(*built->GetComponent<MeshRenderer>());
    // Corner 1 is the top right one. In this mode the orthographic size of 5 is the half width,
    // and the half height is derived from it: 5 / 0.5625 is about 8.89.
    EXPECT_NEAR(corners[1].x, 5.0f, 1e-4f);
    EXPECT_NEAR(corners[1].y, 5.0f / (1080.0f / 1920.0f), 1e-3f);

    SceneObject& bare = TheEngine.CreateObject("NoCamera");
    // This object is already active, so the component reports the missing camera during
    // AddComponent, with no step needed. The renderer count of 1 below shows that it built no
    // second plane.
    bare.AddComponent<CameraBGPlane>();
    EXPECT_TRUE(Logs.Has(LogLevel::Error, "[ERROR] CameraGradientBackground must be attached to the Camera!"));
    std::vector<MeshRenderer*> planes;
    TheEngine.FindObjectsOfType(planes);
    EXPECT_EQ(planes.size(), 1u);
}

TEST(SceneHelpers, CameraToggleKeepsOnlyTheMainCamerasObject)
{
    Engine engine;
    SceneObject& main = engine.CreateObject("Main");
    // The tag decides which object stays: the other one has the same two components but no tag,
    // and it is switched off within the first step.
    main.SetTag("MainCamera");
    main.AddComponent<Camera>();
    main.AddComponent<CameraToggle>();
    SceneObject& other = engine.CreateObject("Other");
    other.AddComponent<Camera>();
    other.AddComponent<CameraToggle>();
    engine.Step(Frame);
    EXPECT_TRUE(main.IsActiveSelf());
    EXPECT_FALSE(other.IsActiveSelf());
}

TEST(SceneHelpers, FaceToCameraTakesTheCamerasOrientation)
{
    Engine engine;
    SceneObject& camera = engine.CreateObject("Camera");
    camera.AddComponent<Camera>();
    // The camera is tilted on three axes and the label stands away from it, so a label that aimed
    // at the camera's position instead of copying its orientation would fail.
    camera.GetTransform().SetEulerAngles({25.0f, -40.0f, 10.0f});
    SceneObject& label = engine.CreateObject("Label");
    label.GetTransform().SetPosition({3.0f, 1.0f, 8.0f});
    label.AddComponent<FaceToCamera>();
    engine.Step(Frame);
    const glm::quat a = label.GetTransform().GetRotation();
    const glm::quat b = camera.GetTransform().GetRotation();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
    // The absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

TEST(SceneHelpers, RotateSpinsAtItsRateAndAZeroRateSwitchesItOff)
{
    Engine engine;
    SceneObject& spinning = engine.CreateObject("Spinning");
    spinning.AddComponent<Rotate>()->RotateSpeed = {0.0f, 45.0f, 0.0f};
    SceneObject& world = engine.CreateObject("World");
    world.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f}); // its own Y is the world's -X
    Rotate* aboutWorld = world.AddComponent<Rotate>();
    aboutWorld->RotateSpeed = {0.0f, 45.0f, 0.0f};
    aboutWorld->Space = RotationSpace::World;
    SceneObject& still = engine.CreateObject("Still");
    // The rate is left at its default here. The component must switch itself off and leave the
    // rotation exactly at the identity.
    Rotate* idle = still.AddComponent<Rotate>();
    // One second at 45 degrees per second should give 45 degrees. A single frame turns 45 * 0.02 =
    // 0.9 degrees, so the tolerance of 0.5 still catches one frame too many or too few.
    engine.RunUntilGameTime(1.0, 0.02f);
    EXPECT_NEAR(Yaw(spinning.GetTransform().GetRotation()), 45.0f, 0.5f);
    // About the world's vertical: its forward (still +Z) turns to the world's +X side.
    EXPECT_NEAR(Yaw(world.GetTransform().GetRotation()), 45.0f, 0.5f);
    EXPECT_FALSE(idle->IsEnabled());
    EXPECT_EQ(still.GetTransform().GetRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Takes the engine, log capture and pool loading from the shared pool fixture and gives these
// tests a suite name of their own.
struct DisableAfterPlayTest : pooltest::PoolSceneTest
{
};

TEST_F(DisableAfterPlayTest, APooledEffectGoesBackAfterItsDurationOverSpeedPlusDelay)
{
    LoadSinglePool("Burst", 2, ResizePolicy::GROW);
    SceneObject* copy = TheObjectPool::Get("Burst", true);
    ASSERT_NE(copy, nullptr);
    // The copy is switched off while its new components are set up, so that the later activation
    // starts the countdown with the effect, speed and delay in place.
    copy->SetActive(false);
    ParticleSystem* effect = copy->AddComponent<ParticleSystem>();
    effect->Duration = 1.0f;
    effect->SimulationSpeed = 2.0f;
    DisableAfterPlay* ender = copy->AddComponent<DisableAfterPlay>();
    ender->PS = effect;
    ender->bDestroy = true;
    ender->Delay = 0.25f;
    // Read after the copy was taken and switched off, so the only change this baseline leaves to
    // be seen is the return caused by the effect ending.
    const std::size_t waiting = pooltest::LivePool("Burst").AvailableObjects.Size();
    copy->SetActive(true);
    // The expected wait is 1.0 / 2.0 + 0.25 = 0.75 s. The checks fall at about 0.7 and 0.8 s, one
    // on each side of it.
    TheEngine.RunUntilGameTime(TheEngine.GetClock().GameTime + 0.7, 0.02f);
    EXPECT_TRUE(copy->IsActiveSelf()); // 0.5 + 0.25 s not over yet
    TheEngine.RunUntilGameTime(TheEngine.GetClock().GameTime + 0.1, 0.02f);
    EXPECT_FALSE(copy->IsActiveSelf());
    // One more copy waiting shows that bDestroy sends a pooled object back to its pool's queue.
    EXPECT_EQ(pooltest::LivePool("Burst").AvailableObjects.Size(), waiting + 1);

    // Without bDestroy it only deactivates; without an effect nothing happens.
    SceneObject& plain = TheEngine.CreateObject("Plain");
    plain.SetActive(false);
    DisableAfterPlay* keeper = plain.AddComponent<DisableAfterPlay>();
    keeper->PS = plain.AddComponent<ParticleSystem>();
    keeper->PS->Duration = 0.2f;
    SceneObject& none = TheEngine.CreateObject("None");
    none.AddComponent<DisableAfterPlay>();
    plain.SetActive(true);
    TheEngine.RunUntilGameTime(TheEngine.GetClock().GameTime + 0.3, 0.02f);
    EXPECT_FALSE(plain.IsActiveSelf()); // deactivated, not destroyed
    EXPECT_EQ(TheEngine.FindObjectByName("Plain"), nullptr); // inactive objects are not found
    EXPECT_TRUE(none.IsActiveSelf());
}

// A model in front of a camera that looks along +Z, with the drag component on a UI-less
// object (its pointer callbacks are called as the event system would).
struct DragRotateTest : ::testing::Test
{
    DragRotateTest()
    {
        SceneObject& camera = TheEngine.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        Cam = camera.AddComponent<Camera>();
        Hero = &TheEngine.CreateObject("Hero");
        // This box covers x from -1 to 1 and the other one 5 to 7. They don't overlap, so a press
        // aimed at one centre cannot hit both.
        Hero->AddComponent<BoxCollider>()->Size = glm::vec3(2.0f);
        SceneObject& elsewhere = TheEngine.CreateObject("Elsewhere");
        elsewhere.GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
        elsewhere.AddComponent<BoxCollider>()->Size = glm::vec3(2.0f);
        Drag = TheEngine.CreateObject("Drag").AddComponent<DragRotateTag>();
        Drag->HeroVisual = Hero;
        Drag->OnPointerUpEvent = [this] { ++Taps; };
        Drag->EventOnFastRotation.Subscribe(this, 1, [this] { ++FastRotations; });
        TheEngine.Step(Frame); // a physics step places the colliders
    }
    ~DragRotateTest() override { Screen::ResetToDefault(); }

    // Lets the tests name points in world units and still press in pixels. It reads the camera, so
    // it works only after the constructor has set Cam.
    glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(Cam->WorldToScreenPoint(world)); }
    // The pointer callbacks come before the frame's updates, as the event system's do.
    void Press(glm::vec2 at)
    {
        // The press is given twice, as a touch for code that polls the input and as a pointer
        // callback. Both carry id 1 and the same position, so they describe one finger.
        TouchInput.InjectTouch(1, TouchPhase::Began, at);
        PointerEventData data;
        data.TouchId = 1;
        data.Position = at;
        data.PressPosition = at;
        Drag->OnPointerDown(data);
        TheEngine.Step(Frame);
    }
    void MoveTo(glm::vec2 at)
    {
        // Movement is passed on only as a touch, without a callback, so the component has to
        // notice it during the step that follows.
        TouchInput.InjectTouch(1, TouchPhase::Moved, at);
        TheEngine.Step(Frame);
    }
    void Release(glm::vec2 at)
    {
        TouchInput.InjectTouch(1, TouchPhase::Ended, at);
        PointerEventData data;
        data.TouchId = 1;
        data.Position = at;
        Drag->OnPointerUp(data);
        TheEngine.Step(Frame);
    }
    // A press on the model that jumps `pixels` sideways at once, then lets go.
    void Flick(float pixels)
    {
        // Off the world's origin: a pointer at (0, 0, 0) reads as no position yet.
        const glm::vec2 start = ScreenOf({0.5f, 0.3f, 0.0f});
        // For 500 px the pointer stands at +50, then at +500, and is released there. With the
        // press and the release a flick takes four frames, about 0.07 s, so flicks in a row fall
        // well inside the 2 s window.
        Press(start);
        MoveTo(start + glm::vec2(pixels * 0.1f, 0.0f));
        MoveTo(start + glm::vec2(pixels, 0.0f));
        Release(start + glm::vec2(pixels, 0.0f));
    }
    float HeroYaw() const { return Yaw(Hero->GetTransform().GetRotation()); }

    // Declared before the physics world and the input, which are built from it and must be
    // destroyed before it.
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    Input TouchInput{TheEngine};
    Camera* Cam = nullptr;
    SceneObject* Hero = nullptr;
    DragRotateTag* Drag = nullptr;
    int Taps = 0;
    int FastRotations = 0;
};

TEST_F(DragRotateTest, ATapOnTheModelCallsBackAndAPressElsewhereDoesNothing)
{
    const glm::vec2 onHero = ScreenOf({0.0f, 0.0f, 0.0f});
    Press(onHero);
    EXPECT_TRUE(Drag->bRaycastHit);
    EXPECT_TRUE(Drag->bPointerDown);
    // Holding still for a few frames must not turn the press into a drag, or the release would no
    // longer count as a tap.
    TheEngine.RunFrames(3, Frame);
    Release(onHero);
    EXPECT_EQ(Taps, 1);
    EXPECT_NEAR(HeroYaw(), 0.0f, 1e-4f);

    const glm::vec2 onOther = ScreenOf({6.0f, 0.0f, 0.0f});
    // The ray meets a collider that is not the model, so the press is never taken up. The moves
    // that follow turn nothing and the release leaves the tap count at 1.
    Press(onOther);
    EXPECT_FALSE(Drag->bRaycastHit);
    EXPECT_FALSE(Drag->bPointerDown);
    MoveTo(onOther + glm::vec2(300.0f, 0.0f));
    MoveTo(onOther + glm::vec2(600.0f, 0.0f));
    Release(onOther + glm::vec2(600.0f, 0.0f));
    EXPECT_EQ(Taps, 1);
    EXPECT_NEAR(HeroYaw(), 0.0f, 1e-4f);
}

TEST_F(DragRotateTest, ADragTurnsTheModelAndItCoastsToAStopAfterRelease)
{
    const glm::vec2 start = ScreenOf({0.0f, 0.0f, 0.0f});
    Press(start);
    glm::vec2 at = start;
    for (int i = 0; i < 6; ++i)
    {
        at.x -= 40.0f; // leftwards: the model turns one way
        MoveTo(at);
    }
    EXPECT_TRUE(Drag->bMoved);
    // Read before the release, because Release steps a frame of its own in which the model may
    // already coast further.
    const float dragged = HeroYaw();
    EXPECT_GT(std::abs(dragged), 1.0f);
    Release(at);
    EXPECT_EQ(Taps, 0); // a drag is no tap

    // Each frame turns by 0.9 of the step before.
    std::vector<float> steps;
    float previous = HeroYaw();
    for (int i = 0; i < 4; ++i)
    {
        TheEngine.Step(Frame);
        steps.push_back(HeroYaw() - previous);
        previous = HeroYaw();
    }
    for (std::size_t i = 1; i < steps.size(); ++i)
    {
        // Comparing neighbouring steps keeps the check free of the drag's actual speed: a step of
        // 2 degrees would be followed by 1.8 and then 1.62.
        EXPECT_NEAR(steps[i] / steps[i - 1], 0.9f, 1e-2f);
    }
    EXPECT_GT(steps[0] * (dragged - 0.0f), 0.0f); // it coasts on the way it was turned
    // After 1500 frames the factor 0.9 has shrunk a step to around 1e-69 of its size, below what a
    // float can hold, so the next line can ask for exact equality.
    TheEngine.RunFrames(1500, Frame);
    const float settled = HeroYaw();
    TheEngine.Step(Frame);
    EXPECT_EQ(HeroYaw(), settled);
}

TEST_F(DragRotateTest, QuickDragsInARowRaiseTheFastRotationEvent)
{
    // A flick of 500 px is about 3 world units at depth 10: 9 squared units from the press
    // point as it becomes a drag. Summed over drags less than 2 s apart, four of them pass 30.
    Drag->FastRotationThreshold = 30.0f;
    for (int i = 0; i < 3; ++i)
    {
        Flick(500.0f);
    }
    // Three flicks bring the sum to about 27, above the 20 checked here and below the threshold of
    // 30. The fourth would make it about 36, so it raises the event and clears the sum.
    EXPECT_EQ(FastRotations, 0);
    EXPECT_GT(Drag->CummulativeDeltaPosX, 20.0f);
    Flick(500.0f);
    EXPECT_EQ(FastRotations, 1);
    EXPECT_EQ(Drag->CummulativeDeltaPosX, 0.0f);

    // After a pause the sum starts again.
    Flick(500.0f);
    EXPECT_GT(Drag->CummulativeDeltaPosX, 0.0f);
    // 2.5 s is longer than the 2 s that may lie between drags of one series.
    TheEngine.RunUntilGameTime(TheEngine.GetClock().GameTime + 2.5, Frame);
    Flick(500.0f);
    // The flick after the pause clears the old sum without adding its own distance, so the result
    // is exactly 0 and not about 9.
    EXPECT_EQ(Drag->CummulativeDeltaPosX, 0.0f);
    EXPECT_EQ(FastRotations, 1);
}
