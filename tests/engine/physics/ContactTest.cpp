#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace tessel;
using tessel::testing::ContactEvent;
using tessel::testing::ContactKind;
using tessel::testing::ContactRecorder;
using tessel::testing::PhysicsFixture;

class ContactTest : public PhysicsFixture
{
protected:
    // A box floating free (no gravity, no friction) at `x`, moving along X at `speed`.
    Rigidbody& MakeDrifter(const std::string& name, float x, float speed)
    {
        // Without gravity a drifter stays at y = 5, clear of any floor, so only its own motion
        // along X or a neighbour placed against it brings a contact. Lack of friction keeps that
        // motion along X.
        Rigidbody& body = MakeBox(name, glm::vec3(x, 5.0f, 0.0f));
        body.SetUseGravity(false);
        body.GetSceneObject().GetComponent<BoxCollider>()->Friction = 0.0f;
        body.SetVelocity(glm::vec3(speed, 0.0f, 0.0f));
        // This recorder is listener 0. Tests that add more to the same object number them from 1,
        // so the two can be told apart in the journal.
        Record(body.GetSceneObject());
        return body;
    }

    // Returns copies in journal order, so the result stays valid when later steps grow or clear
    // `Events`.
    std::vector<ContactEvent> EventsOf(const std::string& self) const
    {
        std::vector<ContactEvent> found;
        for (const ContactEvent& event : Events)
        {
            if (event.Self == self)
            {
                found.push_back(event);
            }
        }
        return found;
    }
};

TEST_F(ContactTest, TouchingPairBeginsOnceThenPersistsEachStepOnBothSides)
{
    Rigidbody& fast = MakeDrifter("Fast", -2.0f, 6.0f);
    Rigidbody& slow = MakeDrifter("Slow", 2.0f, 0.0f);
    // The centres start 4 apart and the boxes are 1 wide, so the faces have 3 units to close at 6
    // units per second, about half a second. The cap of 60 steps ends the loop if no contact ever
    // comes, and the assertion below then fails.
    for (int i = 0; i < 60 && Events.empty(); ++i)
    {
        Steps(1);
    }
    // One report for each side, both from the step that ended the loop. It is an assertion because
    // `Events[0]` is read next.
    ASSERT_EQ(Events.size(), 2u);
    const std::int64_t began = Events[0].Step;
    for (const char* side : {"Fast", "Slow"})
    {
        SCOPED_TRACE(side);
        const std::vector<ContactEvent> seen = EventsOf(side);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].Kind, ContactKind::Begin);
        EXPECT_EQ(seen[0].Other, side == std::string("Fast") ? "Slow" : "Fast");
        EXPECT_EQ(seen[0].Step, began);
    }
    // The velocities read inside the callbacks are those after the step that found the contact.
    const ContactEvent fastBegin = EventsOf("Fast")[0];
    const ContactEvent slowBegin = EventsOf("Slow")[0];
    // Exact equality works because no further step has run since the callback noted the velocity.
    EXPECT_EQ(fastBegin.SelfVelocity, fast.GetVelocity());
    EXPECT_EQ(slowBegin.SelfVelocity, slow.GetVelocity());
    // Both boxes have the default mass of 1, so the hit must take speed from the fast one and give
    // it to the slow one. How it is shared out is left open.
    EXPECT_LT(fastBegin.SelfVelocity.x, 6.0f);
    EXPECT_GT(slowBegin.SelfVelocity.x, 0.0f);
    // Normals point from the other side toward the receiver.
    EXPECT_LT(fastBegin.Normal.x, -0.9f);
    EXPECT_GT(slowBegin.Normal.x, 0.9f);

    // Pushed together (no bounce): the pair keeps touching and persists each step.
    for (int step = 1; step <= 5; ++step)
    {
        fast.AddForce(glm::vec3(5.0f, 0.0f, 0.0f));
        Steps(1);
        // Two beginnings plus two stays for each step so far: after step 3 that is 2 + 2 * 3 = 8.
        // An extra or missing report shows up in the very step where it happens.
        ASSERT_EQ(Events.size(), 2u + 2u * static_cast<std::size_t>(step));
        for (std::size_t i = Events.size() - 2; i < Events.size(); ++i)
        {
            EXPECT_EQ(Events[i].Kind, ContactKind::Stay);
            EXPECT_EQ(Events[i].Step, began + step);
        }
    }
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Fast", "Slow"), 1);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Slow", "Fast"), 1);

    // Pulled apart the pair ends; touching again it begins again.
    fast.SetVelocity(glm::vec3(-5.0f, 0.0f, 0.0f));
    slow.SetVelocity(glm::vec3(0.0f));
    Steps(10);
    // Stays from before the boxes parted may still be in the journal, so it is cleared only after
    // ten steps; the five that follow must be silent.
    Events.clear();
    Steps(5);
    EXPECT_TRUE(Events.empty());
    fast.SetVelocity(glm::vec3(8.0f, 0.0f, 0.0f));
    // The gap opened during 15 steps at 5 units per second. At 8 it closes in about 15 * 5 / 8, or
    // 10 steps, whatever the step length, so 30 leave room to spare.
    Steps(30);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Fast", "Slow"), 1);
}

TEST_F(ContactTest, EveryEnabledComponentOfBothObjectsHearsTheContact)
{
    Rigidbody& a = MakeDrifter("A", -2.0f, 6.0f);
    MakeDrifter("B", 2.0f, 0.0f);
    SceneObject& object = a.GetSceneObject();
    Record(object, 1);
    Record(object, 2).SetEnabled(false);
    Steps(40);
    // Indexed by listener number: 0 comes from `MakeDrifter`, 1 is enabled and 2 was disabled
    // before the first step.
    int heard[3] = {};
    for (const ContactEvent& event : Events)
    {
        if (event.Self == "A" && event.Kind == ContactKind::Begin)
        {
            ++heard[event.Listener];
        }
    }
    EXPECT_EQ(heard[0], 1);
    EXPECT_EQ(heard[1], 1);
    EXPECT_EQ(heard[2], 0);
}

TEST_F(ContactTest, RestingBoxPersistsWithStaticFloor)
{
    SceneObject& floor = MakeFloor();
    Record(floor);
    Rigidbody& box = MakeBox("Box", glm::vec3(0.0f, 2.0f, 0.0f));
    Record(box.GetSceneObject());
    Steps(200); // lands and sleeps
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Box", "Floor"), 1);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Floor", "Box"), 1);
    // From here the box is at rest, so the next ten steps must give exactly ten stays on each
    // side: sleeping does not silence a contact.
    Events.clear();
    Steps(10);
    EXPECT_EQ(CountEvents(ContactKind::Stay, "Box", "Floor"), 10);
    EXPECT_EQ(CountEvents(ContactKind::Stay, "Floor", "Box"), 10);
}

// Pairs are reported in the order their colliders entered the world, whatever Bullet's own
// order, and pairs that go on while others end (their manifolds leave Bullet's list, which
// moves the others in it) go on: they do not begin again.
TEST_F(ContactTest, PairsComeInEntryOrderAndGoOnWhileOthersEnd)
{
    MakeFloor();
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 6; ++i)
    {
        // Apart, each on the floor only; made from right to left, so that the broadphase
        // does not find them in the order they entered.
        boxes.push_back(&MakeBox("Box" + std::to_string(i), glm::vec3(10.0f - 3.0f * i, 0.5f, 0.0f)));
        Record(boxes.back()->GetSceneObject());
    }
    Steps(5);
    const auto staysOfLastStep = [this]() {
        std::vector<std::string> order;
        for (const ContactEvent& event : Events)
        {
            if (event.Step == World.StepCount() - 1)
            {
                EXPECT_EQ(event.Kind, ContactKind::Stay) << event.Self;
                order.push_back(event.Self);
            }
        }
        return order;
    };
    Events.clear();
    Steps(1);
    EXPECT_EQ(staysOfLastStep(), (std::vector<std::string>{"Box0", "Box1", "Box2", "Box3", "Box4", "Box5"}));

    Game.Destroy(boxes[0]->GetSceneObject());
    Game.Destroy(boxes[3]->GetSceneObject());
    for (int step = 0; step < 3; ++step)
    {
        Events.clear();
        Steps(1);
        EXPECT_EQ(staysOfLastStep(), (std::vector<std::string>{"Box1", "Box2", "Box4", "Box5"}));
    }
}

// Hears every contact callback except the persisting ones of resting pairs.
class RestlessRecorder final : public ContactRecorder
{
public:
    using ContactRecorder::ContactRecorder;
    static constexpr bool bHearsRestingContacts = false;
};

TEST_F(ContactTest, RestingPairsGoOnUnheardByListenersThatHideThem)
{
    MakeFloor();
    Rigidbody& low = MakeBox("Low", glm::vec3(0.0f, 0.5f, 0.0f));
    Rigidbody& top = MakeBox("Top", glm::vec3(0.0f, 1.5f, 0.0f));
    Record(top.GetSceneObject(), 0);
    top.GetSceneObject().AddComponent<RestlessRecorder>(Events, 1);
    const auto heard = [this](int listener, ContactKind kind) {
        int count = 0;
        for (const ContactEvent& event : Events)
        {
            count += (event.Listener == listener && event.Kind == kind && event.Other == "Low") ? 1 : 0;
        }
        return count;
    };
    Steps(300); // settles and sleeps
    ASSERT_TRUE(low.IsSleeping() && top.IsSleeping());
    // Sleeping bodies stand still (what lets a rule that compares speeds leave them out).
    EXPECT_EQ(low.GetVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(top.GetVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(heard(1, ContactKind::Begin), 1);
    Events.clear();
    Steps(10);
    EXPECT_EQ(heard(0, ContactKind::Stay), 10);
    EXPECT_EQ(heard(1, ContactKind::Stay), 0);

    // Woken, the pair is heard again, as going on: it does not begin again.
    Events.clear();
    top.AddForce(glm::vec3(0.0f, -1.0f, 0.0f));
    Steps(3);
    ASSERT_FALSE(top.IsSleeping());
    EXPECT_EQ(heard(1, ContactKind::Stay), 3);
    EXPECT_EQ(heard(0, ContactKind::Stay), 3);
    EXPECT_EQ(heard(0, ContactKind::Begin) + heard(1, ContactKind::Begin), 0);
}

// What code changes on a resting pair's sides takes effect at the next step, although Bullet
// leaves the pair alone: the trigger flag of either side, and who hears it.
TEST_F(ContactTest, ChangesToTheSidesOfARestingPairTakeEffectAtTheNextStep)
{
    SceneObject& floor = MakeFloor();
    Rigidbody& low = MakeBox("Low", glm::vec3(0.0f, 0.5f, 0.0f));
    Rigidbody& top = MakeBox("Top", glm::vec3(0.0f, 1.5f, 0.0f));
    Record(top.GetSceneObject());
    Record(low.GetSceneObject());
    Steps(300); // settles and sleeps
    ASSERT_TRUE(low.IsSleeping() && top.IsSleeping());
    const auto heardInTwoSteps = [this](ContactKind kind, const char* self, const char* other) {
        Events.clear();
        Steps(2);
        return CountEvents(kind, self, other);
    };
    EXPECT_EQ(heardInTwoSteps(ContactKind::Stay, "Top", "Low"), 2);

    // A side made a trigger: the pair goes on as a trigger's, with no reports, and stays
    // again as a solid one afterwards, without beginning again.
    BoxCollider& topShape = *top.GetSceneObject().GetComponent<BoxCollider>();
    topShape.bIsTrigger = true;
    EXPECT_EQ(heardInTwoSteps(ContactKind::Stay, "Top", "Low"), 0);
    EXPECT_EQ(CountEvents(ContactKind::TriggerEnter, "Top", "Low"), 0);
    topShape.bIsTrigger = false;
    EXPECT_EQ(heardInTwoSteps(ContactKind::Stay, "Top", "Low"), 2);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Top", "Low"), 0);

    // Likewise for a static collider under a sleeping body.
    floor.GetComponent<BoxCollider>()->bIsTrigger = true;
    EXPECT_EQ(heardInTwoSteps(ContactKind::Stay, "Low", "Floor"), 0);
    floor.GetComponent<BoxCollider>()->bIsTrigger = false;
    EXPECT_EQ(heardInTwoSteps(ContactKind::Stay, "Low", "Floor"), 2);

    // A listener that comes hears the resting pair at once; one that goes, no more.
    ContactRecorder& late = Record(top.GetSceneObject(), 1);
    Events.clear();
    Steps(1);
    EXPECT_EQ(std::count_if(Events.begin(), Events.end(),
                            [](const ContactEvent& e) { return e.Listener == 1 && e.Other == "Low"; }),
              1);
    late.SetEnabled(false);
    Events.clear();
    Steps(1);
    EXPECT_EQ(std::count_if(Events.begin(), Events.end(), [](const ContactEvent& e) { return e.Listener == 1; }), 0);
    EXPECT_TRUE(low.IsSleeping() && top.IsSleeping());
}

TEST_F(ContactTest, TriggerReportsEnteredOnceToBothSidesAndStopsNothing)
{
    MakeFloor();
    SceneObject& volume = Game.CreateObject("Volume");
    volume.GetTransform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    BoxCollider& trigger = *volume.AddComponent<BoxCollider>();
    trigger.Size = glm::vec3(4.0f, 1.0f, 4.0f);
    // The volume spans y = 2.5 to 3.5, right across the path of the box falling from y = 6.
    trigger.bIsTrigger = true;
    Record(volume);
    Rigidbody& box = MakeBox("Box", glm::vec3(0.0f, 6.0f, 0.0f));
    Record(box.GetSceneObject());

    Steps(200);
    EXPECT_EQ(CountEvents(ContactKind::TriggerEnter, "Box", "Volume"), 1);
    EXPECT_EQ(CountEvents(ContactKind::TriggerEnter, "Volume", "Box"), 1);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Box", "Volume"), 0);
    EXPECT_EQ(CountEvents(ContactKind::Stay, "Box", "Volume"), 0);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.02f); // fell through onto the floor

    // A kinematic body parked inside the volume enters it too.
    Rigidbody& parked = MakeBox("Parked", glm::vec3(1.0f, 3.0f, 1.0f));
    // Set before any step runs, so the box has not begun to fall and stays at y = 3, inside the
    // volume.
    parked.SetKinematic(true);
    Record(parked.GetSceneObject());
    Steps(3);
    EXPECT_EQ(CountEvents(ContactKind::TriggerEnter, "Parked", "Volume"), 1);
    EXPECT_EQ(CountEvents(ContactKind::TriggerEnter, "Volume", "Parked"), 1);
}

TEST_F(ContactTest, SolidContactsNeedADynamicBody)
{
    SceneObject& floor = MakeFloor();
    Record(floor);
    Rigidbody& lower = MakeBox("Lower", glm::vec3(0.0f, 0.5f, 0.0f));
    Rigidbody& upper = MakeBox("Upper", glm::vec3(0.0f, 1.5f, 0.0f));
    // Lower fills y = 0 to 1 and Upper y = 1 to 2, so both pairs touch from the start. Both must
    // turn kinematic before the first step, or a dynamic body would already have caused a report.
    lower.SetKinematic(true);
    upper.SetKinematic(true);
    Record(lower.GetSceneObject());
    Record(upper.GetSceneObject());
    Steps(5);
    EXPECT_TRUE(Events.empty()); // kinematic on kinematic, kinematic on static
    upper.SetKinematic(false);  // falls onto the kinematic one below: now it counts
    Steps(5);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Upper", "Lower"), 1);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Lower", "Upper"), 1);
    // Lower is still kinematic and the floor static, so this pair stays silent even while Lower
    // reports its contact with Upper.
    EXPECT_EQ(CountEvents(ContactKind::Begin, "Lower", "Floor"), 0);
}

// Uses no fixture, because the fixture creates its world before any object exists, and here the
// objects must come first.
TEST(ContactWorld, WorldMadeLaterTakesInLiveObjects)
{
    Engine game;
    SceneObject& floor = game.CreateObject("Floor");
    floor.GetTransform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<BoxCollider>()->Size = glm::vec3(10.0f, 1.0f, 10.0f);
    SceneObject& box = game.CreateObject("Box");
    box.GetTransform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    {
        LogCapture quiet;
        box.AddComponent<Rigidbody>();
    }
    box.AddComponent<BoxCollider>();
    // The box's collider belongs to its body, so only the floor's counts as static.
    PhysicsWorld world(game);
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(world.StaticColliderCount(), 1);
    game.RunFrames(100, 0.02f);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.02f);
}

// A row of three touching boxes: A and C touch B. The first callback of the step (A's or C's,
// whichever pair comes first) removes B in one of several ways; nothing afterwards may be
// called on B or about B.
TEST_F(ContactTest, RemovingAnObjectInsideACallbackSkipsItsPendingCallbacks)
{
    struct Case
    {
        const char* Name;
        // A plain function pointer, so the entries cannot capture anything and reach the engine
        // through `Engine::Current()`.
        void (*Remove)(SceneObject& victim);
        // Whether the object outlives the removal, and so whether the handle still finds it
        // afterwards.
        bool bComesBack;
    };
    const Case cases[] = {
        {"destroy now", [](SceneObject& victim) { Engine::Current().DestroyImmediate(victim); }, false},
        {"deferred destroy", [](SceneObject& victim) { Engine::Current().Destroy(victim); }, false},
        {"deactivate", [](SceneObject& victim) { victim.SetActive(false); }, true},
        {"disable collider", [](SceneObject& victim) { victim.GetComponent<BoxCollider>()->SetEnabled(false); }, true},
    };
    // All cases share one engine and world, so each pass must destroy its three boxes before the
    // next begins. The hooks also refer to locals of the pass.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Events.clear();
        Handle<SceneObject> victim;
        bool bRemoved = false;
        // Unit boxes at -1, 0 and 1 meet face to face without moving, so the first step finds both
        // pairs at once.
        Rigidbody& a = MakeDrifter("A", -1.0f, 0.0f);
        Rigidbody& cBody = MakeDrifter("C", 1.0f, 0.0f);
        Rigidbody& b = MakeDrifter("B", 0.0f, 0.0f);
        victim = Handle<SceneObject>(&b.GetSceneObject());
        Record(a.GetSceneObject(), 1);
        Record(cBody.GetSceneObject(), 1);
        // B hears nothing before it goes: its own callbacks would remove it too.
        b.GetSceneObject().GetComponent<ContactRecorder>()->Hook = [&](ContactRecorder&, Collider&) {
            if (!bRemoved)
            {
                bRemoved = true;
                c.Remove(*victim);
            }
        };
        // The flag is shared with B's hook, so whichever callback runs first removes B and any
        // later one does nothing.
        const auto remove = [&](ContactRecorder&, Collider&) {
            if (!bRemoved)
            {
                bRemoved = true;
                c.Remove(*victim);
            }
        };
        a.GetSceneObject().GetComponent<ContactRecorder>()->Hook = remove;
        cBody.GetSceneObject().GetComponent<ContactRecorder>()->Hook = remove;

        Steps(1);
        ASSERT_TRUE(bRemoved);
        // Only the first callback ran: its object's second listener and every other
        // callback of B's pairs were skipped.
        ASSERT_EQ(Events.size(), 1u);
        EXPECT_EQ(Events[0].Listener, 0);
        // True when exactly one of the two names is B, as either side of the pair may be called
        // first.
        EXPECT_TRUE((Events[0].Self == "B") != (Events[0].Other == "B"));

        Steps(5); // the world stays consistent afterwards
        Game.Step(0.0f);
        for (const ContactEvent& event : Events)
        {
            // The first event rightly names B, so it is left out by address. A and C are a full
            // unit apart and have nothing to report to each other.
            if (&event != &Events[0])
            {
                EXPECT_NE(event.Self, "B");
                EXPECT_NE(event.Other, "B");
            }
        }
        EXPECT_EQ(static_cast<bool>(victim), c.bComesBack);
        if (c.bComesBack)
        {
            // Back in the world: its pairs begin again.
            victim->SetActive(true);
            // Both ways of coming back are applied, whichever of the two the case had used.
            victim->GetComponent<BoxCollider>()->SetEnabled(true);
            Events.clear();
            // `bRemoved` is still set, so the hooks leave B alone this time.
            Steps(1);
            EXPECT_EQ(CountEvents(ContactKind::Begin, "B", "A"), 1);
            EXPECT_EQ(CountEvents(ContactKind::Begin, "B", "C"), 1);
            Game.DestroyImmediate(*victim);
        }
        Game.DestroyImmediate(a.GetSceneObject());
        Game.DestroyImmediate(cBody.GetSceneObject());
        Steps(1);
        EXPECT_EQ(World.BodyCount(), 0);
    }
}

TEST_F(ContactTest, CallbackMayDestroyItsOwnObject)
{
    Rigidbody& a = MakeDrifter("A", -0.5f, 0.0f);
    MakeDrifter("B", 0.5f, 0.0f);
    Record(a.GetSceneObject(), 1);
    a.GetSceneObject().GetComponent<ContactRecorder>()->Hook = [](ContactRecorder& self, Collider&) {
        Engine::Current().DestroyImmediate(self.GetSceneObject());
    };
    Steps(1);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "A", "B"), 1); // its second listener is not called
    // B hears of the pair only when its side came first, before A went.
    ASSERT_LE(Events.size(), 2u);
    // Holds in either order: the journal is A alone, or B and then A.
    EXPECT_EQ(Events.back().Self, "A");
    Steps(3);
    EXPECT_EQ(World.BodyCount(), 1);
}

TEST_F(ContactTest, CallbacksMayReparentAndChangeBodies)
{
    SceneObject& holder = Game.CreateObject("Holder");
    holder.GetTransform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    Rigidbody& a = MakeDrifter("A", -0.5f, 0.0f);
    Rigidbody& b = MakeDrifter("B", 0.5f, 0.0f);
    // This hook has no flag to limit it, so it repeats its changes on any later report to A.
    a.GetSceneObject().GetComponent<ContactRecorder>()->Hook = [&](ContactRecorder&, Collider& other) {
        other.GetTransform().SetParent(&holder.GetTransform(), true);
        other.GetAttachedRigidbody()->SetKinematic(true);
        other.GetAttachedRigidbody()->SetVelocity(glm::vec3(0.0f, 3.0f, 0.0f));
        a.SetMass(4.0f);
    };
    Steps(1);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "A", "B"), 1);
    EXPECT_EQ(CountEvents(ContactKind::Begin, "B", "A"), 1); // re-parenting removes nothing
    // Read after the callback has made its changes, so the comparison below covers only the five
    // steps that follow. The upward velocity of 3 set in the hook must not move B during them.
    const glm::vec3 kept = b.GetTransform().GetPosition();
    Steps(5);
    EXPECT_EQ(b.GetTransform().GetParent(), &holder.GetTransform());
    EXPECT_NEAR(b.GetTransform().GetPosition().x, kept.x, 1e-5f);
    EXPECT_NEAR(b.GetTransform().GetPosition().y, kept.y, 1e-5f); // kinematic now
}
} // namespace
