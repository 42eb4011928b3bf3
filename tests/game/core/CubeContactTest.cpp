// Number cubes, bombs, doublers and the dead end with real Bullet contacts.
#include "GameplayFixture.h"

#include "engine/tween/Tweens.h"

using namespace gameplaytest;

namespace
{
// Places cubes and perks at chosen positions and velocities, runs physics steps so they meet, then
// checks what the contact did to the cubes, score, registry, haptics and effect pools. SetUp loads
// a scene that starts with no listed cubes, so the registry counts cover just what a test placed,
// until a restart lays out new ones. Steps run one at a time where a test must stop between a
// merge and its hop.
class CubeContactTest : public GameplayTest
{
protected:
    void SetUp() override { LoadScene(); }
};
} // namespace

TEST_F(CubeContactTest, FasterOfTwoEqualCubesSurvivesGrowsAndHopsTowardTheNearestCubeOfItsNewPower)
{
    PlaceCube(4, {3.0f, 0.0f, 12.0f}); // the hop target
    CubeCollider& slow = PlaceCube(3, {0.0f, 0.0f, 6.0f});
    CubeCollider& fast = PlaceCube(3, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 12.0f});

    // Stays -1 if no merge happens within 60 steps, which the assertion after the loop turns into
    // a clear failure.
    std::int64_t mergeStep = -1;
    for (int step = 0; step < 60 && mergeStep < 0; ++step)
    {
        // One step per pass stops the loop in the very step of the merge. The checks below
        // describe the state before the hop, which a longer run would already have passed.
        RunSteps(1);
        if (fast.Pow == 4)
        {
            mergeStep = World.StepCount();
        }
    }
    ASSERT_GE(mergeStep, 0) << "the cubes never merged";
    EXPECT_EQ(fast.Num, 16);
    EXPECT_FALSE(IsOnField(slow)) << "the slower cube goes back to the pool";
    // The merge scores the new number, 2 to the power 4 = 16, not the 8 of either cube.
    EXPECT_EQ(Mode->Score(), 16);
    EXPECT_EQ(Mode->MaxPow(), 4);
    EXPECT_EQ(Registry->Count(), 2) << "the survivor stays listed, under its new power, while it waits to hop";
    ASSERT_EQ(Registry->SaveCubes().size(), 2u) << "a save in the hop step keeps the survivor";
    EXPECT_EQ(Registry->SaveCubes()[1].Pow, 4);
    EXPECT_FALSE(fast.bTrackCollisions) << "contact pause";

    RunSteps(1);
    EXPECT_EQ(Registry->Count(), 2);
    const glm::vec3 velocity = fast.RB->GetVelocity();
    // Both merged cubes moved along x = 0 and the target sits at x = 3, so sideways speed can come
    // only from the hop.
    EXPECT_GT(velocity.x, 1.0f) << "the hop aims sideways at the power-4 cube";
    EXPECT_GT(velocity.z, 1.0f);
    EXPECT_GT(velocity.y, 0.0f);

    // Outlasts the contact pause of a tenth of a second.
    RunSeconds(0.15);
    EXPECT_TRUE(fast.bTrackCollisions);
    EXPECT_TRUE(fast.ContactStayChecker->IsEnabled());
    EXPECT_EQ(Haptics.Service.Played.size(), 1u) << "one medium knock for the merge";
}

TEST_F(CubeContactTest, EqualCubesTouchingAtEqualSpeedsDoNotMerge)
{
    CubeCollider& a = PlaceCube(3, {0.0f, 0.0f, 5.0f});
    // The centres lie one edge plus 0.005 apart and neither cube is given a velocity, so there is
    // no faster one to survive.
    CubeCollider& b = PlaceCube(3, {CubeEdge + 0.005f, 0.0f, 5.0f});
    RunSteps(30);
    EXPECT_TRUE(IsOnField(a));
    EXPECT_TRUE(IsOnField(b));
    EXPECT_EQ(a.Pow, 3);
    EXPECT_EQ(b.Pow, 3);
    EXPECT_EQ(Mode->Score(), 0);
}

TEST_F(CubeContactTest, UnequalCubesOnlyKnock)
{
    CubeCollider& still = PlaceCube(2, {0.0f, 0.0f, 6.0f});
    CubeCollider& moving = PlaceCube(3, {0.0f, 0.0f, 2.0f});
    // Launches the cube instead of giving it a starting velocity, because the knock, the gravity
    // switch and the hidden trail belong to the first contact after a launch.
    moving.OnInputEnded({0.0f, 0.0f, 10.0f});
    RunSteps(40);
    EXPECT_EQ(still.Pow, 2);
    EXPECT_EQ(moving.Pow, 3);
    EXPECT_TRUE(moving.RB->UsesGravity()) << "first contact turns gravity on";
    EXPECT_FALSE(moving.Trail->IsActiveSelf()) << "and hides the trail";
    EXPECT_EQ(Haptics.Service.Played, std::vector<sdk::HapticImpulse>{sdk::HapticImpulse::Light});
}

TEST_F(CubeContactTest, BombRemovesTheCubeAndItselfWithoutScore)
{
    CubeCollider& cube = PlaceCube(5, {0.0f, 0.0f, 8.0f});
    // The first argument picks the perk: true places a bomb, false a doubler.
    Perk& bomb = PlacePerk(true, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 15.0f});
    RunSteps(40);
    EXPECT_FALSE(IsOnField(cube));
    EXPECT_FALSE(IsOnField(bomb));
    EXPECT_EQ(Registry->Count(), 0);
    EXPECT_EQ(Mode->Score(), 0);
    // Each removal shows its effect.
    EXPECT_TRUE(TheObjectPool::I()->FindPool("BombVFX")->ObjectsInUse[0]);
    EXPECT_TRUE(TheObjectPool::I()->FindPool("CubeVFX")->ObjectsInUse[0]);
}

TEST_F(CubeContactTest, DoublerRaisesTheCubeLikeAMerge)
{
    CubeCollider& cube = PlaceCube(5, {0.0f, 0.0f, 8.0f});
    Perk& doubler = PlacePerk(false, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 15.0f});
    RunSteps(40);
    EXPECT_FALSE(IsOnField(doubler));
    EXPECT_TRUE(IsOnField(cube));
    EXPECT_EQ(cube.Pow, 6);
    EXPECT_EQ(cube.Num, 64);
    EXPECT_EQ(Mode->Score(), 64);
    // The emptied list of power 5 stays in the registry beside the new one of power 6, so two
    // lists here do not mean two cubes.
    ASSERT_EQ(Registry->Cubes.size(), 2u);
    EXPECT_TRUE(Registry->Cubes[0].Transforms.empty()) << "not listed under its old power";
    EXPECT_EQ(Registry->Cubes[1].Pow, 6);
    EXPECT_EQ(Registry->Cubes[1].Transforms.size(), 1u);
}

TEST_F(CubeContactTest, PerkReachingTheFarWallIsRemovedAndPerksDoNotEndTheGame)
{
    Perk& bomb = PlacePerk(true, {0.0f, 0.0f, 15.0f}, {0.0f, 0.0f, 15.0f});
    // Starts below the floor and falls where the next test drops its cubes, so a perk passes the
    // spot that ends the game for a cube.
    Perk& doubler = PlacePerk(false, {0.0f, -2.0f, -5.0f}, {0.0f, -5.0f, 0.0f});
    RunSteps(40);
    EXPECT_FALSE(IsOnField(bomb));
    EXPECT_FALSE(Mode->bIsGameover);
    (void)doubler;
}

TEST_F(CubeContactTest, DeadEndEndsTheGameOnceAndRemovesEveryFallenCubeTwoSecondsLater)
{
    int gameOvers = 0;
    Mode->OnGameOverEvent.Subscribe(this, 1, [&] { ++gameOvers; });
    CubeCollider& first = PlaceCube(1, {0.0f, -2.0f, -5.0f}, {0.0f, -8.0f, 0.0f});
    // A second cube falls as well, to show that the event fires once per game over and not once
    // per cube.
    CubeCollider& second = PlaceCube(2, {3.0f, -2.0f, -5.0f}, {0.0f, -8.0f, 0.0f});
    RunSteps(20);
    EXPECT_TRUE(Mode->bIsGameover);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(IsOnField(first));
    RunSeconds(2.1);
    EXPECT_FALSE(IsOnField(first));
    EXPECT_FALSE(IsOnField(second));
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(CubeContactTest, ContactPauseIgnoresASecondEqualCubeForATenthOfASecond)
{
    PlaceCube(3, {0.0f, 0.0f, 6.0f});
    CubeCollider& fast = PlaceCube(3, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 12.0f});
    for (int step = 0; step < 60 && fast.Pow == 3; ++step)
    {
        RunSteps(1);
    }
    ASSERT_EQ(fast.Pow, 4);
    // Stands well aside, so no real contact interferes and the direct handler calls below decide
    // the outcome.
    CubeCollider& other = PlaceCube(4, {-4.0f, 0.0f, 10.0f});
    fast.RB->SetVelocity({0.0f, 0.0f, 5.0f});
    fast.HandleCollisionWithCube(*other.GetComponent<BoxCollider>());
    EXPECT_EQ(fast.Pow, 4) << "paused";
    EXPECT_TRUE(IsOnField(other));
    RunSeconds(0.12);
    // The hop has changed the velocity meanwhile. Setting both again makes this cube strictly
    // faster, without which equal cubes do not merge.
    fast.RB->SetVelocity({0.0f, 0.0f, 5.0f});
    other.RB->SetVelocity(glm::vec3(0.0f));
    fast.HandleCollisionWithCube(*other.GetComponent<BoxCollider>());
    EXPECT_EQ(fast.Pow, 5) << "tracking again after the pause";
    EXPECT_FALSE(IsOnField(other));
}

// A restart in the physics step between a merge and its hop clears the survivor with the
// rest of the field, and every cube taken from the pool again hears persisting contacts,
// also one that went back in the middle of its contact pause.
TEST_F(CubeContactTest, ARestartInTheHopStepClearsTheSurvivorAndReusedCubesHearContactsAgain)
{
    PlaceCube(3, {0.0f, 0.0f, 6.0f});
    CubeCollider& fast = PlaceCube(3, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 12.0f});
    for (int step = 0; step < 60 && fast.Pow == 3; ++step)
    {
        RunSteps(1);
    }
    ASSERT_EQ(fast.Pow, 4);
    ASSERT_FALSE(fast.ContactStayChecker->IsEnabled()) << "in its contact pause";

    // No step runs between the merge and this call, so the hop is still pending when the field is
    // cleared.
    Mode->Restart();
    EXPECT_FALSE(IsOnField(fast)) << "the survivor went back to the pool";
    RunSteps(5);
    EXPECT_FALSE(IsOnField(fast)) << "and its hop did not bring it back";
    EXPECT_EQ(Registry->Count(), 2) << "only the new layout";

    std::vector<CubeCollider*> reused;
    // The pool chooses which copy it hands out, so cubes are taken until the survivor comes up, 40
    // at most.
    for (int i = 0; i < 40 && !IsOnField(fast); ++i)
    {
        // Spots lie 2 apart, at z = 30, 32, 34 and so on, so the cubes do not overlap.
        reused.push_back(&PlaceCube(1, {0.0f, 0.0f, 30.0f + 2.0f * static_cast<float>(i)}));
    }
    ASSERT_TRUE(IsOnField(fast)) << "the pool handed the copy out again";
    for (const CubeCollider* cube : reused)
    {
        EXPECT_TRUE(cube->ContactStayChecker->IsEnabled());
    }
}
