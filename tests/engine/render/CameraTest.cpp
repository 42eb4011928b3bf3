/*
 * Checks how a camera maps between world points, screen pixels, view rays and matrices. Some tests
 * compare with numbers worked out by hand; others send one point through two methods and require
 * the same answer. The camera takes its proportions from the static Screen, so a test changes them
 * there and the fixture restores the defaults afterwards. Screen x and y are in pixels with y
 * growing upwards, and z is the distance in front of the camera in world units.
 */
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace tessel;

namespace
{
class CameraTest : public ::testing::Test
{
protected:
    // Screen is static and outlives the fixture, so a size set in one test would otherwise leak
    // into the next.
    void TearDown() override { Screen::ResetToDefault(); }

    // The camera is a component of an object in this fixture's engine, so the returned reference
    // must not be used beyond the test.
    Camera& MakeCamera(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f))
    {
        SceneObject& object = TheEngine.CreateObject("Main Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(eulerDegrees);
        return *object.AddComponent<Camera>();
    }

    Engine TheEngine;
};

constexpr float Tolerance = 1e-3f;
// Half of the 60 degree view. At distance d the view reaches d * Tan30 above and below the axis,
// about 11.55 at distance 20.
const float Tan30 = std::tan(glm::radians(30.0f));
} // namespace

TEST_F(CameraTest, ScreenDefaultsToPortraitPhoneSize)
{
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    Camera& camera = MakeCamera(glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
    Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
    // A height of 0 must give the neutral ratio 1 and not a division by zero.
    Screen::SetSize(800, 0);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
}

TEST_F(CameraTest, WorldToScreenPointMapsThroughTheFrustum)
{
    // Default camera: 60 degree vertical field of view, at (0, 1, -10) looking along +Z.
    // The point at z = 10 is 20 in front; the view there is this wide either side of the axis.
    const float halfWidth = 20.0f * Tan30 * 1080.0f / 1920.0f;
    struct Case
    {
        const char* Name;
        glm::vec3 World;
        glm::vec3 Expected;
    };
    // Half way right is 540 + 0.5 * 540 = 810 and twice the half width is 540 + 2 * 540 = 1620.
    // Two half heights down is 960 - 2 * 960 = -960. Points outside the view are not clamped to
    // the screen.
    const Case cases[] = {
        {"on the axis: screen centre", {0, 1, 10}, {540, 960, 20}},
        {"top edge of the view", {0, 1 + 20 * Tan30, 10}, {540, 1920, 20}},
        {"half way to the right edge", {halfWidth * 0.5f, 1, 10}, {810, 960, 20}},
        {"right of the view: off screen", {halfWidth * 2, 1, 10}, {1620, 960, 20}},
        {"below the view: y below 0", {0, 1 - 40 * Tan30, 10}, {540, -960, 20}},
        {"behind the camera: negative depth", {0, 1, -15}, {540, 960, -5}},
    };
    Camera& camera = MakeCamera({0, 1, -10});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const glm::vec3 screen = camera.WorldToScreenPoint(c.World);
        EXPECT_NEAR(screen.x, c.Expected.x, Tolerance);
        EXPECT_NEAR(screen.y, c.Expected.y, Tolerance);
        EXPECT_NEAR(screen.z, c.Expected.z, Tolerance);
    }
}

TEST_F(CameraTest, FollowsItsTransformsRotation)
{
    // Turned 90 degrees about Y the camera looks along world +X, with world -Z on its right.
    Camera& camera = MakeCamera(glm::vec3(0.0f), {0, 90, 0});
    const glm::vec3 ahead = camera.WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(ahead.x, 540.0f, Tolerance);
    EXPECT_NEAR(ahead.y, 960.0f, Tolerance);
    EXPECT_NEAR(ahead.z, 10.0f, Tolerance);
    // A step towards world -Z must move the point right of the centre, which catches a mirrored
    // sideways axis that the point straight ahead cannot reveal.
    EXPECT_GT(camera.WorldToScreenPoint({10, 0, -1}).x, 540.0f);
    EXPECT_LT(camera.WorldToScreenPoint({-10, 0, 0}).z, 0.0f);
}

TEST_F(CameraTest, PointInTheCameraPlaneLandsFarOffScreen)
{
    Camera& camera = MakeCamera(glm::vec3(0.0f));
    // The point is level with the camera, so its depth is 0 and a plain perspective division would
    // give infinity. The result must stay finite, lie far to the right and still report depth 0.
    const glm::vec3 screen = camera.WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(screen.x));
    EXPECT_GT(screen.x, 1e6f);
    EXPECT_EQ(screen.z, 0.0f);
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheProjectedPoint)
{
    Camera& camera = MakeCamera({3, 2, -5}, {20, -35, 0});
    const glm::vec3 world(1.5f, -0.5f, 4.0f);
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // Only the pixel is passed on. The depth is dropped, so the ray must pass through every world
    // point behind that pixel.
    const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
    // The ray starts on the near plane.
    EXPECT_NEAR(camera.WorldToScreenPoint(ray.Origin).z, camera.NearClipPlane, 1e-4f);
    // The dot product gives the distance along the ray to the spot nearest the point, which holds
    // only because the direction has length 1. The next line measures how far the ray misses the
    // point.
    const float along = glm::dot(world - ray.Origin, ray.Direction);
    EXPECT_LT(glm::length(ray.GetPoint(along) - world), 1e-3f);
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithWorldToScreenPoint)
{
    Camera& camera = MakeCamera({1, 2, 3}, {10, 40, 5});
    const glm::vec3 world(4.0f, 0.0f, 12.0f);
    const glm::vec4 clip = camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // The fourth clip component is the depth in front of the camera, the same number the screen
    // mapping returns as z.
    EXPECT_NEAR(clip.w, screen.z, 1e-4f);
    // Clip coordinates run from -1 to 1 after the division; adding one and halving turns them into
    // a share of the width, so 0 lands on pixel 540.
    EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * 1080.0f, screen.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * 1920.0f, screen.y, 1e-2f);
    // The near plane lies at positive z in view space and must land on -1, the near end of
    // OpenGL's depth range.
    const glm::vec4 nearPoint = camera.GetProjectionMatrix() * glm::vec4(0, 0, camera.NearClipPlane, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-5f);
}

TEST_F(CameraTest, ALeastHorizontalAngleWidensTheViewOfANarrowPlayAreaOnly)
{
    // 60 degrees up and down, at least 40 across the play area.
    const float tan20 = std::tan(glm::radians(20.0f));
    struct Case
    {
        const char* Name;
        glm::ivec2 Screen;
        // A value of 0 makes the whole screen the play area.
        float MaxPlayAspect;
        float WantFieldOfView;
    };
    // The tangent of half the sideways angle is that of half the upright angle times the aspect.
    // Solving for 20 degrees at aspect 0.5625 gives atan(0.364 / 0.5625), about 32.9 degrees, so
    // about 65.8 in all.
    const auto widened = [&](float aspect) { return glm::degrees(2.0f * std::atan(tan20 / aspect)); };
    // The third case expects a play area 608 pixels wide on a screen 1080 high, so the angle
    // follows 608 / 1080 and not the screen's own ratio. The last two already see at least 40
    // degrees across and keep their 60.
    const Case cases[] = {
        {"portrait phone: 36 across at 60, so taller", {1080, 1920}, Screen::DefaultPlayAreaMaxAspect, widened(0.5625f)},
        {"taller phone: taller still", {1080, 2520}, Screen::DefaultPlayAreaMaxAspect, widened(1080.0f / 2520.0f)},
        {"landscape screen: its portrait play area decides", {1920, 1080}, Screen::DefaultPlayAreaMaxAspect,
         widened(608.0f / 1080.0f)},
        {"landscape, all of it play area: wide enough at 60", {1920, 1080}, 0.0f, 60.0f},
        {"square, all of it play area: wide enough at 60", {1000, 1000}, 0.0f, 60.0f},
    };
    // One camera serves all cases, so its angle has to follow each change of the screen without
    // being told.
    Camera& camera = MakeCamera({0, 0, 0});
    camera.MinHorizontalFieldOfView = 40.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Screen::SetSize(c.Screen.x, c.Screen.y);
        Screen::SetPlayAreaMaxAspect(c.MaxPlayAspect);
        EXPECT_NEAR(camera.GetEffectiveFieldOfView(), c.WantFieldOfView, 1e-3f);
        const PixelRect area = Screen::PlayArea();
        // A point 20 degrees to the side is at the play area's edge, or inside it.
        const glm::vec3 edge = camera.WorldToScreenPoint({10.0f * tan20, 0.0f, 10.0f});
        // Half a pixel of slack allows for a play area made of whole pixels.
        EXPECT_LE(edge.x, area.X + area.Width + 0.5f);
        if (c.WantFieldOfView > 60.0f)
        {
            // Where the view was widened it is widened just enough, so the 20 degree point falls
            // on the edge itself.
            EXPECT_NEAR(edge.x, area.X + area.Width, 0.5f);
        }
        // The matrices and the ray agree with the point mapping at the wider angle too.
        const glm::vec3 world(2.0f, -3.0f, 9.0f);
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        const glm::vec4 clip = camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(world, 1.0f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(c.Screen.y), screen.y, 1e-2f);
        const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        EXPECT_LT(glm::length(ray.GetPoint(glm::dot(world - ray.Origin, ray.Direction)) - world), 1e-3f);
    }
}

TEST_F(CameraTest, AnOrthographicCameraProjectsAlongParallelRays)
{
    Camera& camera = MakeCamera({3, 2, -5}, {20, -35, 0});
    camera.bOrthographic = true;
    camera.OrthographicSize = 4.0f;
    const glm::vec3 forward = camera.GetTransform().Forward();
    const glm::vec3 world(1.5f, -0.5f, 4.0f);
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // Depth does not change where a point lands.
    const glm::vec3 deeper = camera.WorldToScreenPoint(world + forward * 7.0f);
    EXPECT_NEAR(deeper.x, screen.x, 1e-2f);
    EXPECT_NEAR(deeper.y, screen.y, 1e-2f);
    EXPECT_NEAR(deeper.z - screen.z, 7.0f, 1e-3f);
    // The view is 2 x OrthographicSize tall: a point that far up moves a whole screen height.
    const glm::vec3 up = camera.WorldToScreenPoint(world + camera.GetTransform().Up() * 8.0f);
    // With a size of 4 the view is 8 units tall, so each unit covers 1920 / 8 = 240 pixels and 8
    // units cover 1920.
    EXPECT_NEAR(up.y - screen.y, 1920.0f, 1e-1f);

    const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    // Every ray has the camera's forward direction; only the starting point depends on the pixel.
    EXPECT_LT(glm::length(ray.Direction - forward), 1e-5f);
    EXPECT_NEAR(camera.WorldToScreenPoint(ray.Origin).z, camera.NearClipPlane, 1e-4f);
    EXPECT_LT(glm::length(ray.GetPoint(glm::dot(world - ray.Origin, ray.Direction)) - world), 1e-3f);

    const glm::vec4 clip = camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(world, 1.0f);
    // Without perspective this component stays 1, so the lines below need no division.
    EXPECT_NEAR(clip.w, 1.0f, 1e-5f);
    EXPECT_NEAR((clip.x + 1.0f) * 0.5f * 1080.0f, screen.x, 1e-2f);
    EXPECT_NEAR((clip.y + 1.0f) * 0.5f * 1920.0f, screen.y, 1e-2f);
}
