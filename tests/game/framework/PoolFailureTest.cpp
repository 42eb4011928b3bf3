// Bad configuration and misuse of the pool: every failure is logged with its fixed
// message and leaves the pool usable; nothing crashes.
#include "PoolTestScene.h"

#include "engine/core/Transform.h"
#include "game/framework/PoolExtensionMethods.h"

#include <gmock/gmock.h>

using namespace pooltest;
using ::testing::ElementsAre;

namespace
{
// A component that cannot be copied, so an object carrying it cannot be cloned.
class Unclonable : public Component
{
public:
    // Declaring the copy constructor, even as deleted, removes the implicit default constructor,
    // which AddComponent needs.
    Unclonable() = default;
    Unclonable(const Unclonable&) = delete;
};

// Three copies with ids 0 to 2 and no growth; the expected queues and capacities below rest on
// this size.
Configure StandardPool() { return SinglePool("CubePrefab", 3, ResizePolicy::LIMIT); }
} // namespace

// Each row builds its own engine and scene, performs one misuse and names the error it must log.
// Checks that belong to a single row sit in its Act function.
TEST(PoolFailures, EveryFailureLogsItsMessage)
{
    struct Case
    {
        const char* Name;
        Configure Scene; // nullptr: no manager at all
        std::function<void(Engine&)> Act;
        std::string Message;
        // An exact count, so a message logged too often fails the row as well as a missing one.
        int Times = 1;
        const char* AlsoLogged = ""; // a message the scene's set-up logs on the way
    };
    const Case cases[] = {
        {"first template without PoolObject",
         [](Scene& scene, TheObjectPool& pool) {
             // The template is made without a PoolObject. As it is the first in the list, the
             // whole pool is refused and its tag cannot be found.
             pool.Pools.push_back(
                 Pool{"CubePrefab", MakePrefabList({&MakeTemplate(scene, "Cube", false)}), 3, ResizePolicy::LIMIT});
         },
         [](Engine&) { EXPECT_EQ(TheObjectPool::I()->FindPool("CubePrefab"), nullptr); },
         "[ERROR] Missing PoolObject component! Pool 'CubePrefab' Size: 3 Resize: LIMIT"},
        {"empty template list",
         [](Scene&, TheObjectPool& pool) {
             // An empty list has no first template, so it gets the same message as a template
             // without the component.
             pool.Pools.push_back(Pool{"Empty", MakePrefabList({}), 2, ResizePolicy::GROW});
         },
         [](Engine&) { EXPECT_EQ(TheObjectPool::I()->FindPool("Empty"), nullptr); },
         "[ERROR] Missing PoolObject component! Pool 'Empty' Size: 2 Resize: GROW"},
        {"hand out with an unknown tag", StandardPool(),
         [](Engine&) { EXPECT_EQ(TheObjectPool::Get("Nope", true), nullptr); },
         "ObjectPool [ERROR] Unable to Find Pool with TAG: Nope"},
        {"return with an unknown tag", StandardPool(),
         [](Engine& engine) {
             // The pool did not make this object; Init alone gives it a tag that no pool has.
             PoolObject* stray = engine.CreateObject("Stray").AddComponent<PoolObject>();
             stray->Init("Nope", 0);
             TheObjectPool::PutBack(stray);
         },
         "ObjectPool [ERROR] Unable to Find Pool with TAG: Nope"},
        {"return without a manager", nullptr,
         [](Engine& engine) { TheObjectPool::PutBack(engine.CreateObject("Stray").AddComponent<PoolObject>()); },
         "[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists."},
        {"return nothing", StandardPool(), [](Engine&) { TheObjectPool::PutBack(nullptr); },
         "[ERROR] Trying to return NULL Object to the pool!"},
        {"return a destroyed copy", StandardPool(),
         [](Engine& engine) {
             // A destroyed copy must be reported with the same message as a null pointer.
             SceneObject* copy = TheObjectPool::Get("CubePrefab", true);
             PoolObject* pooled = &Pooled(copy);
             engine.DestroyImmediate(*copy);
             TheObjectPool::PutBack(pooled);
         },
         "[ERROR] Trying to return NULL Object to the pool!"},
        {"template destroyed before set-up",
         [](Scene& scene, TheObjectPool& pool) {
             // Four copies alternate between the two templates: Cube gives ids 0 and 2, while 1
             // and 3 fall to the destroyed one. Each of those logs an error, so the message is
             // expected twice.
             SceneObject& gone = MakeTemplate(scene, "Gone");
             pool.Pools.push_back(
                 Pool{"Mixed", MakePrefabList({&MakeTemplate(scene, "Cube"), &gone}), 4, ResizePolicy::LIMIT});
             Engine::Current().DestroyImmediate(gone);
         },
         [](Engine&) { EXPECT_THAT(QueuedIds(LivePool("Mixed")), ElementsAre(0, 2)); },
         "[ERROR] Error while adding objects to the pool!", 2},
        {"template that cannot be cloned",
         [](Scene& scene, TheObjectPool& pool) {
             // Each of the three copies fails and logs once. The pool is still registered, but
             // holds nothing.
             SceneObject& prefab = MakeTemplate(scene, "Cube");
             prefab.AddComponent<Unclonable>();
             pool.Pools.push_back(Pool{"Boom", MakePrefabList({&prefab}), 3, ResizePolicy::REUSE});
         },
         [](Engine&) { EXPECT_EQ(LivePool("Boom").Count(), 0); },
         "[ERROR] Error while adding objects to the pool!", 3},
        {"reuse with nothing in use",
         [](Scene& scene, TheObjectPool& pool) {
             // The failed copies leave a REUSE pool with neither waiting nor used objects, so Get
             // finds nothing to take back and reports id -1. The errors from set-up are allowed
             // through AlsoLogged.
             SceneObject& prefab = MakeTemplate(scene, "Cube");
             prefab.AddComponent<Unclonable>();
             pool.Pools.push_back(Pool{"Boom", MakePrefabList({&prefab}), 3, ResizePolicy::REUSE});
         },
         [](Engine&) { EXPECT_EQ(TheObjectPool::Get("Boom", true), nullptr); },
         "[ERROR] RemoveObjectFromUse:( Boom -1", 1, "[ERROR] Error while adding objects to the pool!"},
        {"reuse when the copy in use was destroyed", SinglePool("CubePrefab", 1, ResizePolicy::REUSE),
         [](Engine& engine) {
             // The pool's only copy is in use when it is destroyed, so the second Get has no
             // living copy to take back.
             engine.DestroyImmediate(*TheObjectPool::Get("CubePrefab", true));
             EXPECT_EQ(TheObjectPool::Get("CubePrefab", true), nullptr);
         },
         "[ERROR] RemoveObjectFromUse:( CubePrefab -1"},
        {"growing the array to its own length or less", StandardPool(),
         [](Engine&) {
             // The array already has length 3, so 3 and 1 are both refused. That gives two
             // messages and leaves the length as it was.
             GOPool& pool = LivePool("CubePrefab");
             pool.ResizeObjectsInGameArray(3);
             pool.ResizeObjectsInGameArray(1);
             EXPECT_EQ(pool.ObjectsInUse.size(), 3u);
         },
         "[ERROR] Unable to shrink Array! You may implement it if you want!", 2},
        {"return with an id outside the array", StandardPool(),
         [](Engine& engine) {
             // The tag is right, but id 5 lies outside an array of length 3. The stray must not
             // enter the queue.
             PoolObject* stray = engine.CreateObject("Stray").AddComponent<PoolObject>();
             stray->Init("CubePrefab", 5);
             TheObjectPool::PutBack(stray);
             EXPECT_THAT(QueuedIds(LivePool("CubePrefab")), ElementsAre(0, 1, 2));
         },
         "[ERROR] ObjectsInUse Capacity is nit proper! PoolID: 5 Capacity: 3"},
        {"set active on nothing", StandardPool(), [](Engine&) { PoolSetActive(nullptr, true); },
         "[ERROR] Custom Destroy on Destroed Game Object"},
        {"set active on a destroyed object", StandardPool(),
         [](Engine& engine) {
             SceneObject& crate = engine.CreateObject("Crate");
             // Destroyed at once; an ordinary destroy takes effect only at the end of the frame,
             // and the object would still count as alive here.
             engine.DestroyImmediate(crate);
             PoolSetActive(&crate, true);
         },
         "[ERROR] Custom Destroy on Destroed Game Object"},
        {"destroy nothing", StandardPool(), [](Engine&) { PoolDestroy(nullptr); },
         "[ERROR] Custom Destroy on Destroed Game Object null"},
        {"destroy a destroyed object", StandardPool(),
         [](Engine& engine) {
             // The message ends with the object's name, so the name must still be readable after
             // the destroy. The null case above ends with the word null instead.
             SceneObject& crate = engine.CreateObject("Crate");
             engine.DestroyImmediate(crate);
             PoolDestroy(&crate);
         },
         "[ERROR] Custom Destroy on Destroed Game Object Crate"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Engine engine;
        // Created before the scene loads, so errors from the pool's set-up are captured too.
        LogCapture logs;
        // The row without a manager has no scene function, and calling an empty std::function
        // would throw.
        if (c.Scene)
        {
            pooltest::LoadPoolScene(engine, c.Scene);
        }
        c.Act(engine);
        EXPECT_EQ(logs.Count(LogLevel::Error, c.Message), c.Times);
        // Looks at each record, so an unexpected extra message fails the row even when the
        // expected one was logged.
        for (const LogRecord& record : logs.Records())
        {
            // The engine's own report of an uncopyable component may come along; nothing else.
            if (record.Message != c.Message && record.Message != c.AlsoLogged)
            {
                EXPECT_THAT(record.Message, ::testing::StartsWith("Cannot clone"));
            }
        }
        engine.Step(0.02f); // the pool stays consistent through a frame
    }
}

TEST(PoolFailures, APoolWithoutStorageIsRegisteredButHandsOutNothing)
{
    struct Case
    {
        const char* Name;
        std::string Tag;
        int Size;
        bool bWithTemplates;
    };
    // These pools are accepted without an error, unlike the refused ones above, but get no
    // storage. The policy is GROW in each case, and even so nothing is made when a copy is asked
    // for.
    const Case cases[] = {
        {"size 0", "Zero", 0, true},
        {"negative size", "Negative", -2, true},
        {"absent template list", "NoList", 3, false},
        {"empty tag", "", 3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Engine engine;
        LogCapture logs;
        pooltest::LoadPoolScene(engine, [&c](Scene& scene, TheObjectPool& pool) {
            // A null list is not the same as an empty one: an empty list refuses the pool with an
            // error, a null list registers it quietly.
            auto prefabs = c.bWithTemplates ? MakePrefabList({&MakeTemplate(scene, "Cube")}) : nullptr;
            pool.Pools.push_back(Pool{c.Tag, prefabs, c.Size, ResizePolicy::GROW});
        });
        GOPool* pool = TheObjectPool::I()->FindPool(c.Tag);
        ASSERT_NE(pool, nullptr);
        EXPECT_TRUE(pool->ObjectsInUse.empty());
        EXPECT_TRUE(pool->AvailableObjects.Empty());
        EXPECT_EQ(pool->PoolTransformn.Get(), nullptr);
        EXPECT_EQ(pool->Count(), 0);
        EXPECT_EQ(engine.FindObjectByName("Cube"), nullptr);
        EXPECT_EQ(TheObjectPool::Get(c.Tag, true), nullptr);
        EXPECT_EQ(logs.Records().size(), 0u);

        PoolObject* stray = engine.CreateObject("Stray").AddComponent<PoolObject>();
        stray->Init(c.Tag, 0);
        // There is no slot for id 0, so the request must be ignored and the stray stays active.
        TheObjectPool::SetActive(c.Tag, stray, false);
        EXPECT_TRUE(stray->GetSceneObject().IsActiveSelf());
        TheObjectPool::PutBack(stray);
        // PutBack runs in each case, but its message is checked only where the tag is not empty.
        if (!c.Tag.empty())
        {
            EXPECT_TRUE(
                logs.Has(LogLevel::Error, "[ERROR] ObjectsInUse Capacity is nit proper! PoolID: 0 Capacity: 0"));
        }
    }
}

// Only the first template decides whether the pool is accepted. A later one without the component
// is still copied, but its copies stay outside the queue.
TEST(PoolFailures, ALaterTemplateWithoutPoolObjectIsCopiedButNotPooled)
{
    Engine engine;
    LogCapture logs;
    pooltest::LoadPoolScene(engine, [](Scene& scene, TheObjectPool& pool) {
        auto prefabs = MakePrefabList({&MakeTemplate(scene, "Pooled"), &MakeTemplate(scene, "Plain", false)});
        pool.Pools.push_back(Pool{"Mixed", prefabs, 4, ResizePolicy::LIMIT});
    });
    GOPool& pool = LivePool("Mixed");
    // Ids count the copies as they are made, the unpooled ones included: Pooled takes 0 and 2, and
    // Plain uses up 1 and 3.
    EXPECT_THAT(QueuedIds(pool), ElementsAre(0, 2));
    EXPECT_EQ(pool.Count(), 2);
    SceneObject* plain = engine.FindObjectByName("Plain");
    ASSERT_NE(plain, nullptr); // left in the scene as made
    EXPECT_TRUE(plain->IsActiveSelf());
    EXPECT_EQ(plain->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(logs.Records().size(), 0u);
}

TEST(PoolFailures, CopiesDestroyedBehindThePoolsBackAreNeverHandedOut)
{
    Engine engine;
    LogCapture logs;
    pooltest::LoadPoolScene(engine, SinglePool("CubePrefab", 3, ResizePolicy::LIMIT));
    GOPool& pool = LivePool("CubePrefab");
    // Removes the first waiting object entirely, but only the PoolObject component of the third.
    // Both kinds of loss must make an entry unusable, which leaves id 1 as the only good one.
    engine.DestroyImmediate(pool.AvailableObjects[0]->GetSceneObject());
    engine.DestroyImmediate(*pool.AvailableObjects[2]->GetComponent<PoolObject>());
    engine.Step(0.02f);

    SceneObject* copy = TheObjectPool::Get("CubePrefab", true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Pooled(copy).PoolID, 1);
    // Only the entry for id 2 is left, and it has lost its component. The pool must pass over it
    // and, being LIMIT, return null without logging.
    EXPECT_EQ(TheObjectPool::Get("CubePrefab", true), nullptr);
    EXPECT_EQ(logs.Records().size(), 0u);
}
