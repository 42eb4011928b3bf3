#include "game/scenes/Palette.h"

namespace tessel::game
{
std::vector<glm::vec4> CubeColorScheme()
{
    // Twenty colours, any two at least 20 apart in CIEDE2000, so that no power passes for
    // another one: the first six are the bright hues of the cubes a player launches; from
    // 128 on, a hue that returns comes back much darker (a light and a dark blue, never two
    // mid blues), and the rarest powers end in greys. Every one keeps white digits at a
    // contrast of 3:1 or more.
    return {
        {1.00f, 0.24f, 0.28f, 1.0f}, // 2: red
        {0.12f, 0.52f, 1.00f, 1.0f}, // 4: azure
        {0.92f, 0.44f, 0.00f, 1.0f}, // 8: orange
        {0.00f, 0.64f, 0.24f, 1.0f}, // 16: green
        {0.60f, 0.36f, 1.00f, 1.0f}, // 32: violet
        {0.00f, 0.64f, 0.68f, 1.0f}, // 64: teal
        {1.00f, 0.28f, 0.72f, 1.0f}, // 128: pink
        {0.68f, 0.56f, 0.00f, 1.0f}, // 256: gold
        {0.00f, 0.32f, 0.60f, 1.0f}, // 512: ocean blue
        {0.68f, 0.20f, 0.00f, 1.0f}, // 1024: rust
        {0.08f, 0.40f, 0.00f, 1.0f}, // 2048: forest green
        {0.60f, 0.00f, 0.56f, 1.0f}, // 4096: purple
        {0.00f, 0.36f, 0.36f, 1.0f}, // 8192: pine
        {0.48f, 0.00f, 0.16f, 1.0f}, // 16384: wine
        {0.00f, 0.00f, 0.56f, 1.0f}, // 32768: navy
        {0.40f, 0.32f, 0.00f, 1.0f}, // 65536: olive brown
        {0.60f, 0.40f, 0.44f, 1.0f}, // 131072: dusty rose
        {0.56f, 0.56f, 0.68f, 1.0f}, // 262144: lavender grey
        {0.28f, 0.24f, 0.28f, 1.0f}, // 524288: charcoal
        {0.08f, 0.16f, 0.04f, 1.0f}, // 1048576: black olive
    };
}

std::vector<glm::vec4> BackgroundColorScheme()
{
    return {
        {0.40f, 0.50f, 0.82f, 1.0f}, // periwinkle
        {0.20f, 0.55f, 0.60f, 1.0f}, // lagoon
        {0.52f, 0.42f, 0.76f, 1.0f}, // lavender
        {0.88f, 0.56f, 0.48f, 1.0f}, // peach
        {0.18f, 0.24f, 0.40f, 1.0f}, // night blue
        {0.33f, 0.62f, 0.52f, 1.0f}, // mint
    };
}
} // namespace tessel::game
