#pragma once
// The colours of the game scene: one per cube power, and the backdrop colours the camera
// picks from at each start. All RGBA in [0, 1], opaque.
#include <glm/glm.hpp>

#include <vector>

namespace tessel::game
{
// Entry i colours cubes of power i + 1 (2, 4, 8, ...): 20 entries, up to 1048576, each
// dark enough that white numbers keep a contrast of 3:1 on it, and every two of them at
// least 20 apart in CIEDE2000. Meant for Configs::ColorScheme.
std::vector<glm::vec4> CubeColorScheme();

// Backdrop colours for CameraColor::BackgroundColorScheme: calm mid tones that the light
// floor and the bright cubes stand out against.
std::vector<glm::vec4> BackgroundColorScheme();
} // namespace tessel::game
