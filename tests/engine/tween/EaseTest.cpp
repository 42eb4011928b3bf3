/*
 * Checks the easing curves by their properties rather than against stored tables. EveryEase runs
 * over all values of the enum and tests exact ends, clamping and distinct names. EaseFamilies
 * takes an in, an out and an in-out curve together and tests that they mirror each other, with one
 * known value at 0.5 to tie the in curve to its formula. The plain tests at the end sample Back,
 * Bounce and Elastic for how far they leave the range 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tessel;

namespace
{
// Casts 0 to EaseCount - 1, so the enum values have to be contiguous from zero. A new easing is
// then covered without a change here.
std::vector<Ease> AllEases()
{
    std::vector<Ease> eases;
    for (int i = 0; i < EaseCount; ++i)
    {
        eases.push_back(static_cast<Ease>(i));
    }
    return eases;
}

} // namespace

namespace tessel
{
// Names the easing in test output.
inline void PrintTo(Ease ease, std::ostream* os) { *os << ToString(ease); }
} // namespace tessel

namespace
{
class EveryEase : public ::testing::TestWithParam<Ease>
{
};

TEST_P(EveryEase, EndsAreExactAndReachedContinuously)
{
    const Ease ease = GetParam();
    EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f);
    // Out-of-range progress is clamped.
    EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f);
    // No jump at either end: the formulas themselves head for 0 and 1.
    EXPECT_NEAR(ApplyEase(ease, 1e-4f), 0.0f, 0.02f);
    // The tolerance leaves room for steep curves: OutCirc is already about 0.014 at 1e-4, and
    // InCirc is as far below 1 at this point.
    EXPECT_NEAR(ApplyEase(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
}

TEST_P(EveryEase, HasItsOwnName)
{
    const std::string_view name = ToString(GetParam());
    EXPECT_NE(name, "?");
    for (const Ease other : AllEases())
    {
        if (other != GetParam())
        {
            EXPECT_NE(ToString(other), name);
        }
    }
}

// The easing's name becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, ::testing::ValuesIn(AllEases()),
                         [](const ::testing::TestParamInfo<Ease>& p) { return std::string(ToString(p.param)); });

struct EaseFamily
{
    // googletest finds this friend by argument-dependent lookup; without it a failing case would
    // be printed as raw bytes.
    friend void PrintTo(const EaseFamily& f, std::ostream* os) { *os << f.Name; }
    const char* Name;
    Ease In;
    Ease Out;
    Ease InOut;
    float InAtHalf; // the in curve's value at 0.5
    bool bInOutIsHalvedIn; // InOut(t) = In(2t) / 2 on the first half
};

class EaseFamilies : public ::testing::TestWithParam<EaseFamily>
{
};

TEST_P(EaseFamilies, InOutAndInOutAreMirrorsOfEachOther)
{
    const EaseFamily& family = GetParam();
    EXPECT_NEAR(ApplyEase(family.In, 0.5f), family.InAtHalf, 1e-5f);
    EXPECT_NEAR(ApplyEase(family.InOut, 0.5f), 0.5f, 1e-5f);
    for (int i = 1; i < 100; ++i)
    {
        const float t = static_cast<float>(i) / 100.0f;
        SCOPED_TRACE(t);
        // With Quad at t = 0.25, Out is 1 - In(0.75) = 1 - 0.5625 = 0.4375. InOut is In(0.5) / 2 =
        // 0.125 there, and by symmetry 0.875 at 0.75.
        EXPECT_NEAR(ApplyEase(family.Out, t), 1.0f - ApplyEase(family.In, 1.0f - t), 2e-5f);
        EXPECT_NEAR(ApplyEase(family.InOut, t), 1.0f - ApplyEase(family.InOut, 1.0f - t), 2e-5f);
        if (family.bInOutIsHalvedIn && t < 0.5f)
        {
            EXPECT_NEAR(ApplyEase(family.InOut, t), ApplyEase(family.In, 2.0f * t) * 0.5f, 2e-5f);
        }
    }
}

// The numbers are the in formulas at 0.5: a power n gives 0.5^n, Sine 1 - cos(45 degrees), Expo
// 2^-5 and Circ 1 - sqrt(0.75).
INSTANTIATE_TEST_SUITE_P(
    Ease, EaseFamilies,
    ::testing::Values(EaseFamily{"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, 0.2928932f, true},
                      EaseFamily{"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, 0.25f, true},
                      EaseFamily{"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, 0.125f, true},
                      EaseFamily{"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, 0.0625f, true},
                      EaseFamily{"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, 0.03125f, true},
                      EaseFamily{"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, 0.03125f, true},
                      EaseFamily{"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, 0.1339746f, true},
                      // Back and Elastic use a stronger overshoot / another period for in-out.
                      EaseFamily{"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, -0.0876975f, false},
                      EaseFamily{"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, -0.015625f, false},
                      EaseFamily{"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, 0.234375f, true}),
    [](const ::testing::TestParamInfo<EaseFamily>& p) { return std::string(p.param.Name); });

TEST(Ease, LinearIsIdentity)
{
    for (const float t : {0.1f, 0.25f, 0.5f, 0.9f})
    {
        EXPECT_EQ(ApplyEase(Ease::Linear, t), t);
    }
}

TEST(Ease, BackOvershootsAboutTenPercentOnTheRightSide)
{
    // Each extreme starts at the value the curve has at one end, or at the opposite one.
    // inHighest, for example, starts at 0, so it equals 1 only if the curve gets there and never
    // higher.
    float inLowest = 0.0f, inHighest = 0.0f, outLowest = 1.0f, outHighest = 1.0f;
    float inOutLowest = 0.0f, inOutHighest = 1.0f;
    for (int i = 0; i <= 1000; ++i)
    {
        const float t = static_cast<float>(i) / 1000.0f;
        inLowest = std::min(inLowest, ApplyEase(Ease::InBack, t));
        inHighest = std::max(inHighest, ApplyEase(Ease::InBack, t));
        outLowest = std::min(outLowest, ApplyEase(Ease::OutBack, t));
        outHighest = std::max(outHighest, ApplyEase(Ease::OutBack, t));
        inOutLowest = std::min(inOutLowest, ApplyEase(Ease::InOutBack, t));
        inOutHighest = std::max(inOutHighest, ApplyEase(Ease::InOutBack, t));
    }
    // InBack pulls back below the start first and never passes the end; OutBack the reverse.
    EXPECT_NEAR(inLowest, -0.1f, 0.002f);
    EXPECT_EQ(inHighest, 1.0f);
    EXPECT_EQ(outLowest, 0.0f);
    EXPECT_NEAR(outHighest, 1.1f, 0.002f);
    // Merely halving InBack would dip to about -0.05, half of its -0.1, so the in-out curve has to
    // swing out further than that on both sides.
    EXPECT_LT(inOutLowest, -0.05f);
    EXPECT_GT(inOutHighest, 1.05f);
    // Shrinking to 0 with InBack grows a little first: below 0 means "larger than the start".
    EXPECT_LT(ApplyEase(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);
}

TEST(Ease, BounceAndElasticStayNearTheirRange)
{
    for (int i = 0; i <= 1000; ++i)
    {
        const float t = static_cast<float>(i) / 1000.0f;
        for (const Ease bounce : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce})
        {
            // Bounces touch the end and fall back; they never pass it.
            EXPECT_GE(ApplyEase(bounce, t), 0.0f);
            // Only the upper bound gets slack, for rounding where a bounce touches 1.
            EXPECT_LE(ApplyEase(bounce, t), 1.0f + 1e-6f);
        }
        for (const Ease elastic : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic})
        {
            EXPECT_GT(ApplyEase(elastic, t), -0.4f);
            EXPECT_LT(ApplyEase(elastic, t), 1.4f);
        }
    }
    // OutBounce lands on the end first at 1 / 2.75.
    EXPECT_NEAR(ApplyEase(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
}
} // namespace
