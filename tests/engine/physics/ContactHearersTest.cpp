// Contact reports go only to components that override the callback of the report, and an
// object's list of what its live components hear follows them being added, enabled and
// disabled at any time.
#include "PhysicsFixture.h"

#include <vector>

namespace
{
using namespace tessel;
using tessel::testing::ContactEvent;
using tessel::testing::ContactKind;
using tessel::testing::ContactRecorder;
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

// Listens to nothing; sits between the listeners so that their places in the list differ.
class Inert : public Component
{
};

class ContactHearers : public PhysicsFixture
{
protected:
    // The listeners of `self` that heard a stay in the latest step, in the order they heard it.
    std::vector<int> StayListenersOfLastStep(const std::string& self) const
    {
        std::vector<int> order;
        for (const ContactEvent& event : Events)
        {
            if (event.Kind == ContactKind::Stay && event.Self == self && event.Step == World.StepCount() - 1)
            {
                order.push_back(event.Listener);
            }
        }
        return order;
    }
};

// Also while the pair rests (the box asleep on the floor), when its report is taken over from
// the step before.
TEST_F(ContactHearers, FollowComponentsAddedEnabledAndDisabledDuringPlay)
{
    for (const int settle : {5, 200})
    {
        SCOPED_TRACE(settle);
        SceneObject& floor = MakeFloor();
        Rigidbody& box = MakeBox("Box", glm::vec3(0.0f, 0.5f, 0.0f));
        SceneObject& object = box.GetSceneObject();
        Steps(settle); // resting on the floor, asleep after the longer wait
        EXPECT_EQ(box.IsSleeping(), settle > 100);
        EXPECT_EQ(object.GetContactHearers(), 0u);

        StayCounter& stays = *object.AddComponent<StayCounter>();
        EXPECT_EQ(object.GetContactHearers(), static_cast<std::uint32_t>(HearsContactStay | HearsRestingStay));
        Steps(10);
        EXPECT_EQ(stays.Stays, 10);

        stays.SetEnabled(false);
        EXPECT_EQ(object.GetContactHearers(), 0u);
        Steps(5);
        EXPECT_EQ(stays.Stays, 10);

        BeginCounter& begins = *object.AddComponent<BeginCounter>();
        stays.SetEnabled(true);
        EXPECT_EQ(object.GetContactHearers(),
                  static_cast<std::uint32_t>(HearsContactStay | HearsRestingStay | HearsContactBegin));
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
        Game.DestroyImmediate(object);
        Game.DestroyImmediate(floor);
    }
}

// Objects keep a short list of their live listeners (more than fit are walked one by one):
// with few or many, every live listener hears each report once, in component order, also
// after one was destroyed from the middle of the list and when a callback disables a later
// listener of the same object during the report.
TEST_F(ContactHearers, EveryLiveListenerHearsInComponentOrderWhateverTheirNumber)
{
    for (const int count : {1, 3, SceneObject::MaxContactListenerEntries, SceneObject::MaxContactListenerEntries + 2})
    {
        SCOPED_TRACE(count);
        Events.clear();
        SceneObject& floor = MakeFloor();
        Rigidbody& box = MakeBox("Box", glm::vec3(0.0f, 0.5f, 0.0f));
        SceneObject& object = box.GetSceneObject();
        std::vector<ContactRecorder*> recorders;
        std::vector<int> all;
        for (int i = 0; i < count; ++i)
        {
            object.AddComponent<Inert>();
            recorders.push_back(&Record(object, i));
            all.push_back(i);
        }
        EXPECT_EQ(object.GetContactListenerCount(), count <= SceneObject::MaxContactListenerEntries ? count : -1);
        Steps(3);
        EXPECT_EQ(StayListenersOfLastStep("Box"), all);

        if (count >= 3)
        {
            // Out of the middle: the later ones move up the component list.
            Game.DestroyImmediate(*recorders[1]);
            all.erase(all.begin() + 1);
            Steps(1);
            EXPECT_EQ(StayListenersOfLastStep("Box"), all);

            // The first one disables the last one during the report: the last one does
            // not hear it, the ones in between do.
            ContactRecorder* last = recorders.back();
            bool bDisabled = false;
            recorders[0]->Hook = [last, &bDisabled](ContactRecorder&, Collider&) {
                if (!bDisabled)
                {
                    bDisabled = true;
                    last->SetEnabled(false);
                }
            };
            all.pop_back();
            Steps(1);
            EXPECT_EQ(StayListenersOfLastStep("Box"), all);
            last->SetEnabled(true);
            all.push_back(count - 1);
            Steps(1);
            EXPECT_EQ(StayListenersOfLastStep("Box"), all);
        }
        recorders[0]->Hook = nullptr;
        Game.DestroyImmediate(object);
        Game.DestroyImmediate(floor);
    }
}
} // namespace
