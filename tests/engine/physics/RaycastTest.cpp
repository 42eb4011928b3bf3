// Rays against the world as the last physics step left it.
#include "PhysicsFixture.h"

namespace
{
using namespace tessel;
using tessel::testing::PhysicsFixture;

class Raycast : public PhysicsFixture
{
};

TEST_F(Raycast, TheFirstColliderAlongTheRayWithinReach)
{
    SceneObject& floor = MakeFloor();
    Rigidbody& near = MakeBox("Near", {0.0f, 3.0f, 0.0f});
    near.SetUseGravity(false);
    Rigidbody& far = MakeBox("Far", {0.0f, 6.0f, 0.0f});
    far.SetUseGravity(false);
    Steps(1);

    Ray down;
    down.Origin = {0.0f, 10.0f, 0.0f};
    down.Direction = {0.0f, -2.0f, 0.0f}; // any length
    std::optional<RaycastHit> hit = World.Raycast(down, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->HitCollider->GetSceneObject(), &far.GetSceneObject());
    EXPECT_NEAR(hit->Distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->Point.y, 6.5f, 1e-3f);
    EXPECT_NEAR(hit->Normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(World.Raycast(down, 3.0f).has_value()); // out of reach

    // Bodies out of the world (their objects inactive, as pooled copies are) are passed
    // through; the floor is a static collider.
    far.GetSceneObject().SetActive(false);
    near.GetSceneObject().SetActive(false);
    Steps(1);
    hit = World.Raycast(down, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->HitCollider->GetSceneObject(), &floor);

    Ray away;
    away.Origin = {0.0f, 10.0f, 0.0f};
    away.Direction = {0.0f, 1.0f, 0.0f};
    EXPECT_FALSE(World.Raycast(away, 100.0f).has_value());
}

// A static collider is placed again at the next step after anything that places it changed:
// its own transform or a parent's, its size or centre, its trigger flag.
TEST_F(Raycast, StaticCollidersFollowTheirChangesAtTheNextStep)
{
    SceneObject& holder = Game.CreateObject("Holder");
    SceneObject& floor = MakeFloor();
    floor.GetTransform().SetParent(&holder.GetTransform(), true);
    Steps(1);
    Ray down;
    down.Origin = {0.0f, 10.0f, 0.0f};
    down.Direction = {0.0f, -1.0f, 0.0f};
    const auto top = [&]() {
        const std::optional<RaycastHit> hit = World.Raycast(down, 100.0f);
        return hit ? hit->Point.y : -100.0f;
    };
    EXPECT_NEAR(top(), 0.0f, 1e-3f);
    floor.GetTransform().SetPosition({0.0f, -2.5f, 0.0f});
    EXPECT_NEAR(top(), 0.0f, 1e-3f) << "as the last step left it";
    Steps(1);
    EXPECT_NEAR(top(), -2.0f, 1e-3f);
    holder.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(top(), -1.0f, 1e-3f);
    auto& box = *floor.GetComponent<BoxCollider>();
    box.Size.y = 3.0f;
    Steps(1);
    EXPECT_NEAR(top(), 0.0f, 1e-3f);
    box.Center.y = 0.5f;
    Steps(1);
    EXPECT_NEAR(top(), 0.5f, 1e-3f);

    // A box resting on it falls through once it is a trigger.
    Rigidbody& resting = MakeBox("Resting", {0.0f, 1.0f, 0.0f});
    Steps(50);
    EXPECT_NEAR(resting.GetTransform().GetPosition().y, 1.0f, 0.05f);
    box.bIsTrigger = true;
    Steps(50);
    EXPECT_LT(resting.GetTransform().GetPosition().y, 0.0f);
}
} // namespace
