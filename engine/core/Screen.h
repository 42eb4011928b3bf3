#pragma once
// The size of the screen (the window's drawable area) in pixels. Headless runs and tests
// see a portrait phone screen of 1080 x 1920 until the window code sets the real size.
namespace tessel
{
class Screen
{
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int Width();
    static int Height();
    // Negative values are stored as 0 (a minimised window).
    static void SetSize(int width, int height);
    static void ResetToDefault() { SetSize(DefaultWidth, DefaultHeight); }
};
} // namespace tessel
