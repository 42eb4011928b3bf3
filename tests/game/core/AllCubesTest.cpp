// The cube registry: nearest-cube search, clearing, saving and rebuilding the field.
#include "GameplayFixture.h"

using namespace gameplaytest;

namespace
{
// Runs without the game mode, so that the registry is tested by itself and only the cubes placed
// here are on the field.
class AllCubesTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        SceneOptions options;
        options.bWithGameMode = false;
        LoadScene(options);
    }
};
} // namespace

TEST_F(AllCubesTest, ClosestSkipsTheLaunchLineAndKeepsTheFirstListedOnATie)
{
    CubeCollider& reference = PlaceCube(2, {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(Registry->GetClosest(7, &reference.GetTransform()), nullptr) << "power never listed";
    PlaceCube(3, {0.0f, 0.0f, 0.0f});  // waiting at the launch spot
    PlaceCube(3, {2.0f, 0.0f, 0.5f});  // behind the launch line
    EXPECT_EQ(Registry->GetClosest(3, &reference.GetTransform()), nullptr);
    // The reference is at x = 0, z = 5, so this cube and the next are both 2 units away and the
    // last one is 7. A comparison that also replaced the best on equal distance would return the
    // second.
    CubeCollider& left = PlaceCube(3, {-2.0f, 0.0f, 5.0f});
    PlaceCube(3, {2.0f, 0.0f, 5.0f}); // same distance, listed later
    PlaceCube(3, {0.0f, 0.0f, 12.0f});
    EXPECT_EQ(Registry->GetClosest(3, &reference.GetTransform()), &left.GetTransform());
}

TEST_F(AllCubesTest, CubesFallenFarOutAreRemovedWhenTheirPowerIsSearched)
{
    CubeCollider& reference = PlaceCube(2, {0.0f, 0.0f, 5.0f});
    CubeCollider& fallen = PlaceCube(4, {0.0f, -25.0f, 5.0f});
    // Kinematic, so gravity does not move it and its height stays at -25.
    fallen.RB->SetKinematic(true);
    // The search does the removal itself while it walks the list of power 4, and then has nothing
    // left to return. Cubes of other powers are not touched by it.
    EXPECT_EQ(Registry->GetClosest(4, &reference.GetTransform()), nullptr);
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "Cube is falling too low!"));
    EXPECT_FALSE(IsOnField(fallen));
    EXPECT_EQ(Registry->Count(), 1);
}

TEST_F(AllCubesTest, RemoveOfAnUnlistedPowerLogsAndDestroyAllEmptiesTheRegistry)
{
    CubeCollider& cube = PlaceCube(2, {0.0f, 0.0f, 5.0f});
    PlaceCube(5, {1.0f, 0.0f, 8.0f});
    Registry->Remove(9, cube.GetTransform());
    EXPECT_TRUE(Logs.Has(LogLevel::Error, "AllCubes doesnt contain 9"));
    Registry->Remove(5, cube.GetTransform()); // listed power, cube not in it: nothing
    EXPECT_EQ(Registry->Count(), 2);

    Registry->DestroyAll();
    // The cube can still be examined after this: it is taken off the field and stops tracking
    // collisions.
    EXPECT_EQ(Registry->Count(), 0);
    EXPECT_FALSE(IsOnField(cube));
    EXPECT_FALSE(cube.bTrackCollisions);
    // Power 2 was listed before, so the error shows that DestroyAll drops the lists and not just
    // what is in them.
    Registry->Remove(2, cube.GetTransform());
    EXPECT_TRUE(Logs.Has(LogLevel::Error, "AllCubes doesnt contain 2"));
}

TEST_F(AllCubesTest, SavesTheFieldWithoutTheWaitingCubeAndRebuildsIt)
{
    PlaceCube(1, {0.0f, 0.0f, 0.0f}); // at the launch spot
    PlaceCube(2, {1.0f, -3.0f, 6.0f}).RB->SetKinematic(true); // dropping out
    CubeCollider& moving = PlaceCube(3, {-2.0f, 0.0f, 7.0f}, {0.0f, 0.0f, 2.0f});
    moving.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    PlaceCube(3, {2.0f, 0.0f, 9.0f});

    const std::vector<CubeSaveInfo> records = Registry->SaveCubes();
    // Four cubes were placed. The one at the launch spot and the kinematic one below the field are
    // left out, which leaves the two of power 3 in the order they were placed.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Pow, 3);
    EXPECT_NEAR(records[0].Pos.z, 7.0f, 1e-4f);
    EXPECT_NEAR(records[0].Rot.y, 30.0f, 1e-3f);
    EXPECT_NEAR(records[0].Velocity.z, 2.0f, 1e-4f);

    AllSaveInfo saved;
    saved.CubeSaveInfos = records;
    Registry->DestroyAll();
    Registry->SetCubesOnLoad(saved);
    ASSERT_EQ(Registry->Count(), 2);
    // Only power 3 was saved, so it is the first group after the rebuild, and the first record is
    // the first cube in it.
    Transform* restored = Registry->Cubes[0].Transforms[0].Get();
    ASSERT_NE(restored, nullptr);
    EXPECT_NEAR(restored->GetPosition().z, 7.0f, 1e-4f);
    EXPECT_NEAR(restored->GetLocalScale().x, CubeEdge, 1e-6f);
    CubeCollider* cube = restored->GetSceneObject().GetComponent<CubeCollider>();
    // The number on a cube is 2 to its power: 2^3 = 8.
    EXPECT_EQ(cube->Num, 8);
    EXPECT_FALSE(cube->RB->IsKinematic());
    EXPECT_TRUE(cube->RB->UsesGravity());
    EXPECT_TRUE(cube->bTrackCollisions) << "a reused copy merges again";

    AllSaveInfo empty;
    // The list is present but has no entries, which is a saved empty field. Loading it also clears
    // the two cubes that stand there.
    empty.CubeSaveInfos.emplace();
    Registry->SetCubesOnLoad(empty);
    EXPECT_EQ(Registry->Count(), 0);
}

TEST_F(AllCubesTest, ASavedFieldOfMoreCubesThanTheLaneHoldsIsCutToTheLaneWithAWarning)
{
    // 5,000 cubes took a minute for 60 frames: the physics of one heap that size.
    AllSaveInfo saved;
    saved.CubeSaveInfos.emplace();
    for (int i = 0; i < 5000; ++i)
    {
        // Fills rows of five from z = 2 onwards. For i = 7 that is x = 2 - 2 = 0, z = 2 + 1 = 3
        // and power 1 + 1 = 2.
        saved.CubeSaveInfos->push_back(
            {glm::vec3(static_cast<float>(i % 5) - 2.0f, 0.0f, 2.0f + static_cast<float>(i / 5)), {}, {}, 1 + i % 3});
    }
    Registry->SetCubesOnLoad(saved);
    EXPECT_EQ(Registry->Count(), AllCubes::MostCubesOnField);
    EXPECT_TRUE(Logs.Has(LogLevel::Warning,
                         "The saved field lists 5000 cubes, more than the lane holds; the first 48 are restored"));
    // The first records are the ones restored.
    const std::vector<CubeSaveInfo> kept = Registry->SaveCubes();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(AllCubes::MostCubesOnField));
    // The first row is at z = 2. Had the last 48 records been kept, the lowest z would be 2 + 4952
    // / 5 = 992.
    EXPECT_NEAR(kept.front().Pos.z, 2.0f, 1e-4f);

    // Without this the warning from the first load would be counted below.
    Logs.Clear();
    // Exactly as many as the limit, to show that the limit itself is still allowed.
    saved.CubeSaveInfos->resize(AllCubes::MostCubesOnField);
    Registry->SetCubesOnLoad(saved);
    EXPECT_EQ(Registry->Count(), AllCubes::MostCubesOnField);
    EXPECT_EQ(Logs.CountLevel(LogLevel::Warning), 0) << "a full lane is restored silently";
}
