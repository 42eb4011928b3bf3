/*
 * Drives an engine by hand, one Step at a time, and checks which component callbacks run and in
 * what order. Recorder components append each callback to a shared journal, and a test compares
 * that journal with the exact list it expects. Tests clear the journal between phases, so each
 * list covers only what happened since the last clear. An optional hook on a recorder lets a test
 * create, destroy or switch things off from inside a callback. Frame times are chosen against the
 * 0.02 s physics step, so that FixedUpdate appears only where it is wanted.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;

namespace
{
std::vector<std::string> Journal;

// Writes every callback it receives to the journal as "Label.Callback".
class Recorder : public Component
{
public:
    explicit Recorder(std::string label = "R") : Label(std::move(label)) {}
    std::string Label;
    // Runs after every journalled callback, not just Update, so a hook has to check the name it is
    // given before acting.
    std::function<void(Recorder&, const char*)> Hook;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool bPaused) override { Note(bPaused ? "Pause" : "Resume"); }

private:
    // The entry is written before the hook runs, so callbacks that the hook sets off are
    // journalled after the one that caused them. They can re-enter this method on the same
    // recorder: a hook that destroys its own object from Update is called again for OnDisable and
    // OnDestroy.
    void Note(const char* what)
    {
        Journal.push_back(Label + "." + what);
        if (Hook)
        {
            Hook(*this, what);
        }
    }
};

// Has no per-frame callbacks at all: must still be created, started and destroyed.
class Quiet : public Component
{
public:
    int Starts = 0;
    void Start() override { ++Starts; }
};

// The journal outlives each test, so it is cleared on both sides. The engine is a member and is
// destroyed after the destructor's body, so whatever it journals while going down is left for the
// next constructor to clear.
struct LifecycleTest : ::testing::Test
{
    Engine TestEngine;
    LifecycleTest() { Journal.clear(); }
    ~LifecycleTest() override { Journal.clear(); }
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(LifecycleTest, OrderOfFirstFrame)
{
    SceneObject& object = TestEngine.CreateObject("A");
    object.AddComponent<Recorder>("A");
    EXPECT_EQ(Journal, (Lines{"A.Awake", "A.OnEnable"}));
    Journal.clear();
    // Exactly one physics step's worth of time, hence a single FixedUpdate, which comes after
    // Start and before Update.
    TestEngine.Step(0.02f);
    EXPECT_EQ(Journal, (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    Journal.clear();
    TestEngine.Step(0.01f); // not enough game time for a physics step
    EXPECT_EQ(Journal, (Lines{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneLoadAwakensAfterBuilderAndStartsAfterAllEnables)
{
    std::vector<std::string> seenBySceneLoaded;
    TestEngine.GetScenes().SceneLoaded.Subscribe(&Journal, 0, [&](Scene& scene, LoadSceneMode) {
        // A copy, taken before the handler adds its own line, so it holds just what had happened
        // by the time the event fired.
        seenBySceneLoaded = Journal;
        Journal.push_back("Loaded " + scene.GetName());
    });
    TestEngine.GetScenes().Register("Main", [](Scene& scene) {
        scene.CreateObject("A").AddComponent<Recorder>("A");
        // Marks a point inside the builder: it is expected ahead of A.Awake, which shows that
        // adding a component here does not wake it at once, as it does outside a scene load.
        Journal.push_back("built A");
        SceneObject& b = scene.CreateObject("B");
        b.AddComponent<Recorder>("B");
        SceneObject& child = scene.CreateObject("C");
        child.AddComponent<Recorder>("C");
        child.GetTransform().SetParent(&b.GetTransform());
        SceneObject& off = scene.CreateObject("Off");
        off.AddComponent<Recorder>("Off");
        // Switched off before the builder returns, so neither Awake nor OnEnable is expected for
        // it during the load.
        off.SetActive(false);
    });
    ASSERT_TRUE(TestEngine.GetScenes().LoadScene("Main"));
    EXPECT_EQ(seenBySceneLoaded,
              (Lines{"built A", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));
    Journal.clear();
    TestEngine.Step(0.005f);
    EXPECT_EQ(Journal, (Lines{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate",
                              "B.LateUpdate", "C.LateUpdate"}));
    Journal.clear();
    SceneObject* off = nullptr;
    for (SceneObject* root : TestEngine.GetScenes().GetActiveScene().GetRootObjects())
    {
        off = root->GetObjectName() == "Off" ? root : off;
    }
    ASSERT_NE(off, nullptr);
    off->SetActive(true); // first activation: Awake now, Start before its first Update
    EXPECT_EQ(Journal, (Lines{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(LifecycleTest, EnableDisableAndHierarchy)
{
    SceneObject& parent = TestEngine.CreateObject("P");
    SceneObject& child = TestEngine.CreateObject("C");
    child.GetTransform().SetParent(&parent.GetTransform());
    Recorder* recorder = child.AddComponent<Recorder>("C");
    TestEngine.Step(0.005f);
    Journal.clear();

    // The child keeps its own active flag but goes dormant with its parent, which gives the one
    // OnDisable. The frame stepped while it is dormant adds nothing.
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    recorder->SetEnabled(false); // already dormant: no callback
    recorder->SetEnabled(true);
    TestEngine.Step(0.005f);
    parent.SetActive(true);
    // Disabled before the next step, so no Update shows up between OnEnable and OnDisable.
    recorder->SetEnabled(false);
    TestEngine.Step(0.005f);
    EXPECT_EQ(Journal, (Lines{"C.OnDisable", "C.OnEnable", "C.OnDisable"}));
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, UpdateCanLeaveTheFrameAndComeBackThroughDisabling)
{
    SceneObject& object = TestEngine.CreateObject("O");
    Recorder* recorder = object.AddComponent<Recorder>("R");
    TestEngine.Step(0.005f);
    // A frame's callbacks but the physics steps' (which come every few frames).
    const auto framesCallbacks = [&]() {
        // Clearing here also drops the OnDisable and OnEnable lines from any SetEnabled calls made
        // since the last frame, so only the frame itself is compared.
        Journal.clear();
        TestEngine.Step(0.005f);
        std::erase(Journal, std::string("R.FixedUpdate"));
        return Journal;
    };
    EXPECT_EQ(framesCallbacks(), (Lines{"R.Update", "R.LateUpdate"}));
    recorder->SetUpdateEnabled(false);
    EXPECT_FALSE(recorder->IsUpdateEnabled());
    EXPECT_EQ(framesCallbacks(), (Lines{"R.LateUpdate"}));
    // Going through disabled and enabled again must not bring Update back: only
    // SetUpdateEnabled(true) does.
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    EXPECT_EQ(framesCallbacks(), (Lines{"R.LateUpdate"}));
    recorder->SetUpdateEnabled(true);
    EXPECT_EQ(framesCallbacks(), (Lines{"R.Update", "R.LateUpdate"}));

    // From inside its own Update: the frame goes on, the next one has no Update.
    recorder->Hook = [](Recorder& self, const char* what) {
        if (std::string(what) == "Update")
        {
            self.SetUpdateEnabled(false);
        }
    };
    EXPECT_EQ(framesCallbacks(), (Lines{"R.Update", "R.LateUpdate"}));
    EXPECT_EQ(framesCallbacks(), (Lines{"R.LateUpdate"}));
}

TEST_F(LifecycleTest, StartWaitsUntilEnabledAndRunsOnce)
{
    SceneObject& object = TestEngine.CreateObject("A");
    Quiet* quiet = object.AddComponent<Quiet>();
    // Disabled before the first frame, so Start is still owed. It is paid in the first frame after
    // enabling, and the later off and on must not repeat it.
    quiet->SetEnabled(false);
    TestEngine.Step(0.02f);
    EXPECT_EQ(quiet->Starts, 0);
    quiet->SetEnabled(true);
    TestEngine.Step(0.02f);
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    TestEngine.Step(0.02f);
    EXPECT_EQ(quiet->Starts, 1);
}

TEST_F(LifecycleTest, DeferredAndImmediateDestroy)
{
    SceneObject& a = TestEngine.CreateObject("A");
    Recorder* recorder = a.AddComponent<Recorder>("A");
    // The raw pointers must not be used once the object is gone, so handles are what tell whether
    // it still exists.
    const Handle<Recorder> handle(recorder);
    const Handle<SceneObject> objectHandle(a);
    TestEngine.Step(0.005f);
    Journal.clear();

    recorder->Hook = [&](Recorder& self, const char* what) {
        if (std::string(what) == "Update")
        {
            Destroy(self.GetSceneObject());
        }
    };
    TestEngine.Step(0.005f);
    // Destroyed at the end of the frame: the late update still runs.
    EXPECT_EQ(Journal, (Lines{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    EXPECT_EQ(TestEngine.FindObjectByName("A"), nullptr);

    Journal.clear();
    SceneObject& b = TestEngine.CreateObject("B");
    Recorder* inner = b.AddComponent<Recorder>("B");
    inner->Hook = [&](Recorder& self, const char* what) {
        if (std::string(what) == "Update")
        {
            // OnDisable and OnDestroy run inside this call, before the label changes, so they are
            // still journalled under "B". No LateUpdate follows, unlike with the deferred Destroy
            // above.
            TestEngine.DestroyImmediate(self.GetSceneObject());
            self.Label = "still-safe"; // the memory lives until the end of the frame
        }
    };
    // The third step of 0.005 s makes 0.015 s in all, still short of a physics step, so no
    // FixedUpdate is expected.
    TestEngine.Step(0.005f);
    EXPECT_EQ(Journal, (Lines{"B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject)
{
    SceneObject& a = TestEngine.CreateObject("A");
    Recorder* recorder = a.AddComponent<Recorder>("A");
    Quiet* quiet = a.AddComponent<Quiet>();
    const Handle<Recorder> handle(recorder);
    TestEngine.Step(0.005f);
    Journal.clear();
    // Only marks the component: the handle stays valid and the component gets one more Update and
    // LateUpdate before it goes.
    TestEngine.Destroy(*recorder);
    EXPECT_TRUE(handle);
    TestEngine.Step(0.005f);
    EXPECT_EQ(Journal, (Lines{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponent<Quiet>(), quiet);
    EXPECT_EQ(a.GetComponentCount(), 2); // transform and the quiet one

    LogCapture logs;
    TestEngine.Destroy(a.GetTransform());
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringCallbacksJoinNextFrame)
{
    SceneObject& a = TestEngine.CreateObject("A");
    Recorder* recorder = a.AddComponent<Recorder>("A");
    int created = 0;
    recorder->Hook = [&](Recorder&, const char* what) {
        // The name is tested first, so the counter moves only on Updates and just the first of
        // them creates an object.
        if (std::string(what) == "Update" && created++ == 0)
        {
            TestEngine.CreateObject("New").AddComponent<Recorder>("N");
        }
    };
    Journal.clear();
    TestEngine.Step(0.005f);
    // Created during Update: Awake/OnEnable at once, its Update starts next frame, but it
    // never gets a LateUpdate before its Start.
    EXPECT_EQ(Journal, (Lines{"A.Start", "A.Update", "N.Awake", "N.OnEnable", "A.LateUpdate"}));
    Journal.clear();
    TestEngine.Step(0.005f);
    // Pending Starts run before any Update of the frame, so N.Start comes ahead of the older
    // A.Update.
    EXPECT_EQ(Journal, (Lines{"N.Start", "A.Update", "N.Update", "A.LateUpdate", "N.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAnotherObjectEarlierInTheListSkipsIt)
{
    SceneObject& a = TestEngine.CreateObject("A");
    SceneObject& b = TestEngine.CreateObject("B");
    Recorder* ra = a.AddComponent<Recorder>("A");
    b.AddComponent<Recorder>("B");
    TestEngine.Step(0.005f);
    Journal.clear();
    ra->Hook = [&](Recorder&, const char* what) {
        if (std::string(what) == "Update")
        {
            // B comes after A, so its Update is still due in this frame when it is destroyed;
            // neither that nor its LateUpdate may run.
            TestEngine.DestroyImmediate(b);
        }
    };
    TestEngine.Step(0.005f);
    EXPECT_EQ(Journal, (Lines{"A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesEnabledComponentsOnly)
{
    TestEngine.CreateObject("A").AddComponent<Recorder>("A");
    TestEngine.CreateObject("B").AddComponent<Recorder>("B")->SetEnabled(false);
    // Drops the Awake and OnEnable lines, and those from disabling B, so only the pause callbacks
    // remain.
    Journal.clear();
    TestEngine.SetApplicationPaused(true);
    TestEngine.SetApplicationPaused(false);
    EXPECT_EQ(Journal, (Lines{"A.Pause", "A.Resume"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTime)
{
    TestEngine.CreateObject("A").AddComponent<Recorder>("A");
    int steps = 0;
    struct Stepper : IPhysicsStepper
    {
        // A local struct cannot use the test's local variables directly, so it counts through a
        // pointer, which must be set before the first step.
        int* Count;
        void StepPhysics(float seconds) override
        {
            EXPECT_FLOAT_EQ(seconds, 0.02f);
            ++*Count;
        }
    } stepper;
    stepper.Count = &steps;
    TestEngine.SetPhysicsStepper(&stepper);
    // 0.1 s at 0.02 s a step gives 5 steps.
    TestEngine.Step(0.1f);
    EXPECT_EQ(steps, 5);
    Time::SetTimeScale(0.0f);
    // With game time stopped, ten frames add 1.0 s of real time only: 1.1 s real against 0.1 s of
    // game time, and no physics steps.
    TestEngine.RunFrames(10, 0.1f);
    EXPECT_EQ(steps, 5);
    EXPECT_NEAR(Time::RealTimeAsDouble(), 1.1, 1e-6);
    EXPECT_NEAR(Time::GetTimeAsDouble(), 0.1, 1e-6);
    Time::SetTimeScale(0.5f);
    // At half speed 0.08 s is 0.04 s of game time, so 2 more steps: 5 + 2 = 7.
    TestEngine.Step(0.08f);
    EXPECT_EQ(steps, 7);
    // The stepper lives on this function's stack and the engine outlives it, so it is detached
    // before returning.
    TestEngine.SetPhysicsStepper(nullptr);
}
