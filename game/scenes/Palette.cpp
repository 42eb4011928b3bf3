#include "game/scenes/Palette.h"

namespace tessel::game
{
std::vector<glm::vec4> CubeColorScheme()
{
    // Hues step around the wheel so that two neighbouring powers never look alike; the
    // light hues (orange, gold, lime) are kept deep so that white digits read on them.
    return {
        {0.94f, 0.30f, 0.36f, 1.0f}, // 2: coral red
        {0.18f, 0.50f, 0.92f, 1.0f}, // 4: azure
        {0.91f, 0.43f, 0.04f, 1.0f}, // 8: orange
        {0.16f, 0.62f, 0.33f, 1.0f}, // 16: green
        {0.58f, 0.32f, 0.86f, 1.0f}, // 32: violet
        {0.05f, 0.58f, 0.64f, 1.0f}, // 64: teal
        {0.90f, 0.24f, 0.60f, 1.0f}, // 128: magenta
        {0.33f, 0.33f, 0.82f, 1.0f}, // 256: indigo
        {0.76f, 0.52f, 0.00f, 1.0f}, // 512: gold
        {0.78f, 0.12f, 0.20f, 1.0f}, // 1024: crimson
        {0.40f, 0.58f, 0.05f, 1.0f}, // 2048: olive lime
        {0.20f, 0.24f, 0.36f, 1.0f}, // 4096: slate
        {0.62f, 0.20f, 0.48f, 1.0f}, // 8192: plum
        {0.04f, 0.42f, 0.58f, 1.0f}, // 16384: petrol
        {0.60f, 0.35f, 0.20f, 1.0f}, // 32768: copper
        {0.10f, 0.10f, 0.14f, 1.0f}, // 65536: near black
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
