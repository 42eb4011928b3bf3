#pragma once
// A half-line: an origin and a unit direction.
#include <glm/glm.hpp>

namespace tessel
{
struct Ray
{
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};
} // namespace tessel
