/*
 * Derives the light's direction from its transform on each call.
 */
#include "engine/render/scene/Light.h"

#include "engine/core/Transform.h"

namespace tessel
{
glm::vec3 Light::GetDirection() const { return glm::normalize(GetTransform().Forward()); }
} // namespace tessel
