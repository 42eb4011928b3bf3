#pragma once
// Hidden windows with real GL contexts for tests, through SDL's offscreen driver (EGL and
// a software rasteriser; no display needed).
#include "engine/platform/Window.h"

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
} // namespace tessel::test
