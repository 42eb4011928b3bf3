#pragma once
// The screen size in pixels as the UI sees it. The platform layer sets it at start and on
// every resize; tests set it directly. Canvases read it whenever they lay out.
#include <glm/glm.hpp>

namespace tessel
{
class UiScreen
{
public:
    static glm::vec2 GetSize();
    // Sizes below one pixel are raised to one.
    static void SetSize(glm::vec2 pixels);
};
} // namespace tessel
