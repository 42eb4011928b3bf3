#pragma once
// Base of the UI elements that are drawn (images, text labels). A graphic takes pointer
// input when it is live (enabled, on an active object), a raycast target, has a
// RectTransform on its object, and no canvas group above lets input pass through.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace tessel
{
class RectTransform;

class Graphic : public Component
{
public:
    glm::vec4 Color{1.0f}; // RGBA, each in [0, 1]
    bool bRaycastTarget = true;

    // Color's alpha times the combined alpha of the canvas groups above.
    float GetEffectiveAlpha() const;
    RectTransform* GetRectTransform() const;
    bool TakesInput() const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};
} // namespace tessel
