// A body whose object goes inactive keeps its broadphase entry in Bullet, parked: it is off
// the lists a step walks, touches nothing and is not simulated; coming back it finds what
// now lies against it, even on the very spot it left.
#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>

namespace
{
using namespace tessel;
using tessel::testing::ContactKind;
using tessel::testing::PhysicsFixture;

class ParkedBody : public PhysicsFixture
{
protected:
    int BulletObjects() { return World.GetBulletWorld().getNumCollisionObjects(); }
    int BroadphaseEntries()
    {
        const auto* broadphase = dynamic_cast<const btDbvtBroadphase*>(World.GetBulletWorld().getBroadphase());
        return broadphase ? broadphase->m_sets[0].m_leaves + broadphase->m_sets[1].m_leaves : -1;
    }
};

TEST_F(ParkedBody, TouchesNothingWhileAwayAndFindsItsNeighboursOnReturn)
{
    MakeFloor();
    Rigidbody& parked = MakeBox("Parked", glm::vec3(0.0f, 0.5f, 0.0f));
    Record(parked.GetSceneObject());
    Steps(20);
    const int objects = BulletObjects();
    const int entries = BroadphaseEntries();
    const glm::vec3 spot = parked.GetTransform().GetPosition();
    parked.GetSceneObject().SetActive(false);
    EXPECT_EQ(World.BodyCount(), 0);
    EXPECT_EQ(BulletObjects(), objects - 1) << "off the list a step walks";
    EXPECT_EQ(BroadphaseEntries(), entries) << "its broadphase entry kept";

    // A box dropped through the parked one's place lands on the floor.
    Rigidbody& dropped = MakeBox("Dropped", glm::vec3(0.0f, 3.0f, 0.0f));
    Record(dropped.GetSceneObject());
    Steps(120);
    EXPECT_NEAR(dropped.GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Dropped", "Parked"), 0);
    EXPECT_EQ(parked.GetTransform().GetPosition(), spot) << "not simulated";

    // Moved beside the parked box's spot, then the parked box comes back where it was: its
    // bounds did not change, and still the pair is found.
    dropped.GetTransform().SetPosition(glm::vec3(0.99f, 0.5f, 0.0f));
    Steps(10);
    parked.GetSceneObject().SetActive(true);
    Steps(2);
    EXPECT_GE(CountEvents(ContactKind::Begin, "Parked", "Dropped"), 1);
    EXPECT_GE(CountEvents(ContactKind::Begin, "Parked", "Floor"), 1) << "its floor contact begins again";
}

TEST_F(ParkedBody, LeavesBulletWhenDestroyedOrReshaped)
{
    MakeFloor();
    Rigidbody& body = MakeBox("Box", glm::vec3(0.0f, 2.0f, 0.0f));
    Rigidbody& other = MakeBox("Other", glm::vec3(3.0f, 2.0f, 0.0f)); // after it in Bullet's list
    const int objects = BulletObjects();
    const int entries = BroadphaseEntries();
    body.GetSceneObject().SetActive(false);
    ASSERT_EQ(BroadphaseEntries(), entries);
    // A new shape needs a new broadphase entry: the parked one is given up.
    body.GetSceneObject().GetComponent<BoxCollider>()->SetEnabled(false);
    body.GetSceneObject().SetActive(true);
    EXPECT_EQ(World.BodyCount(), 2);
    EXPECT_EQ(BulletObjects(), objects);
    EXPECT_EQ(BroadphaseEntries(), entries);
    body.GetSceneObject().SetActive(false);
    Game.DestroyImmediate(body.GetSceneObject());
    EXPECT_EQ(BulletObjects(), objects - 1);
    EXPECT_EQ(BroadphaseEntries(), entries - 1);
    // The objects that stayed keep their places in Bullet's list: the other box still falls.
    Steps(150);
    EXPECT_NEAR(other.GetTransform().GetPosition().y, 0.5f, 0.02f);
    const btCollisionObjectArray& list = World.GetBulletWorld().getCollisionObjectArray();
    for (int i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ(list[i]->getWorldArrayIndex(), i);
    }
}

TEST_F(ParkedBody, KeepsItsSettingsAndStartsStillFromItsTransform)
{
    MakeFloor();
    Rigidbody& body = MakeBox("Box", glm::vec3(0.0f, 4.0f, 0.0f));
    Steps(10);
    body.GetSceneObject().SetActive(false);
    // Changed while away, as a pool does to a copy it takes back.
    body.SetKinematic(true);
    body.SetKinematic(false);
    body.GetTransform().SetPosition(glm::vec3(2.0f, 3.0f, 0.0f));
    Steps(30);
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(2.0f, 3.0f, 0.0f));
    body.GetSceneObject().SetActive(true);
    EXPECT_EQ(body.GetVelocity(), glm::vec3(0.0f));
    Steps(150);
    EXPECT_NEAR(body.GetTransform().GetPosition().y, 0.5f, 0.02f) << "simulated again: falls and lands";
    EXPECT_NEAR(body.GetTransform().GetPosition().x, 2.0f, 0.01f);
}
TEST_F(ParkedBody, GravityFlagWakesOnlyWhenItChanges)
{
    MakeFloor();
    Rigidbody& body = MakeBox("Box", glm::vec3(0.0f, 0.5f, 0.0f));
    Steps(200);
    ASSERT_TRUE(body.IsSleeping());
    body.SetUseGravity(true); // as it is: games set it on every contact
    EXPECT_TRUE(body.IsSleeping());
    body.SetUseGravity(false);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FALSE(body.UsesGravity());
}
} // namespace
