#pragma once
// A directional light: it shines along its transform's forward axis with a colour and an
// intensity, and brings the scene's ambient colour. The scene renderer uses one main
// light, the first live one it finds.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace tessel
{
class Light final : public Component
{
public:
    glm::vec3 Color{1.0f, 0.97f, 0.92f};
    float Intensity = 1.0f;
    // Light that reaches every surface regardless of its direction.
    glm::vec3 AmbientColor{0.42f, 0.44f, 0.50f};

    // Unit direction the light travels in, world space.
    glm::vec3 GetDirection() const;
};
} // namespace tessel
