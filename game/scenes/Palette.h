#pragma once
// The colours of the game scene: one per cube power, and the backdrop colours the camera
// picks from at each start. All RGBA in [0, 1], opaque.
#include <glm/glm.hpp>

#include <vector>

namespace tessel::game
{
// Entry i colours cubes of power i + 1 (2, 4, 8, ...): 16 entries, up to 65536, each
// saturated and dark enough that the white numbers stay legible on it, and each clearly
// apart from its neighbours in the list. Meant for Configs::ColorScheme.
std::vector<glm::vec4> CubeColorScheme();

// Backdrop colours for CameraColor::BackgroundColorScheme: calm mid tones that the light
// floor and the bright cubes stand out against.
std::vector<glm::vec4> BackgroundColorScheme();
} // namespace tessel::game
