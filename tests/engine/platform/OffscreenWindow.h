#pragma once
// Hidden windows with real GL contexts for tests, through SDL's offscreen driver (EGL and
// a software rasteriser; no display needed).
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tessel::test
{
// nullptr with `reason` set when this machine cannot give such a window.
inline std::unique_ptr<Window> OpenOffscreenWindow(int width, int height, std::string& reason,
                                                   GlApi api = GlApi::Any)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.Width = width;
    options.Height = height;
    options.bHidden = true;
    options.bVsync = false;
    options.Api = api;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window)
    {
        reason = "no offscreen GL window on this machine: " + error;
    }
    return window;
}

// A suite drawing into one hidden Width x Height window, opened once for the suite; the
// screen has the window's size in each test. Tests skip, with the reason, on a machine
// that cannot give such a window; a SetUp of its own calls this one first and returns
// when IsSkipped().
template <int Width, int Height>
class OffscreenWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TheWindow = OpenOffscreenWindow(Width, Height, SkipReason); }
    static void TearDownTestSuite()
    {
        TheWindow.reset();
        Screen::ResetToDefault();
    }
    void SetUp() override
    {
        if (!TheWindow)
        {
            GTEST_SKIP() << SkipReason;
        }
        Screen::SetSize(Width, Height);
    }

    static inline std::unique_ptr<Window> TheWindow;
    static inline std::string SkipReason;
};
} // namespace tessel::test
