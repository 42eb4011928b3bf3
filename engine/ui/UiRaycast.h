#pragma once
// Finds the UI elements under a screen point. Draw order decides which is on top: root
// canvases by their draw order, and within a canvas the hierarchy order, depth first:
// children over their parent, later siblings over earlier ones. Only graphics that take
// input (Graphic::TakesInput) are hit, by their rect (corners are not rounded off).
#include <glm/glm.hpp>

#include <vector>

namespace tessel
{
class Graphic;

// The top-most element under `screenPoint` (pixels from the bottom-left), or nullptr.
Graphic* UiRaycast(glm::vec2 screenPoint);
// Every element under `screenPoint`, top-most first, appended to `out`.
void UiRaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& out);
} // namespace tessel
