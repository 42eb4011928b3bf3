#pragma once
// Spins its object at a constant rate: RotateSpeed degrees per second about X, Y and Z of
// the object's own axes or the world's (Space), by the frame's game time. A speed of
// (0, 0, 0) disables the component before its first frame.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace tessel::game
{
enum class RotationSpace
{
    Self,
    World
};

class Rotate : public Component
{
public:
    glm::vec3 RotateSpeed{0.0f};
    RotationSpace Space = RotationSpace::Self;

    void Start() override;
    void Update() override;
};
} // namespace tessel::game
