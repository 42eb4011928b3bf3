#pragma once
// The size of the screen (the window's drawable area) in pixels, and its safe area: the
// part not covered by a camera cut-out, rounded corners or system bars. Headless runs and
// tests see a portrait phone screen of 1080 x 1920, all of it safe, until the platform
// layer sets the real values.
#include <glm/glm.hpp>

namespace tessel
{
// A rectangle in pixels; y counts from the bottom of the screen.
struct PixelRect
{
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Screen
{
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int Width();
    static int Height();
    // Negative values are stored as 0 (a minimised window). Without an explicit safe area
    // the whole screen is safe.
    static void SetSize(int width, int height);
    static void ResetToDefault();

    static PixelRect SafeArea();
    // Sets the platform's safe area; ClearSafeArea() makes the whole screen safe again.
    static void SetSafeArea(const PixelRect& area);
    static void ClearSafeArea();
};
} // namespace tessel
