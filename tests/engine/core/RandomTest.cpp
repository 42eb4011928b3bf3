/*
 * Checks that Random repeats its sequence for a seed and that integer ranges exclude the maximum
 * while float ranges may reach it.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace tessel;

TEST(Random, SameSeedSameSequence)
{
    Random a(42), b(42), c(43);
    bool bDiffers = false;
    for (int i = 0; i < 100; ++i)
    {
        const auto x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // Two seeds may agree on single draws, so one difference in 100 is enough.
        bDiffers = bDiffers || x != c.NextU32();
    }
    EXPECT_TRUE(bDiffers);
}

TEST(Random, IntegerRangeExcludesMaxAndCoversAll)
{
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int v = r.Range(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    // The values 1 to 6 must each turn up within the 2000 draws.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range gives the minimum.
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(Random, FloatRangeIncludesBothEnds)
{
    Random r(9);
    for (int i = 0; i < 2000; ++i)
    {
        const float v = r.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        const float w = r.Range(0.0f, 90.0f);
        ASSERT_GE(w, 0.0f);
        ASSERT_LE(w, 90.0f);
    }
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}
