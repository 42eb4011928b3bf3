#pragma once
// The desktop window (SDL2) with its GL context, and the events it receives each frame.
//
// Open() starts SDL's video, creates the window (sizes in logical points; high-DPI aware,
// so the drawable may have more pixels) and a context: desktop GL 3.3 core first, GLES 3.0
// when that fails; vsync is asked for. Failure never crashes: Open() returns nullptr and
// an error text, and tells a missing display apart from a missing GL version.
//
// PumpEvents() handles everything SDL queued: the window's close button sets the quit
// flag; every change of size (and F11) reads the drawable size again and sets Screen's size
// to it (the whole drawable is the safe area on a desktop); F11 toggles desktop fullscreen;
// Escape (or a phone's back key) is Input's back key, the letter keys are Input's key presses;
// the left mouse button and touch
// fingers go to Input, positions converted from window points (y down) to drawable pixels
// from the bottom-left. The mouse is Input::MouseId, fingers get ids from 1 up while they
// are down. SDL's synthetic mouse-from-touch and touch-from-mouse events are turned off,
// so one physical press is one touch. Minimising or hiding the window (and, on a phone,
// the application going to the background) sets IsInBackground() until it comes back.
//
// On X11 the size is the X server's own: with no window manager to carry out a fullscreen
// request SDL's record of the size goes stale, so the window is asked directly, and there
// F11 makes the window cover its display itself (and gives it back its place and size).
//
// One window at a time; SDL's video is shut down when it is destroyed.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Window;
union SDL_Event;

namespace tessel
{
class Input;

enum class GlApi
{
    Any,         // desktop GL 3.3 core, else GLES 3.0
    DesktopOnly,
    EsOnly
};

struct WindowOptions
{
    std::string Title = "Tessel";
    int Width = 540;  // logical points
    int Height = 960;
    bool bResizable = true;
    bool bHidden = false;
    bool bVsync = true;
    GlApi Api = GlApi::Any;
};

enum class WindowError
{
    None,
    NoDisplay, // no video device (no X or Wayland display, an unusable video driver)
    NoWindow,  // the display refused the window
    NoGl       // neither GL 3.3 core nor GLES 3.0 is available
};

class Window
{
public:
    // The window, or nullptr with `error` (one line, with SDL's reason) and `kind` set.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error,
                                        WindowError* kind = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the queued events (see the header comment); `input` may be null.
    void PumpEvents(Input* input);
    // Handles one event as PumpEvents would.
    void HandleEvent(const SDL_Event& event, Input* input);
    bool IsQuitRequested() const { return bQuitRequested; }
    void RequestQuit() { bQuitRequested = true; }
    // True while the window is minimised or hidden (or, on a phone, the application is in
    // the background); the program pauses then.
    bool IsInBackground() const { return bMinimised || bWindowHidden || bAppInBackground; }

    // Sleeps until an event arrives or `milliseconds` pass (events stay queued).
    void WaitForEvents(int milliseconds);
    void SwapBuffers();
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // True while swaps wait for the display's vertical blank.
    bool HasVsync() const { return bVsync; }
    // The refresh rate of the window's display in Hz, or 0 when the display does not say.
    int GetRefreshRate() const;

    bool IsEs() const { return bEs; }
    // The GL version SDL reports for the context, e.g. "3.3 core" or "3.0 es".
    std::string ContextDescription() const;
    int DrawableWidth() const { return DrawableSize.x; }
    int DrawableHeight() const { return DrawableSize.y; }
    // A window point (y down) to drawable pixels from the bottom-left.
    glm::vec2 ToPixels(float windowX, float windowY) const;

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* SdlWindow = nullptr;
    void* GlContext = nullptr;
    bool bEs = false;
    bool bQuitRequested = false;
    bool bMinimised = false;
    bool bWindowHidden = false;
    bool bAppInBackground = false;
    bool bVsync = false;
    // Fullscreen made by the window itself (no window manager would), and the place and
    // size it comes back to.
    bool bCoversDisplay = false;
    glm::ivec2 WindowedPosition{0};
    glm::ivec2 WindowedSize{0};
    glm::ivec2 DrawableSize{0};
    glm::ivec2 WindowSize{0};
    std::unordered_map<std::int64_t, int> Fingers; // SDL finger id -> touch id
    int NextFingerId = 1;
};
} // namespace tessel
