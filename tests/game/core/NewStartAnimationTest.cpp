// The start layout: every cube placed and listed at once, drops staggered in game time.
#include "GameplayFixture.h"

using namespace gameplaytest;

// Outside its keys a curve holds the end values. The bump has flat tangents, so 0.75, halfway
// between the keys of value 1 and 0, gives 0.5.
TEST(AnimationCurve, HermiteKeysAndClampedEnds)
{
    const AnimationCurve curve = AnimationCurve::EaseInOut();
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_LT(curve.Evaluate(0.1f), 0.1f) << "eases in";
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear().Evaluate(0.25f), 0.25f);
    const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(bump.Evaluate(0.75f), 0.5f);
}

namespace
{
class NewStartAnimationTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        SceneOptions options;
        options.bWithGameMode = false;
        LoadScene(options);
        SceneObject& holder = TheEngine.CreateObject("Start");
        Start = holder.AddComponent<NewStartAnimation>();
        StartCubesList layout;
        for (int i = 0; i < 5; ++i)
        {
            // Places the cubes at x = -3, -1.5, 0, 1.5 and 3. Their values 1 to 5 differ, so each
            // cube is expected in a list of its own in the registry.
            layout.CubesList.push_back({{-3.0f + 1.5f * static_cast<float>(i), 0.0f, 6.0f}, i + 1});
        }
        Start->PositionsList = {layout};
        // Acts as a height here: the cubes are expected to start at local y 4, while the time of a
        // drop comes from Duration and Delay.
        Start->FallTime = 4.0f;
        Start->Duration = 0.5f;
        Start->Delay = 0.1f;
        Start->Curve = AnimationCurve::EaseInOut();
    }
};
} // namespace

TEST_F(NewStartAnimationTest, CubesLandOneTenthApartAndTheCallbackRunsOnceWithTheLast)
{
    std::vector<double> completions;
    Start->SetNewStart(Registry->GetTransform(), *Registry, [&] { completions.push_back(Time::GetTimeAsDouble()); });
    ASSERT_EQ(Registry->Count(), 5) << "listed from the first instant";
    std::vector<CubeCollider*> cubes;
    // Taking the first entry of each list gives the cubes in the order of their values, which the
    // landing times below rely on.
    for (const AllCubes::PowList& list : Registry->Cubes)
    {
        cubes.push_back(list.Transforms[0]->GetSceneObject().GetComponent<CubeCollider>());
        EXPECT_FLOAT_EQ(cubes.back()->GetTransform().GetLocalPosition().y, 4.0f);
        EXPECT_TRUE(cubes.back()->RB->IsKinematic());
        EXPECT_FALSE(cubes.back()->RB->UsesGravity());
    }
    // -1 marks a cube still in the air. A cube counts as landed in the first frame in which its
    // body is no longer kinematic.
    std::vector<double> landed(5, -1.0);
    const float frame = 0.01f;
    while (Time::GetTimeAsDouble() < 1.2)
    {
        TheEngine.Step(frame);
        for (std::size_t i = 0; i < cubes.size(); ++i)
        {
            if (landed[i] < 0.0 && !cubes[i]->RB->IsKinematic())
            {
                landed[i] = Time::GetTimeAsDouble();
                EXPECT_NEAR(cubes[i]->GetTransform().GetLocalPosition().y, 0.0f, 1e-5f);
            }
        }
    }
    for (std::size_t i = 0; i < landed.size(); ++i)
    {
        // Cube 0 lands at 0.5 s and cube 4 at 0.5 + 4 * 0.1 = 0.9 s. The tolerance is one frame
        // because a landing is only noticed after a step.
        EXPECT_NEAR(landed[i], 0.5 + 0.1 * static_cast<double>(i), frame + 1e-6) << "cube " << i;
    }
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0], 0.9, frame + 1e-6);
}

TEST_F(NewStartAnimationTest, AFrozenGameHoldsTheDrops)
{
    int completions = 0;
    Start->SetNewStart(Registry->GetTransform(), *Registry, [&] { ++completions; });
    // Ten frames make 0.2 s, before the first landing at 0.5 s. The 200 frozen frames would cover
    // 4 s, well past the last landing, if the drops ignored the time scale.
    TheEngine.RunFrames(10, 0.02f);
    Time::SetTimeScale(0.0f);
    TheEngine.RunFrames(200, 0.02f);
    EXPECT_EQ(completions, 0);
    Time::SetTimeScale(1.0f);
    // Adds 1.2 s of game time, more than the 0.7 s still needed.
    TheEngine.RunFrames(60, 0.02f);
    EXPECT_EQ(completions, 1);
}
