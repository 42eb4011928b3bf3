// The designed data of the field: start layouts that fit the lane and invite merges, and a
// drop curve that never sinks a cube into the floor (the colours: PaletteTest.cpp).
#include "game/scenes/FieldLook.h"
#include "game/scenes/StartLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tessel;
using namespace tessel::game;

TEST(StartLayouts, EveryLayoutFitsTheFarPartOfTheLaneWithoutTouchingCubes)
{
    const auto layouts = StartLayouts();
    ASSERT_GE(layouts.size(), 4u);
    ASSERT_LE(layouts.size(), 6u);
    for (std::size_t l = 0; l < layouts.size(); ++l)
    {
        SCOPED_TRACE(l);
        const std::vector<StartCubeSpot>& cubes = layouts[l];
        EXPECT_GE(cubes.size(), 4u);
        EXPECT_LE(cubes.size(), 8u);
        bool bHasTwo = false;
        bool bHasFour = false;
        for (std::size_t i = 0; i < cubes.size(); ++i)
        {
            const StartCubeSpot& a = cubes[i];
            EXPECT_GE(a.Pow, 1);
            EXPECT_LE(a.Pow, 5);
            EXPECT_EQ(a.Pos.y, 0.0f); // resting on the floor
            // Clear of the launch and of the walls, with room in front for the first throws.
            EXPECT_GE(a.Pos.z, 3.0f);
            EXPECT_LE(a.Pos.z + FieldLayout::CubeHalfSize, FieldLayout::FarWallZ);
            EXPECT_LE(std::abs(a.Pos.x) + FieldLayout::CubeHalfSize, FieldLayout::LaneHalfWidth - 0.2f);
            bHasTwo = bHasTwo || a.Pow == 1;
            bHasFour = bHasFour || a.Pow == 2;
            for (std::size_t j = i + 1; j < cubes.size(); ++j)
            {
                const glm::vec3 d = glm::abs(cubes[j].Pos - a.Pos);
                // Boxes 1.2 across: apart along x or z, with a gap, so that no two touch
                // (two touching equal cubes at rest would never merge).
                EXPECT_GE(std::max(d.x, d.z), 1.5f) << i << " and " << j;
            }
        }
        // The first launched cube is a 2: there is a 2 to hit and a 4 for the result to hop to.
        EXPECT_TRUE(bHasTwo);
        EXPECT_TRUE(bHasFour);
        // The whole layout has landed well before the player grows impatient.
        EXPECT_LE(StartDrop::Delay * static_cast<float>(cubes.size() - 1) + StartDrop::Duration, 1.5f);
    }
}

TEST(StartLayouts, DropCurveStartsHighEndsAtRestAndNeverSinksBelowIt)
{
    EXPECT_EQ(StartDropCurve(0.0f), 0.0f);
    EXPECT_EQ(StartDropCurve(1.0f), 1.0f);
    float previous = 0.0f;
    bool bLanded = false;
    for (int i = 1; i <= 1000; ++i)
    {
        const float t = static_cast<float>(i) / 1000.0f;
        const float value = StartDropCurve(t);
        // Progress past 1 would put the cube below its resting height, into the floor.
        EXPECT_LE(value, 1.0f) << t;
        EXPECT_GE(value, 0.0f) << t;
        if (!bLanded)
        {
            EXPECT_GE(value, previous) << t; // falling, never lifting on the way down
        }
        bLanded = bLanded || value >= 1.0f - 1e-4f;
        previous = value;
    }
    EXPECT_TRUE(bLanded);
    // The cube drops in from above the top of the screen.
    EXPECT_GT(StartDrop::FallTime, 5.0f);
}
