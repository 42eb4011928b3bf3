/*
 * Checks that the pool helpers tell plain objects from pooled copies: a plain object is switched
 * and destroyed directly, while a pooled copy goes back to its pool. Both tests load a pool of two
 * and read its queued ids to see what it holds.
 */
#include "PoolTestScene.h"

#include "game/framework/PoolExtensionMethods.h"

#include <gmock/gmock.h>

using namespace pooltest;
using ::testing::ElementsAre;

TEST_F(PoolSceneTest, ExtensionMethodsActOnPlainObjectsDirectly)
{
    LoadSinglePool("CubePrefab", 2, ResizePolicy::LIMIT);
    SceneObject& crate = TheEngine.CreateObject("Crate");

    PoolSetActive(&crate, false);
    EXPECT_FALSE(crate.IsActiveSelf());
    PoolSetActive(&crate, true);
    EXPECT_TRUE(crate.IsActiveSelf());

    PoolDestroy(&crate);
    EXPECT_TRUE(crate.IsAlive()); // destroyed at the end of the frame
    TheEngine.Step(0.02f);
    EXPECT_EQ(TheEngine.FindObjectByName("Crate"), nullptr);
    // Both ids are still queued, so destroying a plain object left the pool alone.
    EXPECT_THAT(QueuedIds(LivePool("CubePrefab")), ElementsAre(0, 1));
    EXPECT_EQ(Logs.Records().size(), 0u);
}

TEST_F(PoolSceneTest, ExtensionMethodsRoutePooledCopiesThroughThePool)
{
    LoadSinglePool("CubePrefab", 2, ResizePolicy::LIMIT);
    GOPool& pool = LivePool("CubePrefab");
    SceneObject* copy = PoolInstantiate(nullptr, "CubePrefab", {1, 1, 1}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);

    PoolSetActive(copy, false);
    EXPECT_FALSE(copy->IsActiveSelf());
    EXPECT_EQ(pool.ObjectsInUse[0].Get(), &Pooled(copy)); // still in use

    PoolSetActive(copy, true);
    PoolDestroy(copy);
    TheEngine.Step(0.02f);
    EXPECT_TRUE(copy->IsAlive()); // returned, not destroyed
    EXPECT_FALSE(copy->IsActiveSelf());
    // Copy 0 was handed out first, leaving 1 in the queue; a returned copy joins at the back,
    // hence 1, 0.
    EXPECT_THAT(QueuedIds(pool), ElementsAre(1, 0));
    EXPECT_EQ(Probe(copy).EndPlays, 1);

    // A waiting copy is not woken through the pool.
    PoolSetActive(copy, true);
    EXPECT_FALSE(copy->IsActiveSelf());
    EXPECT_EQ(Logs.Records().size(), 0u);
}
