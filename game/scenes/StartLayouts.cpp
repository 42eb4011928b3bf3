#include "game/scenes/StartLayouts.h"

#include <algorithm>

namespace tessel::game
{
std::vector<std::vector<StartCubeSpot>> StartLayouts()
{
    // Powers: 1 = 2, 2 = 4, 3 = 8, 4 = 16, 5 = 32. Drop order runs from the front row to
    // the back, so the cubes nearest the player land first.
    return {
        // Ladder: 2 in front, then 4, 8, 16 and 32 zig-zagging away; each merge's result
        // finds its partner one step further back.
        {{{0.0f, 0.0f, 3.4f}, 1},
         {{-1.8f, 0.0f, 4.3f}, 2},
         {{1.6f, 0.0f, 5.1f}, 3},
         {{-0.8f, 0.0f, 6.0f}, 4},
         {{1.8f, 0.0f, 6.9f}, 5}},
        // Two pairs: two 2s in front, two 4s behind them, an 8 and a 16 at the back.
        {{{-1.5f, 0.0f, 3.4f}, 1},
         {{1.5f, 0.0f, 3.6f}, 1},
         {{-2.2f, 0.0f, 5.1f}, 2},
         {{0.4f, 0.0f, 5.3f}, 2},
         {{2.2f, 0.0f, 6.7f}, 3},
         {{-1.0f, 0.0f, 6.9f}, 4}},
        // Wedge: a 4 at the tip, two 2s behind it, then 8, 4 and 8.
        {{{0.0f, 0.0f, 3.3f}, 2},
         {{-1.5f, 0.0f, 4.5f}, 1},
         {{1.5f, 0.0f, 4.5f}, 1},
         {{-2.6f, 0.0f, 6.1f}, 3},
         {{0.0f, 0.0f, 6.1f}, 2},
         {{2.6f, 0.0f, 6.1f}, 3}},
        // Three columns, eight cubes: 2 4 2 in front, 8 2 8 in the middle, 16 and 32 behind.
        {{{-2.3f, 0.0f, 3.4f}, 1},
         {{0.0f, 0.0f, 3.2f}, 2},
         {{2.3f, 0.0f, 3.4f}, 1},
         {{-2.3f, 0.0f, 5.0f}, 3},
         {{0.0f, 0.0f, 4.9f}, 1},
         {{2.3f, 0.0f, 5.0f}, 3},
         {{-1.2f, 0.0f, 6.8f}, 4},
         {{1.3f, 0.0f, 6.9f}, 5}},
        // Scatter: loose cubes with two 4s and two 8s apart.
        {{{1.0f, 0.0f, 3.4f}, 1},
         {{-1.6f, 0.0f, 4.1f}, 2},
         {{0.2f, 0.0f, 5.2f}, 2},
         {{2.4f, 0.0f, 5.0f}, 1},
         {{-2.4f, 0.0f, 6.4f}, 3},
         {{-0.6f, 0.0f, 6.9f}, 3},
         {{1.7f, 0.0f, 6.8f}, 4}},
    };
}

float StartDropCurve(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // Fall: quadratic ease-in until the landing at 70 % of the time.
    constexpr float Landing = 0.7f;
    constexpr float Hop = 0.04f;
    if (t < Landing)
    {
        const float u = t / Landing;
        return u * u;
    }
    // Hop: a parabola back up by Hop and down to exactly 1.
    const float u = (t - Landing) / (1.0f - Landing);
    return 1.0f - Hop * 4.0f * u * (1.0f - u);
}
} // namespace tessel::game
