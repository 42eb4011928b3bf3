/*
 * Exercises the object pool through its static calls against small scenes built for each test. A
 * scene callback fills in the manager's pool records, set-up turns them into waiting copies, and
 * the tests then take copies out, return them and compare three pieces of state that must agree:
 * the queue of waiting copies, the slot array of copies in use, and the activity of the scene
 * objects. Tests on PoolSceneTest share the fixture's engine and log capture, while the
 * table-driven ones build an engine for each case so that clock, ids and queue start afresh.
 */
#include "PoolTestScene.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/framework/PoolExtensionMethods.h"

#include <gmock/gmock.h>

#include <set>

using namespace pooltest;
using ::testing::ElementsAre;

namespace
{
// glm's constructor takes w first, so this is the quaternion of no rotation.
const glm::quat Identity(1.0f, 0.0f, 0.0f, 0.0f);

// The flag asks for placement, and with no pose given that means the world origin. The result is
// null when the pool is dry or cannot be found.
SceneObject* Take(std::string_view tag) { return TheObjectPool::Get(tag, true); }

// Compares by distance with a small tolerance, since positions and angles pass through parent
// transforms and quaternions and pick up rounding on the way.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_LT(glm::length(actual - expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}
} // namespace

TEST_F(PoolSceneTest, SetUpMakesAHolderNamedLikeTheTagWithWaitingCopiesOfTheTemplate)
{
    // The callback runs before the pools are set up, so the records pushed in it are the ones
    // turned into copies.
    TheObjectPool& manager = LoadPoolScene([](Scene& scene, TheObjectPool& pool) {
        // The manager stands off the origin so that the position check on the copies can tell a
        // kept world placement from one shifted by the parent.
        pool.GetSceneObject().GetTransform().SetPosition({0, 10, 0});
        SceneObject& prefab = MakeTemplate(scene, "Cube");
        prefab.GetTransform().SetPosition({5, 0, 0});
        pool.Pools.push_back(Pool{"CubePrefab", MakePrefabList({&prefab}), 3, ResizePolicy::LIMIT});
    });
    GOPool& pool = LivePool("CubePrefab");
    Transform* holder = pool.PoolTransformn.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetSceneObject().GetObjectName(), "CubePrefab");
    // The qualified call is needed because TheObjectPool has a static GetTransform that hides the
    // one inherited from Component.
    EXPECT_EQ(holder->GetParent(), &manager.Component::GetTransform());
    EXPECT_EQ(pool.Parent.Get(), &manager.Component::GetTransform());
    EXPECT_EQ(TheObjectPool::GetTransform(), &manager.Component::GetTransform());
    EXPECT_EQ(pool.Count(), 3);
    // The slot array has its full length from the start: one slot per copy, indexed by pool id and
    // null while that copy waits.
    EXPECT_EQ(pool.ObjectsInUse.size(), 3u);
    EXPECT_EQ(std::count(pool.ObjectsInUse.begin(), pool.ObjectsInUse.end(), nullptr), 3);
    EXPECT_THAT(QueuedIds(pool), ElementsAre(0, 1, 2));
    for (Transform* child : holder->GetChildren())
    {
        const SceneObject& copy = child->GetSceneObject();
        EXPECT_EQ(copy.GetObjectName(), "Cube"); // nothing appended
        EXPECT_FALSE(copy.IsActiveSelf());
        EXPECT_FALSE(copy.IsTemplate());
        EXPECT_EQ(Pooled(&copy).PoolTag, "CubePrefab");
        ExpectNear(child->GetPosition(), {5, 0, 0}); // the template's placement, kept under the holder
    }
    EXPECT_EQ(Logs.Records().size(), 0u);
}

// Seven copies of three templates make the turn wrap twice and stop partway, so both the order and
// the remembered position are tested.
TEST_F(PoolSceneTest, TemplatesAreCopiedInTurn)
{
    LoadPoolScene([](Scene& scene, TheObjectPool& pool) {
        auto prefabs =
            MakePrefabList({&MakeTemplate(scene, "A"), &MakeTemplate(scene, "B"), &MakeTemplate(scene, "C")});
        pool.Pools.push_back(Pool{"Mixed", prefabs, 7, ResizePolicy::LIMIT});
    });
    GOPool& pool = LivePool("Mixed");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < pool.AvailableObjects.Size(); ++i)
    {
        names.push_back(pool.AvailableObjects[i]->GetSceneObject().GetObjectName());
    }
    EXPECT_THAT(names, ElementsAre("A", "B", "C", "A", "B", "C", "A"));
    EXPECT_THAT(QueuedIds(pool), ElementsAre(0, 1, 2, 3, 4, 5, 6));
    // The index has already moved on after the last copy: that one came from A at index 0, and 7
    // mod 3 gives 1, where B is next.
    EXPECT_EQ(pool.LastInstantiatedPrefabIndex, 1);
}

// The queue is first in, first out, so a fresh pool of three hands out ids 0, 1 and 2, and the
// fourth request gets null.
TEST_F(PoolSceneTest, LimitHandsOutEachCopyOnceAndNothingWhenDry)
{
    LoadSinglePool("CubePrefab", 3, ResizePolicy::LIMIT);
    GOPool& pool = LivePool("CubePrefab");
    SceneObject* copies[3] = {Take("CubePrefab"), Take("CubePrefab"), Take("CubePrefab")};
    for (int id = 0; id < 3; ++id)
    {
        ASSERT_NE(copies[id], nullptr);
        EXPECT_EQ(Pooled(copies[id]).PoolID, id);
        EXPECT_TRUE(copies[id]->IsActiveInHierarchy());
        EXPECT_EQ(pool.ObjectsInUse[static_cast<std::size_t>(id)].Get(), &Pooled(copies[id]));
        // Copies are made inactive and begin play at hand-out, so a count of one shows that
        // waiting in the pool did not trigger it.
        EXPECT_EQ(Probe(copies[id]).BeginPlays, 1);
    }
    EXPECT_EQ(Take("CubePrefab"), nullptr);
    EXPECT_EQ(Logs.Records().size(), 0u); // running dry is not an error

    // With the other two still out, the returned copy is the only one waiting and has to be the
    // next one handed out.
    TheObjectPool::PutBack(&Pooled(copies[1]));
    EXPECT_EQ(Take("CubePrefab"), copies[1]);
    EXPECT_EQ(Take("CubePrefab"), nullptr);
}

// Two copies exist at first. The third and fourth requests find the queue empty and each make one
// more, with ids 2 and 3, which are also the indexes of the new slots.
TEST_F(PoolSceneTest, GrowAddsOneCopyAndOneSlotPerDryRequest)
{
    LoadSinglePool("CubePrefab", 2, ResizePolicy::GROW);
    GOPool& pool = LivePool("CubePrefab");
    std::set<SceneObject*> distinct;
    for (int id = 0; id < 4; ++id)
    {
        SceneObject* copy = Take("CubePrefab");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Pooled(copy).PoolID, id);
        EXPECT_EQ(copy->GetObjectName(), "Cube");
        // A set drops repeats, so its size of four later proves that no copy was handed out twice.
        distinct.insert(copy);
    }
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(pool.ObjectsInUse.size(), 4u);
    EXPECT_EQ(std::count(pool.ObjectsInUse.begin(), pool.ObjectsInUse.end(), nullptr), 0);
    EXPECT_EQ(pool.Count(), 4); // handed-out copies stay under the holder

    // With copies waiting again, nothing more is made.
    for (SceneObject* copy : distinct)
    {
        // The set is ordered by address, so the copies go back in no fixed id order, which is why
        // the checks below look at counts only.
        TheObjectPool::PutBack(&Pooled(copy));
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NE(Take("CubePrefab"), nullptr);
    }
    EXPECT_EQ(pool.ObjectsInUse.size(), 4u);
    EXPECT_EQ(pool.Count(), 4);
}

// A dry REUSE pool takes a copy that is still out and hands it out again. The choice goes by
// ActivationTime: the greatest value wins, and on a tie the lowest slot does.
TEST(PoolCases, ReuseTakesBackTheCopyEnabledMostRecently)
{
    struct Case
    {
        const char* Name;
        // Hands out the three copies (in id order) and may touch them afterwards.
        std::function<void(Engine&, SceneObject* const (&)[3])> After;
        // Serves as an index into the copies as well, because a fresh pool hands them out in id
        // order.
        int ExpectedId;
    };
    const Case cases[] = {
        {"handed out in separate frames: the last", [](Engine&, SceneObject* const(&)[3]) {}, 2},
        {"all enabled at the same time: the lowest slot",
         [](Engine&, SceneObject* const(&copies)[3]) {
             for (SceneObject* copy : copies)
             {
                 Pooled(copy).ActivationTime = 1.0f;
             }
         },
         0},
        {"re-enabled through the pool: renewed time",
         [](Engine& engine, SceneObject* const(&copies)[3]) {
             // The three copies were enabled at 0, 0.5 and 1.0 s. Switching copy 0 off at 1.5 s
             // and on again at 2.0 s makes its time the greatest, so it is chosen instead of copy
             // 2.
             TheObjectPool::SetActive("CubePrefab", &Pooled(copies[0]), false);
             engine.Step(0.5f);
             TheObjectPool::SetActive("CubePrefab", &Pooled(copies[0]), true);
         },
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Engine engine;
        LogCapture logs;
        pooltest::LoadPoolScene(engine, SinglePool("CubePrefab", 3, ResizePolicy::REUSE));
        SceneObject& field = engine.CreateObject("Field");
        field.GetTransform().SetPosition({0, 0, 30});
        SceneObject* copies[3];
        for (SceneObject*& copy : copies)
        {
            copy = Take("CubePrefab");
            // Moving the copies away from the holder lets the test see later that reuse leaves the
            // parent alone.
            copy->GetTransform().SetParent(&field.GetTransform());
            // Stepping between hand-outs gives the copies different activation times; without it
            // they would all tie and the lowest slot would win.
            engine.Step(0.5f);
        }
        c.After(engine, copies);
        // Moves the clock past the last activation, so a time that was not renewed by the reuse
        // would show up in the comparison below.
        engine.Step(0.25f);

        SceneObject* reused = Take("CubePrefab");
        ASSERT_NE(reused, nullptr);
        EXPECT_EQ(reused, copies[c.ExpectedId]);
        // Reuse ends the old play and begins a new one. The counts also hold in the case that
        // toggled the copy beforehand, because SetActive on the pool does not count as a hand-out
        // or a return.
        EXPECT_EQ(Probe(reused).EndPlays, 1);
        EXPECT_EQ(Probe(reused).BeginPlays, 2);
        EXPECT_EQ(reused->GetTransform().GetParent(), &field.GetTransform());
        EXPECT_TRUE(reused->IsActiveInHierarchy());
        EXPECT_FLOAT_EQ(Pooled(reused).ActivationTime, Time::TimeSinceLevelLoad());
        for (SceneObject* other : copies)
        {
            EXPECT_TRUE(other->IsActiveSelf());
            EXPECT_EQ(Probe(other).EndPlays, other == reused ? 1 : 0);
        }
        // The reused copy goes straight from one user to the next and must not be left in the
        // queue, where a second request could find it.
        EXPECT_TRUE(LivePool("CubePrefab").AvailableObjects.Empty());
        EXPECT_EQ(logs.Records().size(), 0u);
    }
}

TEST_F(PoolSceneTest, PutBackParentsTheCopyUnderTheHolderKeepingItsLocalValues)
{
    LoadSinglePool("CubePrefab", 2, ResizePolicy::LIMIT);
    GOPool& pool = LivePool("CubePrefab");
    SceneObject& field = TheEngine.CreateObject("Field");
    field.GetTransform().SetPosition({10, 0, 0});
    SceneObject* copy = Take("CubePrefab");
    copy->GetTransform().SetParent(&field.GetTransform());
    // Under the field these local values mean (11, 2, 3) in the world. The return keeps the local
    // numbers, so the world position changes along with the parent.
    copy->GetTransform().SetLocalPosition({1, 2, 3});
    copy->GetTransform().SetLocalEulerAngles({0, 45, 0});

    TheObjectPool::PutBack(&Pooled(copy));
    EXPECT_EQ(copy->GetTransform().GetParent(), pool.PoolTransformn.Get());
    ExpectNear(copy->GetTransform().GetLocalPosition(), {1, 2, 3});
    ExpectNear(copy->GetTransform().GetLocalEulerAngles(), {0, 45, 0});
    EXPECT_FALSE(copy->IsActiveSelf());
    EXPECT_EQ(pool.ObjectsInUse[0], nullptr);
    // Copy 1 was still waiting, and the returned copy 0 joins behind it.
    EXPECT_THAT(QueuedIds(pool), ElementsAre(1, 0));
    EXPECT_EQ(Probe(copy).EndPlays, 1);

    // A second return of the same copy changes nothing.
    TheObjectPool::PutBack(&Pooled(copy));
    // A second entry for the same copy would let two later requests receive one object.
    EXPECT_THAT(QueuedIds(pool), ElementsAre(1, 0));
    EXPECT_EQ(Probe(copy).EndPlays, 1);
    EXPECT_EQ(Logs.Records().size(), 0u);
}

TEST_F(PoolSceneTest, PlacementOnHandOut)
{
    LoadPoolScene([](Scene& scene, TheObjectPool& pool) {
        // A holder chain that is both shifted and turned separates world values from local ones in
        // the checks below. The pool has a single copy, so each request gets the same object back.
        pool.GetSceneObject().GetTransform().SetPosition({0, 10, 0});
        pool.GetSceneObject().GetTransform().SetEulerAngles({0, 90, 0});
        pool.Pools.push_back(
            Pool{"CubePrefab", MakePrefabList({&MakeTemplate(scene, "Cube")}), 1, ResizePolicy::LIMIT});
    });
    const glm::quat turned = Transform::QuatFromEuler({0, 0, 30});

    // With the flag set, the pose is applied in world space, whatever the parents' own position
    // and turn.
    SceneObject* copy = TheObjectPool::Get("CubePrefab", {1, 2, 3}, turned, true);
    ExpectNear(copy->GetTransform().GetPosition(), {1, 2, 3});
    ExpectNear(copy->GetTransform().GetEulerAngles(), {0, 0, 30});

    copy->GetTransform().SetPosition({7, 7, 7});
    TheObjectPool::PutBack(&Pooled(copy));
    // With the flag off, the pose passed in is ignored. The copy never left the holder, so
    // returning it did not move it either, and it is still at (7, 7, 7).
    copy = TheObjectPool::Get("CubePrefab", {1, 2, 3}, turned, false);
    ExpectNear(copy->GetTransform().GetPosition(), {7, 7, 7});

    TheObjectPool::PutBack(&Pooled(copy));
    // Without a pose the flag resets the copy to the world origin with no turn, even though the
    // manager sits at y = 10 and is turned by 90 degrees.
    copy = TheObjectPool::Get("CubePrefab", true);
    ExpectNear(copy->GetTransform().GetPosition(), {0, 0, 0});
    ExpectNear(copy->GetTransform().GetEulerAngles(), {0, 0, 0});

    TheObjectPool::PutBack(&Pooled(copy));
    // The extension call finds the pool by its tag even with null as first argument, and places
    // the copy.
    copy = PoolInstantiate(nullptr, "CubePrefab", {4, 5, 6}, Identity);
    ExpectNear(copy->GetTransform().GetPosition(), {4, 5, 6});
}

TEST_F(PoolSceneTest, SetActiveTogglesAHandedOutCopyThatStaysInUse)
{
    LoadSinglePool("CubePrefab", 2, ResizePolicy::LIMIT);
    GOPool& pool = LivePool("CubePrefab");
    SceneObject* copy = Take("CubePrefab");
    PoolObject& pooled = Pooled(copy);

    TheObjectPool::SetActive("CubePrefab", &pooled, false);
    EXPECT_FALSE(copy->IsActiveSelf());
    // Switching a copy off is not a return: it keeps its slot and stays out of the queue, so
    // nobody else can be given it meanwhile.
    EXPECT_EQ(pool.ObjectsInUse[0].Get(), &pooled);
    EXPECT_THAT(QueuedIds(pool), ElementsAre(1));

    TheEngine.Step(1.5f);
    TheObjectPool::SetActive("CubePrefab", &pooled, true);
    EXPECT_TRUE(copy->IsActiveSelf());
    // Enabling through the pool renews the activation time, which the REUSE choice depends on.
    EXPECT_FLOAT_EQ(pooled.ActivationTime, 1.5f);
    EXPECT_EQ(Probe(copy).BeginPlays, 1); // not handed out again
}

TEST_F(PoolSceneTest, SetActiveIgnoresRequestsItCannotServe)
{
    LoadSinglePool("CubePrefab", 2, ResizePolicy::LIMIT);
    GOPool& pool = LivePool("CubePrefab");
    // Bound before the hand-out below, so it refers to copy 0, which is in use when the cases run.
    // The cases that pass it therefore differ from a good request by their tag alone.
    PoolObject& waiting = *pool.AvailableObjects[0];
    SceneObject* handedOut = Take("CubePrefab"); // copy 0; copy 1 waits
    PoolObject& waitingOne = *pool.AvailableObjects[0];
    PoolObject& stray = *TheEngine.CreateObject("Stray").AddComponent<PoolObject>();
    // The pool has slots 0 and 1 only, so id 7 must be caught by a range check before the array is
    // read.
    stray.Init("CubePrefab", 7);
    struct Case
    {
        const char* Name;
        std::string_view Tag;
        const PoolObject* Target;
    };
    const Case cases[] = {
        {"empty tag", "", &waiting},
        {"no component", "CubePrefab", nullptr},
        {"tag without a pool", "Nope", &waiting},
        {"id outside the array", "CubePrefab", &stray},
        {"a waiting copy", "CubePrefab", &waitingOne},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TheObjectPool::SetActive(c.Tag, c.Target, true);
        EXPECT_FALSE(waitingOne.GetSceneObject().IsActiveSelf());
        EXPECT_TRUE(handedOut->IsActiveSelf());
        // Waking a copy that is still queued would leave it active in the scene while the next
        // request could also be given it. The queue must still hold copy 1 alone after each
        // ignored call.
        EXPECT_THAT(QueuedIds(pool), ElementsAre(1));
    }
    EXPECT_EQ(Logs.Records().size(), 0u);
}

// The count runs in frames of 0.5 s, so a lifetime of 2 is 1.5 s old after three frames and
// complete on the fourth. Only a positive lifetime starts a count.
TEST(PoolCases, LifetimeReturnsTheCopyAfterThatMuchActiveTime)
{
    struct Case
    {
        const char* Name;
        float Lifetime;
        // Has to return void, because the ASSERT macros used in some of these lambdas leave by a
        // plain return.
        std::function<void(Engine&, SceneObject*)> Before; // runs after hand-out
        int FramesStillOut;                                // frames of 0.5 s
        bool bReturnsOnNextFrame;
    };
    const Case cases[] = {
        {"lifetime 2", 2.0f, [](Engine&, SceneObject*) {}, 3, true},
        {"default lifetime never returns", -1.0f, [](Engine&, SceneObject*) {}, 200, false},
        {"lifetime 0 never returns", 0.0f, [](Engine&, SceneObject*) {}, 200, false},
        {"inactive time does not count", 2.0f,
         [](Engine& engine, SceneObject* copy) {
             // The five seconds spent inactive exceed the lifetime of 2, so the copy would be gone
             // long before the final frames if they were counted.
             PoolSetActive(copy, false);
             engine.RunFrames(10, 0.5f);
             PoolSetActive(copy, true);
         },
         3, true},
        {"a copy returned early resumes its count", 2.0f,
         [](Engine& engine, SceneObject* copy) {
             // Uses up 1.0 s before the early return. The time in the queue adds nothing and the
             // return does not clear the timer, so after the next hand-out one more frame gives
             // 1.5 s and the one after it reaches 2.0.
             engine.RunFrames(2, 0.5f);
             PoolDestroy(copy);
             engine.RunFrames(4, 0.5f);
             ASSERT_EQ(Take("CubePrefab"), copy);
         },
         1, true},
        {"a lifetime taken away while out stops the count", 2.0f,
         [](Engine&, SceneObject* copy) { Pooled(copy).Lifetime = -1.0f; }, 200, false},
        // The lifetime is taken when the copy is handed out.
        {"a lifetime given while out counts from the next hand-out", -1.0f,
         [](Engine& engine, SceneObject* copy) {
             Pooled(copy).Lifetime = 2.0f;
             // Ten seconds pass with a lifetime of 2 set and the copy stays out, since no count
             // was started at its hand-out.
             engine.RunFrames(20, 0.5f);
             ASSERT_TRUE(copy->IsActiveSelf());
             PoolDestroy(copy);
             ASSERT_EQ(Take("CubePrefab"), copy);
         },
         3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Engine engine;
        pooltest::LoadPoolScene(engine, SinglePool("CubePrefab", 1, ResizePolicy::LIMIT, c.Lifetime));
        SceneObject* copy = Take("CubePrefab");
        // A failed ASSERT inside the lambda leaves only the lambda, so the checks below still run
        // for that case.
        c.Before(engine, copy);
        engine.RunFrames(c.FramesStillOut, 0.5f);
        EXPECT_TRUE(copy->IsActiveSelf());
        engine.Step(0.5f);
        EXPECT_EQ(!copy->IsActiveSelf(), c.bReturnsOnNextFrame);
        EXPECT_EQ(LivePool("CubePrefab").AvailableObjects.Size(), c.bReturnsOnNextFrame ? 1u : 0u);
        if (c.bReturnsOnNextFrame)
        {
            // Running out clears the timer, unlike an early return, so the next hand-out gets the
            // whole lifetime.
            EXPECT_FLOAT_EQ(Pooled(copy).Timer, 0.0f);
            // Compares the two counts instead of fixed numbers because some cases hand the copy
            // out twice.
            EXPECT_EQ(Probe(copy).EndPlays, Probe(copy).BeginPlays);
        }
    }
}

// An effect is taken from the pool only if its position projects onto the camera's screen. The
// camera stands at z = -10 and faces the origin.
TEST(PoolCases, PlayVfxHandsOutOnlyForPositionsOnTheCamerasScreen)
{
    struct Case
    {
        const char* Name;
        glm::vec3 Position;
        bool bWithCamera;
        bool bPlays;
    };
    const Case cases[] = {
        {"in front, in view", {0, 0, 0}, true, true},
        {"near the top right corner", {2.5f, 5.5f, 0}, true, true},
        {"off to the side", {100, 0, 0}, true, false},
        {"above the view", {0, 100, 0}, true, false},
        {"behind the camera (mirrors into the screen)", {0, 0, -20}, true, false},
        {"no camera set", {0, 0, 0}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Engine engine;
        const bool bWithCamera = c.bWithCamera;
        pooltest::LoadPoolScene(engine, [bWithCamera](Scene& scene, TheObjectPool& pool) {
            pool.Pools.push_back(Pool{"Boom", MakePrefabList({&MakeTemplate(scene, "Boom")}), 2, ResizePolicy::LIMIT});
            SceneObject& eye = scene.CreateObject("Main Camera");
            eye.GetTransform().SetPosition({0, 0, -10});
            // The camera is in the scene in each case. Where Cam is left unset, the null result
            // shows that the pool does not go looking for one.
            Camera* camera = eye.AddComponent<Camera>();
            if (bWithCamera)
            {
                pool.Cam = camera;
            }
        });
        const glm::quat rotation = Transform::QuatFromEuler({0, 0, 45});
        SceneObject* effect = TheObjectPool::PlayVFX("Boom", c.Position, rotation);
        EXPECT_EQ(effect != nullptr, c.bPlays);
        // A refused effect must not use up a copy: both are still waiting afterwards.
        EXPECT_EQ(LivePool("Boom").AvailableObjects.Size(), c.bPlays ? 1u : 2u);
        if (effect)
        {
            ExpectNear(effect->GetTransform().GetPosition(), c.Position);
            ExpectNear(effect->GetTransform().GetEulerAngles(), {0, 0, 45});
        }
    }
}

TEST_F(PoolSceneTest, DuplicateTagsAndNamesKeepTheFirst)
{
    // Filled in by the callback through the reference capture, so the test can compare object
    // identity after loading.
    SceneObject* fields[2] = {};
    LoadPoolScene([&fields](Scene& scene, TheObjectPool& pool) {
        pool.Pools.push_back(
            Pool{"CubePrefab", MakePrefabList({&MakeTemplate(scene, "First")}), 2, ResizePolicy::LIMIT});
        // Differs from the first record in template, size and policy, so any part of it that
        // replaced the first would be noticed.
        pool.Pools.push_back(
            Pool{"CubePrefab", MakePrefabList({&MakeTemplate(scene, "Second")}), 5, ResizePolicy::GROW});
        fields[0] = &scene.CreateObject("Field");
        fields[1] = &scene.CreateObject("Field");
        // Two entries share a name and one is null; lookup by name has to give the first match and
        // cope with the gap.
        pool.SceneObjects = {fields[0], fields[1], &scene.CreateObject("Light"), nullptr};
    });
    GOPool& pool = LivePool("CubePrefab");
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Resize, ResizePolicy::LIMIT);
    EXPECT_EQ(pool.AvailableObjects[0]->GetSceneObject().GetObjectName(), "First");
    // The template of that name was made, yet the search finds nothing: it passes over templates,
    // and no copies came from the ignored record.
    EXPECT_EQ(TheEngine.FindObjectByName("Second"), nullptr);

    EXPECT_EQ(TheObjectPool::GetSceneObject("Field"), fields[0]);
    EXPECT_NE(TheObjectPool::GetSceneObject("Light"), nullptr);
    EXPECT_EQ(TheObjectPool::GetSceneObject(""), nullptr);
    EXPECT_EQ(TheObjectPool::GetSceneObject("Nope"), nullptr);
    EXPECT_EQ(Logs.Records().size(), 0u);
}

TEST_F(PoolSceneTest, GetMaterialByIndex)
{
    auto red = std::make_shared<Material>("Red");
    auto blue = std::make_shared<Material>("Blue");
    LoadPoolScene([&](Scene&, TheObjectPool& pool) { pool.Materials = {red, blue}; });
    // Indexes outside the list, below zero or equal to its length, give null instead of reading
    // past the ends.
    EXPECT_EQ(TheObjectPool::GetMaterial(-1), nullptr);
    EXPECT_EQ(TheObjectPool::GetMaterial(0), red);
    EXPECT_EQ(TheObjectPool::GetMaterial(1), blue);
    EXPECT_EQ(TheObjectPool::GetMaterial(2), nullptr);
}

TEST_F(PoolSceneTest, AddRegistersRecordsThatOnlyInitTurnsIntoPools)
{
    TheObjectPool& manager = LoadPoolScene([](Scene& scene, TheObjectPool& pool) {
        SceneObject& bomb = MakeTemplate(scene, "BombPrefab");
        // The tag of the record comes from the template's object name, which is why the pool is
        // later found as BombPrefab.
        pool.Add(&bomb, 2, ResizePolicy::GROW);
        pool.Add(&bomb, 5, ResizePolicy::LIMIT); // a record of that tag exists
        pool.Add(nullptr, 5, ResizePolicy::LIMIT);
    });
    ASSERT_EQ(manager.Pools.size(), 1u);
    EXPECT_EQ(manager.Pools[0].Tag, "BombPrefab");
    EXPECT_EQ(manager.Pools[0].Size, 2);
    EXPECT_EQ(manager.Pools[0].Resize, ResizePolicy::GROW);
    EXPECT_EQ(LivePool("BombPrefab").Count(), 2);

    // After set-up a record is only configuration.
    manager.Add(&MakeTemplate(TheEngine.GetScenes().GetActiveScene(), "DoublerPrefab"), 1, ResizePolicy::LIMIT);
    EXPECT_EQ(manager.Pools.size(), 2u);
    // The late record has no pool behind it, so the request gives null and logs an error, whereas
    // a pool that exists but has run dry stays silent.
    EXPECT_EQ(Take("DoublerPrefab"), nullptr);
    EXPECT_TRUE(Logs.Has(LogLevel::Error, "ObjectPool [ERROR] Unable to Find Pool with TAG: DoublerPrefab"));
}

TEST_F(PoolSceneTest, RuntimeAddSetsUpAPoolAtOnce)
{
    // No callback is given, so the manager starts without records and the pool below can only come
    // from RuntimeAdd.
    TheObjectPool& manager = LoadPoolScene(nullptr);
    Scene& scene = TheEngine.GetScenes().GetActiveScene();
    SceneObject& spark = MakeTemplate(scene, "Spark");
    manager.RuntimeAdd(&spark, 2, ResizePolicy::REUSE);
    manager.RuntimeAdd(&MakeTemplate(scene, "Spark"), 9, ResizePolicy::GROW); // the first pool of a tag wins
    manager.RuntimeAdd(nullptr, 1, ResizePolicy::LIMIT);
    // RuntimeAdd builds the pool directly and leaves no record behind, the reverse of Add after
    // set-up.
    EXPECT_TRUE(manager.Pools.empty());
    GOPool& pool = LivePool("Spark");
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Resize, ResizePolicy::REUSE);
    EXPECT_NE(Take("Spark"), nullptr);
    EXPECT_EQ(Logs.Records().size(), 0u);
}

TEST_F(PoolSceneTest, ClearDestroysEveryCopyAtTheEndOfTheFrame)
{
    LoadSinglePool("CubePrefab", 3, ResizePolicy::LIMIT);
    GOPool& pool = LivePool("CubePrefab");
    SceneObject* out = Take("CubePrefab");
    // Once detached, the copy is no longer among the holder's children, so Clear has to reach it
    // through its slot.
    out->GetTransform().SetParent(nullptr);
    // Copy 0 is out, so the front of the queue is copy 1. Destroying it first leaves Clear with a
    // handle to a dead object.
    TheEngine.DestroyImmediate(pool.AvailableObjects[0]->GetSceneObject()); // already gone: skipped
    pool.Clear();
    // Clear only schedules the destruction; the copy lives until the engine finishes its next
    // step.
    EXPECT_TRUE(out->IsAlive());
    TheEngine.Step(0.02f);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(TheEngine.FindObjectByName("Cube"), nullptr);
    EXPECT_EQ(pool.ObjectsInUse[0], nullptr); // the handle reads empty
    EXPECT_EQ(Logs.Records().size(), 0u);
}

TEST_F(PoolSceneTest, StaticOperationsWithoutAManagerDoNothingAndNeverCreateOne)
{
    SceneObject& loose = TheEngine.CreateObject("Loose");
    PoolObject* pooled = loose.AddComponent<PoolObject>();
    pooled->Init("CubePrefab", 0);

    EXPECT_EQ(TheObjectPool::Get("CubePrefab", true), nullptr);
    EXPECT_EQ(TheObjectPool::PlayVFX("Boom", glm::vec3(0.0f), Identity), nullptr);
    EXPECT_EQ(TheObjectPool::GetMaterial(0), nullptr);
    EXPECT_EQ(TheObjectPool::GetSceneObject("Field"), nullptr);
    EXPECT_EQ(TheObjectPool::GetTransform(), nullptr);
    TheObjectPool::SetActive("CubePrefab", pooled, false);
    EXPECT_TRUE(loose.IsActiveSelf());
    // Checked before the PoolDestroy call, because the calls so far must be silent and that one
    // logs an error.
    EXPECT_EQ(Logs.Records().size(), 0u);
    PoolDestroy(&loose); // routes to PutBack, which reports the missing manager
    EXPECT_TRUE(loose.IsAlive());
    EXPECT_EQ(Logs.Count(LogLevel::Error,
                         "[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists."),
              1);
    // None of the calls above may have made a manager as a side effect.
    EXPECT_FALSE(TheObjectPool::Exist());
}

TEST_F(PoolSceneTest, TheManagerGoesWithItsScene)
{
    LoadSinglePool("CubePrefab", 2, ResizePolicy::LIMIT);
    TheEngine.GetScenes().Register("Other", [](Scene&) {});
    TheEngine.GetScenes().LoadScene("Other");
    EXPECT_FALSE(TheObjectPool::Exist());
    // The static calls must notice that the manager died with its scene and behave as if there had
    // never been one.
    EXPECT_EQ(Take("CubePrefab"), nullptr);
}

TEST_F(PoolSceneTest, PoolObjectDescribesItself)
{
    LoadSinglePool("CubePrefab", 3, ResizePolicy::LIMIT);
    TheEngine.Step(1.5f);
    Take("CubePrefab");
    Take("CubePrefab");
    // The third hand-out has id 2, and the time shown is its activation time, 1.5 s after the
    // load.
    EXPECT_EQ(Pooled(Take("CubePrefab")).ToString(), "CubePrefab 2 Time: 1.5");
}
