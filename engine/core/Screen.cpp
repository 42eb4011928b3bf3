/*
 * Holds the screen size and an optional safe area in variables shared by the whole process.
 * Readers see the last values set, starting from the defaults.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <optional>

namespace tessel
{
namespace
{
int ScreenWidth = Screen::DefaultWidth;
int ScreenHeight = Screen::DefaultHeight;
std::optional<PixelRect> PlatformSafeArea;
} // namespace

int Screen::Width() { return ScreenWidth; }

int Screen::Height() { return ScreenHeight; }

void Screen::SetSize(int width, int height)
{
    ScreenWidth = std::max(width, 0);
    ScreenHeight = std::max(height, 0);
}

void Screen::ResetToDefault()
{
    SetSize(DefaultWidth, DefaultHeight);
    ClearSafeArea();
}

PixelRect Screen::SafeArea()
{
    if (PlatformSafeArea)
    {
        return *PlatformSafeArea;
    }
    // Built on each call, so it follows the size: after SetSize(800, 600) it is 800 by 600 from
    // the origin.
    return PixelRect{0.0f, 0.0f, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight)};
}

void Screen::SetSafeArea(const PixelRect& area) { PlatformSafeArea = area; }

void Screen::ClearSafeArea() { PlatformSafeArea.reset(); }
} // namespace tessel
