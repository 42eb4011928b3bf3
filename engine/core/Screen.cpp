#include "engine/core/Screen.h"

#include <algorithm>

namespace tessel
{
namespace
{
int ScreenWidth = Screen::DefaultWidth;
int ScreenHeight = Screen::DefaultHeight;
} // namespace

int Screen::Width() { return ScreenWidth; }

int Screen::Height() { return ScreenHeight; }

void Screen::SetSize(int width, int height)
{
    ScreenWidth = std::max(width, 0);
    ScreenHeight = std::max(height, 0);
}
} // namespace tessel
