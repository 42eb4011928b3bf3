/*
 * Drives the per-type singleton base for scene components through a real engine: creation on first
 * read, registration, duplicates, scene loads and destruction. The fixture registers three scenes
 * by name, and the SceneValue they set tells an instance placed by a scene (5, 1 or 2) from one
 * made on demand (0). Registration is static state per manager type, so Exist() is asked before
 * I() wherever absence matters, because I() creates what it does not find.
 */
#include "game/framework/AManager.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::game;

namespace
{
// The class passes itself as the template argument, so its registered instance is separate from
// those of the other managers here.
class TestManager : public AManager<TestManager>
{
public:
    int InitCalls = 0;
    int SceneValue = 0; // what a scene would set

protected:
    void Init() override { ++InitCalls; }
};

// Differs from TestManager only in the override below, so surviving a scene load can be put down
// to that one answer.
class KeptManager : public AManager<KeptManager>
{
protected:
    bool DontDOnLoad() const override { return true; }
};

// Replaces the base's creation step, as the panel stack does.
class OwnStepManager : public AManager<OwnStepManager>
{
public:
    bool bOwnStepRan = false;
    // The base version is not called, which is why adding this component registers nothing.
    void Awake() override { bOwnStepRan = true; }
};

// Has two uses: the counter for the plain function below, and an address that serves as the key of
// a lambda subscription.
int InitEvents = 0;
void CountInitEvent() { ++InitEvents; }

struct AManagerTest : ::testing::Test
{
    Engine TestEngine;
    LogCapture Logs;

    AManagerTest()
    {
        TestEngine.GetScenes().Register("A", [](Scene& s) { s.CreateObject("Pool").AddComponent<TestManager>()->SceneValue = 5; });
        // The order matters: "First" is created and registered before "Second", so the second one
        // is the duplicate.
        TestEngine.GetScenes().Register("B", [](Scene& s) {
            s.CreateObject("First").AddComponent<TestManager>()->SceneValue = 1;
            s.CreateObject("Second").AddComponent<TestManager>()->SceneValue = 2;
        });
        TestEngine.GetScenes().Register("Empty", [](Scene&) {});
    }
};
} // namespace

TEST_F(AManagerTest, ReadingInstanceCreatesOneNamedAfterTheType)
{
    EXPECT_FALSE(TestManager::Exist()); // never creates
    EXPECT_FALSE(TestManager::Exist());
    EXPECT_EQ(TestEngine.FindObjectOfType<TestManager>(), nullptr);

    TestManager* created = TestManager::I();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetSceneObject().GetObjectName(), "TestManager");
    EXPECT_EQ(created->SceneValue, 0);
    EXPECT_EQ(created->InitCalls, 1);
    EXPECT_EQ(TestManager::I(), created);
    EXPECT_TRUE(TestManager::Exist());
}

TEST_F(AManagerTest, InitCompletesAndEventRaisesBeforeRegistration)
{
    InitEvents = 0;
    bool bExistedDuringEvent = true;
    // The event is static and the lambda refers to a local, so both subscriptions must be removed
    // before the test returns.
    TestManager::EventInitComplete.Subscribe(&InitEvents, 1, [&] { bExistedDuringEvent = TestManager::Exist(); });
    TestManager::EventInitComplete.Subscribe(&CountInitEvent);
    TestManager::I();
    EXPECT_EQ(InitEvents, 1);
    EXPECT_FALSE(bExistedDuringEvent);
    TestManager::EventInitComplete.Unsubscribe(&InitEvents, 1);
    TestManager::EventInitComplete.Unsubscribe(&CountInitEvent);
}

TEST_F(AManagerTest, SecondInstanceInOneSceneRemovesItselfWithError)
{
    TestEngine.GetScenes().LoadScene("B");
    ASSERT_TRUE(TestManager::Exist());
    EXPECT_EQ(TestManager::I()->SceneValue, 1);
    ASSERT_EQ(Logs.Count(LogLevel::Error, "Two singletons at a time!"), 1);
    // The error carries the surviving object as its context, not the one being removed.
    EXPECT_EQ(Logs.Records().back().Context, "First");
    // A frame is run first, since the duplicate need not be gone as soon as the load returns.
    TestEngine.Step(0.02f);
    EXPECT_EQ(TestEngine.FindObjectByName("Second"), nullptr);
    EXPECT_NE(TestEngine.FindObjectByName("First"), nullptr);
    EXPECT_EQ(TestManager::I()->InitCalls, 1);
}

TEST_F(AManagerTest, SceneLoadDestroysNonKeptInstance)
{
    TestEngine.GetScenes().LoadScene("A");
    ASSERT_TRUE(TestManager::Exist());
    EXPECT_EQ(TestManager::I()->SceneValue, 5);
    TestEngine.GetScenes().LoadScene("Empty");
    EXPECT_FALSE(TestManager::Exist());
    TestEngine.GetScenes().LoadScene("A");
    EXPECT_TRUE(TestManager::Exist());
}

TEST_F(AManagerTest, KeptTypeSurvivesSceneLoadsAsTheSameObject)
{
    KeptManager* kept = KeptManager::I();
    // The handle turns false when its target is destroyed, so together with the pointer comparison
    // it rules out a new object in place of the old one.
    const Handle<KeptManager> handle(kept);
    TestEngine.GetScenes().LoadScene("A");
    TestEngine.GetScenes().LoadScene("Empty");
    TestEngine.Step(0.02f);
    EXPECT_TRUE(handle);
    EXPECT_EQ(KeptManager::I(), kept);
    EXPECT_TRUE(kept->GetSceneObject().IsKeptAcrossLoads());
}

TEST_F(AManagerTest, DestroyClearsInstanceNowOrAtFrameEnd)
{
    TestManager* first = TestManager::I();
    const Handle<SceneObject> object(first->GetSceneObject());
    TestManager::Destroy(false);
    EXPECT_FALSE(TestManager::Exist());
    EXPECT_TRUE(object); // deferred to the end of the frame
    TestEngine.Step(0.02f);
    EXPECT_FALSE(object);

    // The earlier object is gone, so this read creates a fresh manager, and the next line gets the
    // same one back.
    TestManager::I();
    const Handle<SceneObject> second(TestManager::I()->GetSceneObject());
    TestManager::Destroy(true);
    EXPECT_FALSE(second);
    TestManager::Destroy(true); // nothing registered: only clears
    EXPECT_FALSE(TestManager::Exist());
}

TEST_F(AManagerTest, OwnCreationStepSkipsRegistration)
{
    SceneObject& object = TestEngine.CreateObject("Own");
    OwnStepManager* own = object.AddComponent<OwnStepManager>();
    // True without a frame having run: the creation step happens inside AddComponent.
    EXPECT_TRUE(own->bOwnStepRan);
    EXPECT_FALSE(OwnStepManager::Exist());
    // Nothing is registered yet, so I() makes a second object and registers it itself, although
    // Awake is overridden.
    OwnStepManager* created = OwnStepManager::I();
    EXPECT_NE(created, own);
    EXPECT_TRUE(OwnStepManager::Exist());
    EXPECT_FALSE(created->GetSceneObject().IsKeptAcrossLoads());
}
