/*
 * Holds the screen's size, safe area and widest play aspect as values shared by the whole program.
 * Both rectangles are worked out from them on each call, so a new size takes effect at once.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessel
{
namespace
{
int ScreenWidth = Screen::DefaultWidth;
int ScreenHeight = Screen::DefaultHeight;
// While empty, SafeArea follows the current size; a set area stays as given through later size
// changes.
std::optional<PixelRect> PlatformSafeArea;
float MaxPlayAspect = Screen::DefaultPlayAreaMaxAspect;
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
    MaxPlayAspect = DefaultPlayAreaMaxAspect;
}

PixelRect Screen::SafeArea()
{
    if (PlatformSafeArea)
    {
        return *PlatformSafeArea;
    }
    return PixelRect{0.0f, 0.0f, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight)};
}

PixelRect Screen::PlayArea()
{
    const float width = static_cast<float>(ScreenWidth);
    const float height = static_cast<float>(ScreenHeight);
    if (MaxPlayAspect <= 0.0f || width <= height * MaxPlayAspect)
    {
        return PixelRect{0.0f, 0.0f, width, height};
    }
    // Whole pixels, centred: the UI drawn in it stays on the pixel grid.
    const float playWidth = std::max(1.0f, std::round(height * MaxPlayAspect));
    // At 1920 x 1080 with the default aspect of 0.5625, 607.5 rounds to 608 and the strip starts
    // at 656. The minimum of 1 keeps it from vanishing when the height is 0.
    return PixelRect{std::floor((width - playWidth) * 0.5f), 0.0f, playWidth, height};
}

void Screen::SetPlayAreaMaxAspect(float aspect) { MaxPlayAspect = aspect; }

float Screen::PlayAreaMaxAspect() { return MaxPlayAspect; }

void Screen::SetSafeArea(const PixelRect& area) { PlatformSafeArea = area; }

void Screen::ClearSafeArea() { PlatformSafeArea.reset(); }
} // namespace tessel
