// Contact reports go only to components that override the callback of the report, and an
// object's list of what its live components hear follows them being added, enabled and
// disabled at any time.
#include "PhysicsFixture.h"

namespace
{
using namespace tessel;
using tessel::testing::PhysicsFixture;

// Hears persisting contacts only.
class StayCounter : public Component, public IContactListener
{
public:
    int Stays = 0;
    void OnContactStay(const Contact&) override { ++Stays; }
};

// Hears beginnings only.
class BeginCounter : public Component, public IContactListener
{
public:
    int Begins = 0;
    void OnContactBegin(const Contact&) override { ++Begins; }
};

class ContactHearers : public PhysicsFixture
{
};

TEST_F(ContactHearers, FollowComponentsAddedEnabledAndDisabledDuringPlay)
{
    MakeFloor();
    Rigidbody& box = MakeBox("Box", glm::vec3(0.0f, 0.5f, 0.0f));
    SceneObject& object = box.GetSceneObject();
    Steps(5); // resting on the floor
    EXPECT_EQ(object.GetContactHearers(), 0u);

    StayCounter& stays = *object.AddComponent<StayCounter>();
    EXPECT_EQ(object.GetContactHearers(), static_cast<std::uint32_t>(HearsContactStay));
    Steps(10);
    EXPECT_EQ(stays.Stays, 10);

    stays.SetEnabled(false);
    EXPECT_EQ(object.GetContactHearers(), 0u);
    Steps(5);
    EXPECT_EQ(stays.Stays, 10);

    BeginCounter& begins = *object.AddComponent<BeginCounter>();
    stays.SetEnabled(true);
    EXPECT_EQ(object.GetContactHearers(), static_cast<std::uint32_t>(HearsContactStay | HearsContactBegin));
    Steps(5);
    EXPECT_EQ(stays.Stays, 15);
    EXPECT_EQ(begins.Begins, 0) << "the contact began before it listened";

    // Away and back: the pair begins again, and each hears its own kind of report.
    object.SetActive(false);
    EXPECT_EQ(object.GetContactHearers(), 0u);
    object.SetActive(true);
    Steps(3);
    EXPECT_EQ(begins.Begins, 1);
    EXPECT_EQ(stays.Stays, 17);
}
} // namespace
