/*
 * Checks how objects are referred to, destroyed, cloned, looked up, carried across scene loads and
 * placed in a hierarchy. Part components count their Awake calls and hold handles, which shows
 * whether a clone woke and whether its references were moved to the copied tree. Templates serve
 * as clone sources that do not run themselves. Destroy requests, and loads asked for during a
 * frame, take effect at the end of Step, so those tests look both before and after it.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tessel;

namespace
{
class Part : public Component
{
public:
    int Value = 0;
    int Awakes = 0;
    Handle<Part> Partner;          // may point inside or outside the cloned tree
    Handle<Transform> Labels;      // a child of the same object
    Handle<SceneObject> Outside;   // never part of the tree
    void Awake() override { ++Awakes; }
    // A copied handle still points at the source's target. The map swaps in the copy's counterpart
    // when the target lies in the cloned tree and leaves other targets alone, so a new handle
    // member has to be added here as well.
    void RemapReferences(const CloneMap& map) override
    {
        map.Remap(Partner);
        map.Remap(Labels);
        map.Remap(Outside);
    }
};

// The unique_ptr member takes away the copy constructor, which makes this a component that cloning
// has to refuse.
class Uncopyable : public Component
{
public:
    std::unique_ptr<int> Owned = std::make_unique<int>(1);
};

// Keeps its object across loads as soon as it wakes.
class KeepOnAwake : public Component
{
public:
    void Awake() override { GetSceneObject().KeepAcrossLoads(); }
};

struct ObjectsTest : ::testing::Test
{
    Engine TestEngine;
};
} // namespace

TEST_F(ObjectsTest, HandlesReadEmptyOnceDestroyedAndNeverReachANewObject)
{
    SceneObject& a = TestEngine.CreateObject("A");
    Part* part = a.AddComponent<Part>();
    Handle<Part> handle(part);
    // A handle converts to one of a base class by itself; the way back needs HandleCast.
    Handle<Component> asBase = handle;
    EXPECT_TRUE(handle);
    EXPECT_EQ(asBase.Get(), part);
    EXPECT_EQ(HandleCast<Part>(asBase).Get(), part);
    TestEngine.DestroyImmediate(a);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(asBase);
    // IsSet tells that a handle was once given a target, even after that target is gone. The bool
    // test asks whether the target is still alive.
    EXPECT_TRUE(handle.IsSet());
    // Destroyed objects keep their memory until the frame ends, so a frame has to pass before new
    // ones could take the place.
    TestEngine.Step(0.02f);
    // New objects may reuse the slot; the old handle still reads as empty.
    for (int i = 0; i < 8; ++i)
    {
        TestEngine.CreateObject("B").AddComponent<Part>();
    }
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ObjectsTest, DeferredDestroyIsVisibleUntilItRuns)
{
    SceneObject& a = TestEngine.CreateObject("A");
    SceneObject& b = TestEngine.CreateObject("B");
    Part* part = b.AddComponent<Part>();
    Handle<SceneObject> handleA(&a);
    TestEngine.Destroy(a);
    TestEngine.Destroy(*part);
    // Destroy only marks the object here; it stays usable until the end of the next step.
    EXPECT_TRUE(a.IsAlive());
    EXPECT_TRUE(a.IsDestroyQueued());
    EXPECT_TRUE(part->IsDestroyQueued());
    // Queuing a component does not queue the object that owns it.
    EXPECT_FALSE(b.IsDestroyQueued());
    SceneObject* copy = TestEngine.Instantiate(b);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsDestroyQueued()); // a copy is a new object
    TestEngine.Step(0.01f);
    EXPECT_FALSE(handleA);
}

TEST_F(ObjectsTest, CloneCopiesComponentsChildrenAndRemapsInnerReferences)
{
    SceneObject& outside = TestEngine.CreateObject("Outside");
    Scene& scene = TestEngine.GetScenes().GetActiveScene();
    // A template does not wake and is not found by tag, so it can be set up piece by piece before
    // it is cloned.
    SceneObject& prefab = scene.CreateTemplate("Cube");
    prefab.SetTag("Cube");
    prefab.GetTransform().SetLocalPosition({1, 2, 3});
    Part* root = prefab.AddComponent<Part>();
    root->Value = 7;
    SceneObject& labels = scene.CreateTemplate("Labels");
    labels.GetTransform().SetParent(&prefab.GetTransform(), false);
    Part* childPart = labels.AddComponent<Part>();
    root->Partner = childPart;
    root->Labels = &labels.GetTransform();
    root->Outside = &outside;
    // The two parts point at each other, so whichever is copied first refers to one that has no
    // copy yet.
    childPart->Partner = root;
    labels.SetActive(false);

    EXPECT_EQ(root->Awakes, 0); // templates never run
    EXPECT_EQ(TestEngine.FindWithTag("Cube"), nullptr);

    SceneObject* copy = TestEngine.Instantiate(prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetObjectName(), "Cube");
    EXPECT_EQ(copy->GetTag(), "Cube");
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    Part* copyRoot = copy->GetComponent<Part>();
    ASSERT_NE(copyRoot, nullptr);
    EXPECT_NE(copyRoot, root);
    EXPECT_EQ(copyRoot->Value, 7);
    // The source's count is 0, so 1 means that the copy itself woke exactly once.
    EXPECT_EQ(copyRoot->Awakes, 1);
    ASSERT_EQ(copy->GetTransform().GetChildCount(), 1);
    Transform* copyLabels = copy->GetTransform().GetChild(0);
    EXPECT_EQ(copyRoot->Labels.Get(), copyLabels);
    // The partner must be the part on the copied child. The template's own child here would mean
    // that the handle was copied but not remapped.
    EXPECT_EQ(copyRoot->Partner.Get(), copyLabels->GetSceneObject().GetComponent<Part>());
    EXPECT_EQ(copyRoot->Partner->Partner.Get(), copyRoot);
    EXPECT_EQ(copyRoot->Outside.Get(), &outside);
    EXPECT_FALSE(copyLabels->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(copyRoot->Partner->Awakes, 0); // inactive child: not awake yet
    // The template carries the same tag, yet the lookup passes over it and returns the copy.
    EXPECT_EQ(TestEngine.FindWithTag("Cube"), copy);

    SceneObject& holder = TestEngine.CreateObject("Holder");
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* under = TestEngine.Instantiate(prefab, &holder.GetTransform());
    ASSERT_NE(under, nullptr);
    // The template's local position is kept under the new parent, so in the world (10, 0, 0) and
    // (1, 2, 3) add up to (11, 2, 3).
    EXPECT_EQ(under->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(under->GetTransform().GetPosition(), glm::vec3(11, 2, 3));
}

TEST_F(ObjectsTest, CloningAnUncopyableComponentGivesNothing)
{
    SceneObject& prefab = TestEngine.GetScenes().GetActiveScene().CreateTemplate("Bad");
    prefab.AddComponent<Uncopyable>();
    // Counted with the template already in place, so an equal count afterwards shows that the
    // failed clone left no half-built object behind.
    const std::size_t before = TestEngine.LiveObjectCount();
    LogCapture logs;
    EXPECT_EQ(TestEngine.Instantiate(prefab), nullptr);
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(TestEngine.LiveObjectCount(), before);
}

TEST_F(ObjectsTest, LookupsByTagTypeAndName)
{
    SceneObject& a = TestEngine.CreateObject("A");
    a.SetTag("Faraway");
    a.AddComponent<Part>()->Value = 1;
    SceneObject& b = TestEngine.CreateObject("B");
    b.SetTag("Faraway");
    b.AddComponent<Part>()->Value = 2;
    std::vector<SceneObject*> tagged;
    TestEngine.FindObjectsWithTag("Faraway", tagged);
    // Results come in the order of creation.
    EXPECT_EQ(tagged, (std::vector<SceneObject*>{&a, &b}));
    a.SetActive(false);
    EXPECT_EQ(TestEngine.FindWithTag("Faraway"), &b);
    // With A inactive the plain lookup returns B's part, whose value is 2. Passing true lets
    // inactive objects in, and A comes first again with 1.
    EXPECT_EQ(TestEngine.FindObjectOfType<Part>()->Value, 2);
    EXPECT_EQ(TestEngine.FindObjectOfType<Part>(true)->Value, 1);
    std::vector<Part*> parts;
    TestEngine.FindObjectsOfType(parts, true);
    EXPECT_EQ(parts.size(), 2u);
    EXPECT_EQ(TestEngine.FindObjectByName("A"), nullptr);
    EXPECT_EQ(TestEngine.FindObjectByName("B"), &b);
}

// Outside a frame LoadScene does its work before it returns, so the new scene can be checked
// without a Step. Objects of the old scene go, apart from kept ones, which stay the same objects
// at the same addresses.
TEST_F(ObjectsTest, SceneLoadReplacesSceneButKeepsKeptObjects)
{
    int loads = 0;
    TestEngine.GetScenes().SceneLoaded.Subscribe(&loads, 0, [&](Scene&, LoadSceneMode) { ++loads; });
    TestEngine.GetScenes().Register("One", [](Scene& s) { s.CreateObject("InOne"); });
    TestEngine.GetScenes().Register("Two", [](Scene& s) { s.CreateObject("InTwo"); });
    SceneObject& kept = TestEngine.CreateObject("Kept");
    SceneObject& keptChild = TestEngine.CreateObject("KeptChild");
    keptChild.GetTransform().SetParent(&kept.GetTransform());
    keptChild.KeepAcrossLoads(); // keeps the root with it
    ASSERT_TRUE(TestEngine.GetScenes().LoadScene("One"));
    ASSERT_NE(TestEngine.FindObjectByName("InOne"), nullptr);
    ASSERT_TRUE(TestEngine.GetScenes().LoadScene("Two"));
    EXPECT_EQ(TestEngine.FindObjectByName("InOne"), nullptr);
    EXPECT_NE(TestEngine.FindObjectByName("InTwo"), nullptr);
    EXPECT_EQ(TestEngine.FindObjectByName("Kept"), &kept);
    EXPECT_EQ(TestEngine.FindObjectByName("KeptChild"), &keptChild);
    EXPECT_TRUE(kept.IsKeptAcrossLoads());
    EXPECT_EQ(TestEngine.GetScenes().GetActiveScene().GetName(), "Two");
    EXPECT_EQ(loads, 2);

    LogCapture logs;
    // An unregistered name is refused with false and one error.
    EXPECT_FALSE(TestEngine.GetScenes().LoadScene("Missing"));
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1);
}

// Keeping an object from its own Awake takes it out of the root list while the load is walking
// that list. With Session, Second and Third at 0, 1 and 2, removing Session moves Second to 0, and
// a plain index going on to 1 would miss it.
TEST_F(ObjectsTest, EveryRootOfALoadedSceneWakesWhenAnEarlierOneMovesToTheKeptScene)
{
    TestEngine.GetScenes().Register("Start", [](Scene& s) {
        s.CreateObject("Session").AddComponent<KeepOnAwake>();
        s.CreateObject("Second").AddComponent<Part>();
        s.CreateObject("Third").AddComponent<Part>();
    });
    ASSERT_TRUE(TestEngine.GetScenes().LoadScene("Start"));
    EXPECT_TRUE(TestEngine.FindObjectByName("Session")->IsKeptAcrossLoads());
    for (const char* name : {"Second", "Third"})
    {
        SceneObject* object = TestEngine.FindObjectByName(name);
        ASSERT_NE(object, nullptr) << name;
        // Exactly 1 also rules out a root being woken twice.
        EXPECT_EQ(object->GetComponent<Part>()->Awakes, 1) << name;
    }
}

TEST_F(ObjectsTest, LoadAskedDuringAFrameHappensAtItsEnd)
{
    struct Loader : Component
    {
        bool bAsked = false;
        void Update() override
        {
            if (!bAsked)
            {
                bAsked = true;
                // Asked for from inside Update, so the load waits for the end of the frame instead
                // of destroying the component that is running.
                GetSceneObject().GetEngine().GetScenes().LoadScene("Next");
                SeenAfterAsk = GetSceneObject().GetEngine().FindObjectByName("Loader") != nullptr;
            }
        }
        bool SeenAfterAsk = false;
    };
    TestEngine.GetScenes().Register("Next", [](Scene& s) { s.CreateObject("Fresh"); });
    Loader* loader = TestEngine.CreateObject("Loader").AddComponent<Loader>();
    const Handle<Loader> handle(loader);
    TestEngine.Step(0.02f);
    EXPECT_FALSE(handle);
    EXPECT_NE(TestEngine.FindObjectByName("Fresh"), nullptr);
    // The load comes after the frame's time has been counted, so the 0.02 seconds of that frame do
    // not belong to the new scene.
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.0f, 1e-6f);
    TestEngine.Step(0.5f);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.5f, 1e-6f);
}

TEST_F(ObjectsTest, ReparentingKeepsWorldOrLocalPlacement)
{
    SceneObject& parent = TestEngine.CreateObject("P");
    parent.GetTransform().SetLocalPosition({0, 0, 5});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = TestEngine.CreateObject("C");
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // Passing true keeps the world placement: position and size stay as they were, so under a
    // parent scaled by 2 the local scale has to become 0.5.
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    const glm::vec3 world = child.GetTransform().GetPosition();
    EXPECT_NEAR(world.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().GetLossyScale().x, 1.0f, 1e-5f);

    child.GetTransform().SetParent(nullptr, false);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // Passing false keeps the local values instead, so the child jumps in the world.
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(child.GetTransform().GetLocalPosition(), glm::vec3(1, 0, 0));
    // Rotated 90° about Y and scaled by 2: local +X lands at world -Z * 2 from the parent.
    const glm::vec3 moved = child.GetTransform().GetPosition();
    EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
    // The parent stands at z = 5 and the offset is -2, which gives 3.
    EXPECT_NEAR(moved.z, 3.0f, 1e-5f);

    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    child.GetTransform().SetParent(nullptr);
    // The child's own flag was on throughout, so leaving the inactive parent is enough to make it
    // active.
    EXPECT_TRUE(child.IsActiveInHierarchy());
}

TEST(TransformEuler, RoundTripsAndReadsInDegreesFrom0To360)
{
    const glm::vec3 cases[] = {{0, 0, 0}, {90, 0, 0}, {10, 20, 30}, {-45, 170, 5}, {0, 270, 0}, {30, 0, 350}};
    for (const glm::vec3& euler : cases)
    {
        const glm::quat q = Transform::QuatFromEuler(euler);
        const glm::vec3 back = Transform::EulerFromQuat(q);
        const glm::quat again = Transform::QuatFromEuler(back);
        // Rotations are compared, not angles, since different angles can describe the same turn. A
        // quaternion and its negative are also the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.0f, 1e-5f) << euler.x << " " << euler.y << " " << euler.z;
        for (int i = 0; i < 3; ++i)
        {
            // Angles read back lie in [0, 360), so an input of -45 cannot return as the same
            // number.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    const glm::vec3 plain = Transform::EulerFromQuat(Transform::QuatFromEuler({10, 20, 30}));
    EXPECT_NEAR(plain.x, 10.0f, 1e-3f);
    EXPECT_NEAR(plain.y, 20.0f, 1e-3f);
    EXPECT_NEAR(plain.z, 30.0f, 1e-3f);
}
