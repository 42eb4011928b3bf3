#pragma once
// The colour scheme of the cubes: entry i of ColorScheme colours cubes of power i + 1.
#include "game/framework/AManager.h"

#include <glm/glm.hpp>

#include <vector>

namespace tessel::game
{
class Configs : public AManager<Configs>
{
public:
    std::vector<glm::vec4> ColorScheme; // RGBA

    // The colour at index `Pow`, wrapping around the list (callers pass a power minus 1).
    glm::vec4 GetColor(int Pow) const;
};
} // namespace tessel::game
