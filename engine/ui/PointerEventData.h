#pragma once
// What a pointer callback is told about the touch that caused it.
#include "engine/core/Handle.h"

#include <glm/glm.hpp>

namespace tessel
{
class Graphic;
class SceneObject;

struct PointerEventData
{
    int TouchId = 0;
    glm::vec2 Position{0.0f};      // pixels from the bottom-left
    glm::vec2 PressPosition{0.0f}; // where the press began
    glm::vec2 Delta{0.0f};         // movement since the previous frame
    // Moved at least the drag threshold away from the press position at some point.
    bool bDragging = false;
    bool bCancelled = false; // the touch was cancelled: a release with no click
    Handle<Graphic> PressedGraphic;   // the top-most element the press hit
    Handle<SceneObject> PressTarget;  // the object whose handlers receive the press
};
} // namespace tessel
