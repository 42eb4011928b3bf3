/*
 * Tests a decaying swing, first as the bare function PunchOffset and then as tweens that apply it
 * to a transform. One table of vibrato, elasticity and easing feeds both parameterised suites:
 * PunchShape samples the curve densely, while PunchTween steps a game and measures the offset in
 * units of the punch. The remaining tests cover a restart after a kill, a position punch and
 * out-of-range settings. A punch that runs to its end must leave the value exactly where it
 * started.
 */
#include "engine/tween/PunchCurve.h"

#include "TweenTestSupport.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <sstream>
#include <string>

using namespace tessel;
using tessel::testing::TweenFixture;

namespace
{
struct PunchCase
{
    friend void PrintTo(const PunchCase& c, std::ostream* os)
    {
        *os << "vibrato " << c.Vibrato << ", elasticity " << c.Elasticity << ", " << ToString(c.EaseKind);
    }
    // Number of full swings, each one half toward the punch and one half past the start.
    // Elasticity scales the second half, so 0 leaves only the swings toward the punch.
    int Vibrato;
    float Elasticity;
    Ease EaseKind;
};

std::string PunchCaseName(const ::testing::TestParamInfo<PunchCase>& info)
{
    // Elasticity is written in percent because a test name cannot hold a decimal point: vibrato 7
    // with 0.25 gives "V7E25" and then the easing's name.
    std::ostringstream name;
    name << "V" << info.param.Vibrato << "E" << static_cast<int>(info.param.Elasticity * 100.0f)
         << ToString(info.param.EaseKind);
    return name.str();
}

const PunchCase PunchCases[] = {
    {1, 1.0f, Ease::OutQuad}, {3, 1.0f, Ease::OutQuad}, {3, 1.0f, Ease::InCubic},  {10, 1.0f, Ease::OutQuad},
    {1, 0.0f, Ease::OutQuad}, {3, 0.0f, Ease::Linear},  {2, 0.5f, Ease::InOutSine}, {7, 0.25f, Ease::OutBack},
};

class PunchShape : public ::testing::TestWithParam<PunchCase>
{
};

TEST_P(PunchShape, SwingsVibratoTimesWithinItsBoundsAndRestsAtZero)
{
    const auto [vibrato, elasticity, ease] = GetParam();
    (void)ease;
    EXPECT_EQ(PunchOffset(0.0f, vibrato, elasticity), 0.0f);
    EXPECT_EQ(PunchOffset(1.0f, vibrato, elasticity), 0.0f);
    // The first swing reaches the punch itself.
    EXPECT_NEAR(PunchOffset(1.0f / (4.0f * static_cast<float>(vibrato)), vibrato, elasticity), 1.0f, 1e-5f);

    int towardSwings = 0;
    int pastSwings = 0;
    int side = 0;
    float lowest = 0.0f;
    float highest = 0.0f;
    constexpr int Samples = 20000;
    for (int i = 1; i < Samples; ++i)
    {
        const float offset = PunchOffset(static_cast<float>(i) / Samples, vibrato, elasticity);
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
        // The narrow band around zero counts as no side. A swing is counted on entering a side, so
        // inelastic swings, which have only rest between them, are still counted one by one.
        const int now = offset > 1e-4f ? 1 : offset < -1e-4f ? -1 : 0;
        if (now != side)
        {
            towardSwings += now > 0 ? 1 : 0;
            pastSwings += now < 0 ? 1 : 0;
            side = now;
        }
    }
    EXPECT_EQ(towardSwings, vibrato);
    EXPECT_EQ(pastSwings, elasticity > 0.0f ? vibrato : 0);
    EXPECT_LE(highest, 1.0f);
    // The first swing past the start is the second half-swing: decayed by 1 / 2V.
    const float firstPast = elasticity * (1.0f - 0.5f / static_cast<float>(vibrato));
    // With vibrato 3 there are six half-swings, and the second has amplitude 1 - 0.5 / 3 = 5/6,
    // times the elasticity.
    EXPECT_NEAR(lowest, -firstPast, 1e-3f);
    if (elasticity == 0.0f)
    {
        EXPECT_EQ(lowest, 0.0f);
    }
    // The amplitude falls linearly: the last swing toward the punch peaks at 1 / V.
    const float halfSwings = 2.0f * static_cast<float>(vibrato);
    // For vibrato 3 this is the middle of the fifth half-swing, (6 - 1.5) / 6 = 0.75, where the
    // height is 1/3.
    EXPECT_NEAR(PunchOffset((halfSwings - 1.5f) / halfSwings, vibrato, elasticity), 1.0f / static_cast<float>(vibrato),
                1e-4f);
}

// TweenFixture supplies the game, so the parameter comes in through WithParamInterface instead of
// a second fixture base.
class PunchTween : public TweenFixture, public ::testing::WithParamInterface<PunchCase>
{
};

TEST_P(PunchTween, ReturnsExactlyToItsStartAndStaysOnThePunchSideWhenInelastic)
{
    const auto [vibrato, elasticity, ease] = GetParam();
    Transform& box = MakeTransform();
    const glm::vec3 start(0.7f, 1.3f, 2.0f);
    // x and y must not be zero because the loop divides by them; z is zero so that any drift on an
    // unpunched axis shows.
    const glm::vec3 punch(0.2f, -0.35f, 0.0f);
    box.SetLocalScale(start);
    int completions = 0;
    Tweens::PunchScale(box, punch, 0.5f, vibrato, elasticity)
        .SetEase(ease)
        .OnComplete([&] { ++completions; });

    float farthestPast = 0.0f;
    float farthestToward = 0.0f;
    // Uneven frames: the end must not depend on landing on round times.
    for (int frame = 0; completions == 0 && frame < 1000; ++frame)
    {
        // Three frames add up to 1/72 s, so the 0.5 s punch takes about 108 frames. The limit of
        // 1000 only ends the loop if completion never comes.
        Game.Step(frame % 3 == 0 ? 1.0f / 120.0f : 1.0f / 360.0f);
        const glm::vec3 offset = box.GetLocalScale() - start;
        EXPECT_EQ(offset.z, 0.0f);
        // Progress along the punch, in units of the punch (x and y agree).
        const float along = offset.x / punch.x;
        EXPECT_NEAR(offset.y / punch.y, along, 1e-4f);
        farthestToward = std::max(farthestToward, along);
        farthestPast = std::min(farthestPast, along);
    }
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(box.GetLocalScale(), start);
    EXPECT_LE(farthestToward, 1.0f + 1e-5f);
    // The bound is loose because frames may step over the peak of a short swing.
    EXPECT_GT(farthestToward, 0.5f);
    if (elasticity == 0.0f)
    {
        EXPECT_GE(farthestPast, 0.0f);
    }
    else
    {
        EXPECT_LT(farthestPast, 0.0f);
        EXPECT_GE(farthestPast, -elasticity - 1e-5f);
    }
    // Further frames show that a finished punch no longer writes the scale or calls OnComplete
    // again.
    Game.RunFrames(3, 0.1f);
    EXPECT_EQ(box.GetLocalScale(), start);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Punch, PunchShape, ::testing::ValuesIn(PunchCases), PunchCaseName);
INSTANTIATE_TEST_SUITE_P(Punch, PunchTween, ::testing::ValuesIn(PunchCases), PunchCaseName);

using PunchUse = TweenFixture;

TEST_F(PunchUse, RestartedPunchStartsFromTheValueSetAfterTheKill)
{
    // A label punched again before its last punch ended: kill, reset, punch.
    Transform& label = MakeTransform("Score");
    Tweens::PunchScale(label, glm::vec3(1.05f), 0.2f, 1, 1.0f);
    Game.Step(0.05f);
    ASSERT_NE(label.GetLocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(Tweens::Kill(label), 1);
    const glm::vec3 leftAt = label.GetLocalScale();
    Game.Step(0.05f);
    EXPECT_EQ(label.GetLocalScale(), leftAt);

    // Kill leaves the scale in mid-swing, so it has to be reset before the next punch, which takes
    // the current value as its start.
    label.SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(label, glm::vec3(1.05f), 0.2f, 1, 1.0f);
    Game.RunFrames(5, 0.05f);
    EXPECT_EQ(label.GetLocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(Tweens::IsTweening(label));
}

TEST_F(PunchUse, PositionPunchRingsAroundTheStartPosition)
{
    Transform& box = MakeTransform();
    box.SetLocalPosition(glm::vec3(3.0f, 0.0f, -1.0f));
    Tweens::PunchPosition(box, glm::vec3(0.0f, 1.0f, 0.0f), 0.4f, 2, 1.0f).SetEase(Ease::Linear);
    // Linear: the first peak is at a quarter of a swing, 0.4 s / 8 = 0.05 s.
    Game.Step(0.05f);
    EXPECT_NEAR(box.GetLocalPosition().y, 1.0f, 1e-4f);
    // Together with the first step this makes 8 * 0.05 = 0.4 s, the full duration.
    Game.RunFrames(7, 0.05f);
    EXPECT_EQ(box.GetLocalPosition(), glm::vec3(3.0f, 0.0f, -1.0f));
}

TEST_F(PunchUse, NonsenseSettingsAreLoggedAndClamped)
{
    LogCapture log;
    Transform& box = MakeTransform();
    Tweens::PunchScale(box, glm::vec3(0.5f), 0.2f, 0, 3.0f).SetEase(Ease::Linear);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "A punch vibrato below 1 was used as 1"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "A punch elasticity outside 0..1 was clamped"));
    float lowest = 1.0f;
    for (int i = 0; i < 40; ++i)
    {
        Game.Step(0.005f);
        lowest = std::min(lowest, box.GetLocalScale().x);
    }
    // Vibrato 1, elasticity 1: one swing back past the start of half the punch.
    EXPECT_NEAR(lowest, 0.75f, 0.01f);
    EXPECT_EQ(box.GetLocalScale(), glm::vec3(1.0f));
}
} // namespace
