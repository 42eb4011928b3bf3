/*
 * Drives simulated bodies through a real engine and physics world, then compares their motion with
 * values worked out by hand from mass, force and step length. Fixture tests place boxes with
 * MakeBox or MakeFreeBox, change them through the Rigidbody, its Transform or its collider,
 * advance with Steps and read the result back. Many checks come in pairs: one before a step, for
 * what must change at once, and one after it, for what the simulation must do. Loops that create
 * an object per case destroy it before the next round. Two tests build their own engine and world,
 * so each run starts from nothing.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace
{
using namespace tessel;
using tessel::testing::PhysicsFixture;

// Expected values below multiply by this, so it must equal the time that Steps(1) advances: a
// force of 100 on mass 2 gives 100 * 0.02 / 2 = 1 unit of speed per step only while the two agree.
constexpr float Step = 0.02f;

class RigidbodyTest : public PhysicsFixture
{
protected:
    // A box floating free: no gravity, no drag, unit inertia about each axis (mass 6, edge 1).
    Rigidbody& MakeFreeBox(float mass = 6.0f)
    {
        // A cube of mass m and edge 1 has inertia m * (1 + 1) / 12, so mass 6 gives 1 and an
        // angular impulse reads directly as angular velocity; another mass changes that. The spot
        // is the same on each call, so an earlier box must be gone or the two overlap.
        Rigidbody& body = MakeBox("Free", glm::vec3(0.0f, 5.0f, 0.0f), mass);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }
};

// Compares component by component, so the tolerance bounds each axis and not the length of the
// difference. A failure on one axis prints the whole vector.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

// Both floors have their top at y = 0, so one set of bounds serves both cases. The world is
// declared after the engine it is built on and is therefore destroyed before it.
TEST(RigidbodyWorld, FallingBoxLandsOnStaticFloorAndRests)
{
    struct Case
    {
        const char* Floor;
        bool bPlane;
    };
    for (const Case& c : {Case{"box floor", false}, Case{"plane floor", true}})
    {
        SCOPED_TRACE(c.Floor);
        Engine game;
        PhysicsWorld world(game);
        SceneObject& floor = game.CreateObject("Floor");
        if (c.bPlane)
        {
            floor.AddComponent<PlaneCollider>();
        }
        else
        {
            // Half the thickness of 1 below the origin puts the top face at y = 0, level with the
            // plane.
            floor.GetTransform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
            floor.AddComponent<BoxCollider>()->Size = glm::vec3(20.0f, 1.0f, 20.0f);
        }
        SceneObject& box = game.CreateObject("Box");
        box.GetTransform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
        Rigidbody& body = *box.AddComponent<Rigidbody>();
        box.AddComponent<BoxCollider>();

        game.RunFrames(25, 0.02f); // half a second: still falling, faster and faster
        // Free fall covers 0.5 * 9.81 * 0.25 = 1.23 units in half a second. The bound uses 0.2 in
        // place of 0.25, so it asks for 0.98 and leaves room for integration in steps. The speed
        // is then about 4.9, well past the 3 asked for next.
        EXPECT_LT(box.GetTransform().GetPosition().y, 3.0f - 0.5f * 9.81f * 0.2f);
        EXPECT_LT(body.GetVelocity().y, -3.0f);

        game.RunFrames(150, 0.02f);
        const glm::vec3 rest = box.GetTransform().GetPosition();
        // A unit cube rests with its centre half an edge above the floor; the tolerance allows for
        // the small gap or overlap that contact solving can leave.
        EXPECT_NEAR(rest.y, 0.5f, 0.02f);
        EXPECT_NEAR(rest.x, 0.0f, 1e-3f);
        EXPECT_LT(glm::length(body.GetVelocity()), 0.01f);
        game.RunFrames(50, 0.02f);
        EXPECT_NEAR(box.GetTransform().GetPosition().y, rest.y, 1e-4f); // nothing jitters at rest
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAtOnceOrOverOneStep)
{
    // AtOnce is read before the step that follows the push, AfterStep after that step and again
    // after one more. An impulse is divided by the mass immediately (4 / 8 = 0.5 for the heavy
    // box), while a force reads as zero until a step integrates it (50 * 0.02 / 10 = 0.1).
    struct Case
    {
        const char* Name;
        ForceMode Mode;
        float Mass;
        glm::vec3 Push;
        glm::vec3 AtOnce;
        glm::vec3 AfterStep;
    };
    const Case cases[] = {
        {"impulse", ForceMode::Impulse, 2.0f, {4.0f, 0.0f, -2.0f}, {2.0f, 0.0f, -1.0f}, {2.0f, 0.0f, -1.0f}},
        {"impulse, heavy", ForceMode::Impulse, 8.0f, {0.0f, 4.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}},
        {"force", ForceMode::Force, 2.0f, {100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {100.0f * Step / 2.0f, 0.0f, 0.0f}},
        {"force, heavy", ForceMode::Force, 10.0f, {0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 50.0f * Step / 10.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Rigidbody& body = MakeFreeBox(c.Mass);
        Steps(1);
        body.AddForce(c.Push, c.Mode);
        ExpectNear(body.GetVelocity(), c.AtOnce);
        Steps(1);
        ExpectNear(body.GetVelocity(), c.AfterStep);
        Steps(1); // a force acts for one step only
        ExpectNear(body.GetVelocity(), c.AfterStep);
        // The next case makes its box at the same position, so this one has to leave the world
        // first or the two would collide and spoil the velocities.
        Game.DestroyImmediate(body.GetSceneObject());
    }
}

TEST_F(RigidbodyTest, TorqueModesChangeAngularVelocityAtOnceOrOverOneStep)
{
    Rigidbody& body = MakeFreeBox(); // inertia 1 about each axis
    Steps(1);
    body.AddTorque(glm::vec3(0.0f, 3.0f, 0.0f), ForceMode::Impulse);
    ExpectNear(body.GetAngularVelocity(), glm::vec3(0.0f, 3.0f, 0.0f));
    // Takes away the spin of 3 left by the impulse, so the force is measured from zero. The setter
    // works without a step, as the check before Steps shows.
    body.SetAngularVelocity(glm::vec3(0.0f));
    body.AddTorque(glm::vec3(50.0f, 0.0f, 0.0f), ForceMode::Force);
    ExpectNear(body.GetAngularVelocity(), glm::vec3(0.0f));
    Steps(1);
    // 50 * 0.02 / 1 = 1 radian per second. Reading the same value after another step shows that
    // the torque was used up by the first.
    ExpectNear(body.GetAngularVelocity(), glm::vec3(50.0f * Step, 0.0f, 0.0f));
    Steps(1);
    ExpectNear(body.GetAngularVelocity(), glm::vec3(50.0f * Step, 0.0f, 0.0f));
    // The spin must also have turned the Transform, not just changed the body's angular velocity.
    EXPECT_NE(body.GetTransform().GetRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(RigidbodyTest, DragSlowsTheBodyByItsFactorEachStep)
{
    Rigidbody& body = MakeFreeBox();
    body.SetDrag(5.0f);
    body.SetVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
    Steps(1);
    // Pins the exact drag formula: 10 / (1 + 5 * 0.02) = 9.091. A plain 10 * (1 - 0.1) = 9.0 or an
    // exponential decay to 9.048 would both miss the tolerance of 0.001.
    EXPECT_NEAR(body.GetVelocity().x, 10.0f / (1.0f + 5.0f * Step), 1e-3f);
}

TEST_F(RigidbodyTest, FrozenRotationStaysFrozenUnderTorque)
{
    struct Case
    {
        const char* Name;
        // A mask in which bit n stands for axis n. The check below tests 1u << axis, so FreezeY
        // has to be bit 1 to line up with spin[1].
        std::uint8_t Frozen;
    };
    const Case cases[] = {{"all axes", FreezeAll}, {"Y only", FreezeY}, {"X and Z", FreezeX | FreezeZ}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Rigidbody& body = MakeFreeBox();
        body.SetFrozenAxes(c.Frozen);
        for (int i = 0; i < 20; ++i)
        {
            // Both modes are applied because they act at different moments, the force during the
            // step and the impulse before it, and a frozen axis must resist both. With inertia 1,
            // X is pushed by 20 * 0.02 + 1 = 1.4 per round, so a free axis easily passes the bound
            // of 1.
            body.AddTorque(glm::vec3(20.0f, 30.0f, 40.0f), ForceMode::Force);
            body.AddTorque(glm::vec3(1.0f, 2.0f, 3.0f), ForceMode::Impulse);
            Steps(1);
        }
        const glm::vec3 spin = body.GetAngularVelocity();
        for (int axis = 0; axis < 3; ++axis)
        {
            if (c.Frozen & (1u << axis))
            {
                // Exact zero without a tolerance: a frozen axis gains nothing at all, not merely
                // little.
                EXPECT_EQ(spin[axis], 0.0f) << "axis " << axis;
            }
            else
            {
                EXPECT_GT(std::abs(spin[axis]), 1.0f) << "axis " << axis;
            }
        }
        if (c.Frozen == FreezeAll)
        {
            EXPECT_TRUE(body.IsRotationFrozen());
            EXPECT_EQ(body.GetTransform().GetRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        body.SetFreezeRotation(false); // unfreezing lets torque act again
        body.AddTorque(glm::vec3(0.0f, 1.0f, 0.0f), ForceMode::Impulse);
        // Where Y was frozen the spin starts from 0, and an impulse of 1 over inertia 1 gives 1,
        // above the bound.
        EXPECT_GT(body.GetAngularVelocity().y, 0.5f);
        Game.DestroyImmediate(body.GetSceneObject());
    }
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndFollowsItsTransform)
{
    Rigidbody& body = MakeBox("Kinematic", glm::vec3(0.0f, 2.0f, 0.0f));
    body.SetKinematic(true);
    Transform& transform = body.GetTransform();
    Steps(10);
    EXPECT_EQ(transform.GetPosition(), glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(body.GetVelocity(), glm::vec3(0.0f));
    body.AddForce(glm::vec3(0.0f, 100.0f, 0.0f), ForceMode::Impulse); // ignored
    EXPECT_EQ(body.GetVelocity(), glm::vec3(0.0f));

    // Set by code: a teleport.
    transform.SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    transform.SetEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    Steps(1);
    ExpectNear(body.GetWorldCenter(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The body went about 3.16 units in one step. Taken as motion, that would be some 158 units
    // per second, so a placement by code must not be turned into a velocity.
    EXPECT_EQ(body.GetVelocity(), glm::vec3(0.0f));

    // MovePosition: reached over one step, with the velocity that gets there.
    body.MovePosition(glm::vec3(1.5f, 2.0f, 3.0f));
    Steps(1);
    ExpectNear(transform.GetPosition(), glm::vec3(1.5f, 2.0f, 3.0f));
    // 0.5 / 0.02 = 25 units per second. The tolerance is wider here because dividing by the step
    // multiplies a rounding error in the position by 50.
    ExpectNear(body.GetVelocity(), glm::vec3(0.5f / Step, 0.0f, 0.0f), 1e-2f);

    // Back to dynamic: gravity acts again.
    body.SetKinematic(false);
    // Ten steps are 0.2 seconds, enough to fall about 0.2 units from y = 2.
    Steps(10);
    EXPECT_LT(transform.GetPosition().y, 2.0f);
    EXPECT_LT(body.GetVelocity().y, 0.0f);
}

TEST_F(RigidbodyTest, MovingKinematicBodyPushesDynamicOnes)
{
    MakeFloor();
    Rigidbody& pusher = MakeBox("Pusher", glm::vec3(-2.0f, 0.5f, 0.0f));
    pusher.SetKinematic(true);
    Rigidbody& box = MakeBox("Box", glm::vec3(0.0f, 0.5f, 0.0f));
    Steps(5);
    for (int i = 0; i < 40; ++i)
    {
        // Each target is built on the Transform, so the pusher advances only if the Transform has
        // reached the previous target after each step. Forty moves of 0.05 add up to 2 units, from
        // x = -2 to 0.
        pusher.MovePosition(pusher.GetTransform().GetPosition() + glm::vec3(0.05f, 0.0f, 0.0f));
        Steps(1);
    }
    // The facing sides start 1 unit apart (-1.5 and -0.5), so the pusher touches after about 20
    // moves and has another unit to push. The bound of 0.3 leaves slack for how the contact
    // behaves.
    EXPECT_GT(box.GetTransform().GetPosition().x, 0.3f);
    EXPECT_NEAR(pusher.GetTransform().GetPosition().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DynamicBodyMovedByCodeIsTeleported)
{
    Rigidbody& body = MakeBox("Box", glm::vec3(0.0f, 10.0f, 0.0f));
    Steps(5);
    const glm::vec3 fallSpeed = body.GetVelocity();
    body.GetTransform().SetPosition(glm::vec3(4.0f, 20.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(body.GetTransform().GetPosition().x, 4.0f, 1e-5f);
    // After six steps of falling the speed is about 1.18, so one step takes only 0.024 units off
    // the new height of 20.
    EXPECT_GT(body.GetTransform().GetPosition().y, 19.9f);
    EXPECT_LT(body.GetVelocity().y, fallSpeed.y); // keeps its velocity
    // On a dynamic body MovePosition places it at once: the Transform is compared without a step,
    // unlike the kinematic case, where the target is reached during one.
    body.MovePosition(glm::vec3(-4.0f, 20.0f, 0.0f));
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(-4.0f, 20.0f, 0.0f));
}

TEST_F(RigidbodyTest, GravityFlagAndWorldGravity)
{
    Rigidbody& body = MakeBox("Box", glm::vec3(0.0f, 10.0f, 0.0f));
    body.SetUseGravity(false);
    Steps(10);
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(0.0f, 10.0f, 0.0f));
    body.SetUseGravity(true);
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().y, -9.81f * Step, 1e-4f);
    // The new gravity must reach a body that is already in the world: one step adds 2 * 0.02 =
    // 0.04 on X.
    World.SetGravity(glm::vec3(2.0f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().x, 2.0f * Step, 1e-4f);
}

TEST_F(RigidbodyTest, LocalScaleScalesTheCollider)
{
    MakeFloor();
    Rigidbody& body = MakeBox("Big", glm::vec3(0.0f, 3.0f, 0.0f));
    body.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Steps(150);
    EXPECT_NEAR(body.GetTransform().GetPosition().y, 1.0f, 0.02f); // half of 2 units
    // Grown at rest: the box is pushed up to rest on its new size.
    body.GetTransform().SetLocalScale(glm::vec3(3.0f));
    // Scaled about its centre at y = 1, the box now has its bottom at 1 - 1.5 = -0.5, half a unit
    // inside the floor. The steps give the solver time to push it out.
    Steps(100);
    EXPECT_NEAR(body.GetTransform().GetPosition().y, 1.5f, 0.03f);
}

TEST_F(RigidbodyTest, ColliderSettingsChangedInPlayTakeEffectAtTheNextStep)
{
    MakeFloor();
    Rigidbody& body = MakeBox("Box", glm::vec3(0.0f, 0.5f, 0.0f));
    BoxCollider& collider = *body.GetSceneObject().GetComponent<BoxCollider>();
    Steps(5);
    // Held across all the changes below, so the same Bullet body must be updated in place;
    // replacing it would leave this reference dangling.
    const btRigidBody& bullet = body.GetBulletBody();
    collider.Friction = 0.25f;
    collider.Bounce = 0.5f;
    Steps(1);
    EXPECT_FLOAT_EQ(bullet.getFriction(), 0.25f);
    EXPECT_FLOAT_EQ(bullet.getRestitution(), 0.5f);
    EXPECT_FALSE(bullet.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A trigger pushes nothing: the box falls through the floor.
    collider.bIsTrigger = true;
    // 60 steps are 1.2 seconds, in which a free box drops about 7 units, far below the bound of
    // -1.
    Steps(60);
    EXPECT_TRUE(bullet.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    EXPECT_LT(body.GetTransform().GetPosition().y, -1.0f);
}

TEST_F(RigidbodyTest, ColliderCentreOffsetsTheShape)
{
    MakeFloor();
    Rigidbody& body = MakeBox("Offset", glm::vec3(0.0f, 3.0f, 0.0f));
    // If the box could tilt, the offset centre would swing sideways and the resting height would
    // no longer follow from the offset alone.
    body.SetFreezeRotation(true);
    body.GetSceneObject().GetComponent<BoxCollider>()->Center = glm::vec3(0.0f, 1.0f, 0.0f);
    Steps(150);
    // The shape's bottom (origin + 1 - 0.5) rests on the floor.
    EXPECT_NEAR(body.GetTransform().GetPosition().y, -0.5f, 0.02f);
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheWorldAndComesBackFromItsTransform)
{
    MakeFloor();
    Rigidbody& body = MakeBox("Box", glm::vec3(0.0f, 10.0f, 0.0f));
    SceneObject& object = body.GetSceneObject();
    Steps(20);
    ASSERT_LT(body.GetVelocity().y, -1.0f);
    // The floor has a collider but no Rigidbody, so it counts as a static collider and not as a
    // body.
    EXPECT_EQ(World.BodyCount(), 1);

    object.SetActive(false);
    // Checked without a step: the body leaves the world during SetActive itself.
    EXPECT_EQ(World.BodyCount(), 0);
    EXPECT_EQ(body.GetVelocity(), glm::vec3(0.0f)); // velocities are cleared on the way out
    const glm::vec3 parked = object.GetTransform().GetPosition();
    Steps(20);
    EXPECT_EQ(object.GetTransform().GetPosition(), parked);

    object.GetTransform().SetPosition(glm::vec3(3.0f, 4.0f, 0.0f)); // re-placed while away
    object.SetActive(true);
    EXPECT_EQ(World.BodyCount(), 1);
    EXPECT_EQ(body.GetVelocity(), glm::vec3(0.0f));
    Steps(1);
    EXPECT_NEAR(object.GetTransform().GetPosition().x, 3.0f, 1e-5f);
    // From rest, one step falls 9.81 * 0.02 * 0.02 = 0.004 units. Had the old speed of about 3.9
    // survived, the drop would be near 0.08 and miss the tolerance.
    EXPECT_NEAR(object.GetTransform().GetPosition().y, 4.0f, 0.01f);
    Steps(150);
    EXPECT_NEAR(object.GetTransform().GetPosition().y, 0.5f, 0.02f); // still collides

    // Disabling the body alone makes the collider a static part of the world.
    body.SetEnabled(false);
    EXPECT_EQ(World.BodyCount(), 0);
    // The floor and the box's collider, which now stands without a body. Enabling the body takes
    // the collider back and leaves the floor alone.
    EXPECT_EQ(World.StaticColliderCount(), 2);
    body.SetEnabled(true);
    EXPECT_EQ(World.StaticColliderCount(), 1);
}

TEST_F(RigidbodyTest, ReactivatedObjectEntersTheWorldOnceWithItsShape)
{
    // Whatever the order of its components, an object coming back is inserted once (each
    // insertion takes a new entry serial), already with its collider's shape.
    for (const bool bBodyFirst : {true, false})
    {
        SCOPED_TRACE(bBodyFirst ? "body first" : "collider first");
        SceneObject& object = Game.CreateObject("Pooled");
        if (!bBodyFirst)
        {
            object.AddComponent<BoxCollider>();
        }
        Rigidbody& body = *object.AddComponent<Rigidbody>();
        if (bBodyFirst)
        {
            object.AddComponent<BoxCollider>();
        }
        object.SetActive(false);
        const std::uint32_t before = body.GetWorldEntry();
        object.SetActive(true);
        // A first insertion without the shape followed by a second one with it would give before +
        // 2.
        EXPECT_EQ(body.GetWorldEntry(), before + 1);
        EXPECT_EQ(object.GetComponent<BoxCollider>()->GetAttachedRigidbody(), &body);
        // The collider must belong to the body alone. This test makes no floor, so a count above
        // zero would mean that it was also entered as static.
        EXPECT_EQ(World.StaticColliderCount(), 0);
        Game.DestroyImmediate(object);
        EXPECT_EQ(World.BodyCount(), 0);
    }
}

TEST_F(RigidbodyTest, ClonedTemplateGivesAnIndependentBody)
{
    MakeFloor();
    SceneObject& prefab = Game.GetScenes().GetActiveScene().CreateTemplate("Cube");
    Rigidbody& original = *prefab.AddComponent<Rigidbody>();
    original.SetMass(3.0f);
    original.SetDrag(0.5f);
    original.SetFrozenAxes(FreezeY);
    prefab.AddComponent<BoxCollider>()->Bounce = 0.25f;
    EXPECT_EQ(World.BodyCount(), 0); // templates never run

    SceneObject& first = *Game.Instantiate(prefab);
    SceneObject& second = *Game.Instantiate(prefab);
    // Both copies are moved apart before the first step, so they do not meet at the place where
    // they were created.
    first.GetTransform().SetPosition(glm::vec3(-3.0f, 2.0f, 0.0f));
    second.GetTransform().SetPosition(glm::vec3(3.0f, 2.0f, 0.0f));
    Rigidbody& a = *first.GetComponent<Rigidbody>();
    Rigidbody& b = *second.GetComponent<Rigidbody>();
    EXPECT_EQ(World.BodyCount(), 2);
    EXPECT_NE(&a.GetBulletBody(), &b.GetBulletBody());
    EXPECT_EQ(a.GetMass(), 3.0f);
    EXPECT_EQ(a.GetDrag(), 0.5f);
    EXPECT_EQ(a.GetFrozenAxes(), FreezeY);
    EXPECT_EQ(first.GetComponent<BoxCollider>()->Bounce, 0.25f);

    // 30 / 3 = 10 units per second for the first copy only. The second must stay still, which
    // would fail if the two shared a Bullet body.
    a.AddForce(glm::vec3(0.0f, 0.0f, 30.0f), ForceMode::Impulse);
    EXPECT_EQ(b.GetVelocity(), glm::vec3(0.0f));
    Steps(100);
    EXPECT_GT(first.GetTransform().GetPosition().z, 1.0f);
    EXPECT_NEAR(second.GetTransform().GetPosition().z, 0.0f, 1e-4f);
    EXPECT_NEAR(second.GetTransform().GetPosition().y, 0.5f, 0.02f);

    // A copy of a live, scaled object gets a shape of its own size.
    second.GetTransform().SetLocalScale(glm::vec3(2.0f));
    // Lets the box, now 2 units high, be pushed up to rest before it is copied.
    Steps(100);
    SceneObject& third = *Game.Instantiate(second);
    third.GetTransform().SetPosition(glm::vec3(0.0f, 4.0f, -6.0f));
    Steps(150);
    // The copy carries the scale of 2, so its centre rests at 1; a shape of the template's size
    // would rest at 0.5.
    EXPECT_NEAR(third.GetTransform().GetPosition().y, 1.0f, 0.02f);
    // Three live copies; the template still adds nothing.
    EXPECT_EQ(World.BodyCount(), 3);
}

TEST_F(RigidbodyTest, SleepingBodyStillMatchesItsTransform)
{
    MakeFloor();
    Rigidbody& body = MakeBox("Slider", glm::vec3(0.0f, 0.5f, 0.0f));
    body.SetVelocity(glm::vec3(2.0f, 0.0f, 0.0f)); // slides to a stop on friction, then sleeps
    Steps(300);
    ASSERT_TRUE(body.IsSleeping());
    // The tolerance is much tighter than the default, so even a tiny last movement before sleep
    // must have reached the Transform.
    ExpectNear(body.GetWorldCenter(), body.GetTransform().GetPosition(), 1e-6f);
    // Woken by a push: it moves again.
    body.AddForce(glm::vec3(0.0f, 0.0f, 3.0f), ForceMode::Impulse);
    // The push itself has to wake the body, since no step has run yet.
    EXPECT_FALSE(body.IsSleeping());
    Steps(5);
    EXPECT_GT(body.GetTransform().GetPosition().z, 0.1f);
}

TEST_F(RigidbodyTest, InvalidMassIsLoggedAndIgnored)
{
    Rigidbody& body = MakeBox("Box", glm::vec3(0.0f));
    LogCapture capture;
    body.SetMass(0.0f);
    body.SetMass(-1.0f);
    // Zero and negative values are each reported, and the mass set before them stays.
    EXPECT_EQ(capture.Count(LogLevel::Error, "A body's mass must be positive; it keeps its mass"), 2);
    EXPECT_EQ(body.GetMass(), 1.0f);
}

TEST(RigidbodyWorld, SameInputsGiveTheSamePositions)
{
    // Each call owns its engine and world, so nothing carries over from one run to the next. Only
    // copied vectors leave the lambda, because the body pointers end with the engine.
    const auto run = [] {
        Engine game;
        PhysicsWorld world(game);
        SceneObject& floor = game.CreateObject("Floor");
        floor.GetTransform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        floor.AddComponent<BoxCollider>()->Size = glm::vec3(40.0f, 1.0f, 40.0f);
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i)
        {
            SceneObject& box = game.CreateObject("Box");
            // Twelve unit boxes in three layers of four: 0.1 apart sideways and 0.3 apart in
            // height, so they drop onto each other. Box 7 lands in column 3, layer 1, at (3.3,
            // 1.8).
            const float x = static_cast<float>(i % 4) * 1.1f;
            const float y = 0.5f + static_cast<float>(i / 4) * 1.3f;
            box.GetTransform().SetPosition(glm::vec3(x, y, 0.0f));
            Rigidbody& body = *box.AddComponent<Rigidbody>();
            box.AddComponent<BoxCollider>();
            bodies.push_back(&body);
        }
        game.RunFrames(10, 0.02f);
        // A hard push and a spin stir up many contacts, where a difference in solving order would
        // show.
        bodies[0]->AddForce(glm::vec3(20.0f, 3.0f, 5.0f), ForceMode::Impulse);
        bodies[7]->AddTorque(glm::vec3(0.0f, 40.0f, 0.0f), ForceMode::Impulse);
        game.RunFrames(200, 0.02f);
        std::vector<glm::vec3> placement;
        for (Rigidbody* body : bodies)
        {
            // Positions and velocities alternate, so in a failure message entry 2k is the position
            // of box k and entry 2k + 1 its velocity.
            placement.push_back(body->GetTransform().GetPosition());
            placement.push_back(body->GetVelocity());
        }
        return placement;
    };
    const std::vector<glm::vec3> first = run();
    const std::vector<glm::vec3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i], second[i]) << "entry " << i; // bit for bit
    }
}
} // namespace
