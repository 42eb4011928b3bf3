/*
 * Keeps one size for the whole process, 1080 by 1920 until SetSize runs.
 */
#include "engine/ui/UiScreen.h"

namespace tessel
{
namespace
{
glm::vec2 ScreenSize{1080.0f, 1920.0f};
} // namespace

glm::vec2 UiScreen::GetSize()
{
    return ScreenSize;
}

void UiScreen::SetSize(glm::vec2 pixels)
{
    ScreenSize = glm::max(pixels, glm::vec2(1.0f));
}
} // namespace tessel
