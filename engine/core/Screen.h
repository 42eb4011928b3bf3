#pragma once
// The size of the screen (the window's drawable area) in pixels, its safe area (the part
// not covered by a camera cut-out, rounded corners or system bars) and its play area (the
// part the game is laid out in). Headless runs and tests see a portrait phone screen of
// 1080 x 1920, all of it safe and all of it play area, until the platform layer sets the
// real values.
//
// The play area keeps the portrait shape of the design: on a screen wider than
// PlayAreaMaxAspect (width over height, 1080 / 1920 unless set) it is a centred strip of
// that aspect and the full height, whole pixels wide; on a narrower screen it is the whole
// screen. UI canvases lay out inside it; a camera keeps its framing inside it.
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
    static constexpr float DefaultPlayAreaMaxAspect = static_cast<float>(DefaultWidth) / DefaultHeight;

    static int Width();
    static int Height();
    // Negative values are stored as 0 (a minimised window). Without an explicit safe area
    // the whole screen is safe.
    static void SetSize(int width, int height);
    // Also resets the safe area and the play area's aspect.
    static void ResetToDefault();

    static PixelRect SafeArea();
    static PixelRect PlayArea();
    // Width over height; 0 or less makes the whole screen the play area.
    static void SetPlayAreaMaxAspect(float aspect);
    static float PlayAreaMaxAspect();
    // Sets the platform's safe area; ClearSafeArea() makes the whole screen safe again.
    static void SetSafeArea(const PixelRect& area);
    static void ClearSafeArea();
};
} // namespace tessel
