/*
 * Opens an SDL2 window with a GL context, turns SDL's events into window state and Input calls,
 * and keeps the window and drawable sizes current for both. Open builds the object step by step,
 * and once it exists the destructor undoes whatever part was reached, so later failures simply
 * return. RefreshSize is the one place that writes the two sizes; ToPixels reads them to convert
 * mouse and finger positions, so it must run after each change of size. Window flags and the
 * finger table persist between events, which lets a later event finish what an earlier one began.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/X11Query.h"
#include "engine/render/gl/GlFunctions.h"

#include <SDL.h>

#include <algorithm>

namespace tessel
{
namespace
{
// One combination of profile and version to try. bEs repeats what the profile says, so the log
// text and Window::bEs need not decode SDL's mask.
struct ContextAttempt
{
    int Profile;
    int Major;
    int Minor;
    bool bEs;
};

constexpr ContextAttempt DesktopAttempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false};
constexpr ContextAttempt EsAttempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true};

// These attributes are SDL's global state and are read when a window and its context are created,
// so this must run before SDL_CreateWindow. A second call overwrites the profile and version of
// the first.
void AskFor(const ContextAttempt& attempt)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.Profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.Major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.Minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}
} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error, WindowError* kind)
{
    // Takes SDL's error text at the moment of the call, so nothing that could replace that text
    // may run between the failure and this. In a return statement it runs before the half-built
    // window is destroyed, which keeps the original reason.
    const auto fail = [&](WindowError why, const std::string& what)
    {
        error = what + " (SDL: " + SDL_GetError() + ")";
        if (kind)
        {
            *kind = why;
        }
        return std::unique_ptr<Window>();
    };
    if (kind)
    {
        *kind = WindowError::None;
    }

    // The program handles SIGINT and SIGTERM itself; one press is one touch.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Without an explicit driver SDL falls back to drivers that show nothing (offscreen,
    // dummy); a run that asked for a window must not end up there unnoticed.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as no choice.
    const bool bDriverChosen = requested && *requested;
#ifdef __EMSCRIPTEN__
    // The page's canvas is the display.
    constexpr bool bNeedsDisplay = false;
#else
    constexpr bool bNeedsDisplay = true;
#endif
    // Checked before SDL's video starts, so this exit has nothing to shut down.
    if (bNeedsDisplay && !bDriverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    {
        SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return fail(WindowError::NoDisplay, "no display available");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        // The result is built first because shutting video down could replace the error that
        // explains the failure.
        auto none = fail(WindowError::NoDisplay, "no display available");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return none;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!bDriverChosen && (driver == "offscreen" || driver == "dummy"))
    {
        // Here the order is reversed: the reason is our own text, so it is set after the shutdown
        // and is still in place when fail reads it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("only the %s video driver works", driver.c_str());
        return fail(WindowError::NoDisplay, "no display available");
    }

    // From here the Window answers for SDL's video: its destructor shuts it down on every later
    // return. The constructor is private, hence the plain new.
    std::unique_ptr<Window> window(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.bResizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= options.bHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    ContextAttempt attempts[2] = {DesktopAttempt, EsAttempt};
    int attemptCount = 2;
    if (options.Api == GlApi::DesktopOnly)
    {
        attemptCount = 1;
    }
    else if (options.Api == GlApi::EsOnly)
    {
        // The ES attempt takes the first slot, so the loop runs once and desktop GL is not tried.
        attempts[0] = EsAttempt;
        attemptCount = 1;
    }
    // The pixel format is fixed when the window is made, so each attempt gets its own.
    for (int i = 0; i < attemptCount && !window->GlContext; ++i)
    {
        AskFor(attempts[i]);
        window->SdlWindow = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(options.Width, 1), std::max(options.Height, 1), flags);
        if (!window->SdlWindow)
        {
            return fail(WindowError::NoWindow, "cannot create a window");
        }
        window->GlContext = SDL_GL_CreateContext(window->SdlWindow);
        if (!window->GlContext)
        {
            Log::Info(std::string("window: no ") + (attempts[i].bEs ? "GLES 3.0" : "GL 3.3 core") +
                      " context: " + SDL_GetError());
            // Clearing the pointer matters when this was the last attempt: the destructor would
            // otherwise destroy the same window again.
            SDL_DestroyWindow(window->SdlWindow);
            window->SdlWindow = nullptr;
        }
        else
        {
            window->bEs = attempts[i].bEs;
        }
    }
    if (!window->GlContext)
    {
        return fail(WindowError::NoGl, "no usable GL context (GL 3.3 core or GLES 3.0)");
    }
    // The swap interval set below applies to the current context.
    SDL_GL_MakeCurrent(window->SdlWindow, window->GlContext);
#ifndef __EMSCRIPTEN__
    std::string missing;
    if (!gl::Load(missing))
    {
        // Passing the missing name through SDL's error lets fail append it to the message like any
        // other reason.
        SDL_SetError("no %s", missing.c_str());
        return fail(WindowError::NoGl, "the GL driver lacks a GL 3.3 / GLES 3.0 function");
    }
#endif
    if (options.bVsync)
    {
        // Records what was granted, not what was asked. A refusal is logged and the window still
        // opens, with HasVsync() false.
        window->bVsync = SDL_GL_SetSwapInterval(1) == 0;
        if (!window->bVsync)
        {
            Log::Info(std::string("window: no vsync: ") + SDL_GetError());
        }
    }
    else
    {
        SDL_GL_SetSwapInterval(0);
    }
    // Fills in the sizes before the caller gets the window, so ToPixels and Screen are usable at
    // once.
    window->RefreshSize();
    return window;
}

// Also runs for windows that Open gave up on, so either handle may be null. The context goes
// before its window, and both go before the video subsystem they depend on.
Window::~Window()
{
    if (GlContext)
    {
        SDL_GL_DeleteContext(GlContext);
    }
    if (SdlWindow)
    {
        SDL_DestroyWindow(SdlWindow);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL as a whole is closed only when no other subsystem is still running.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
    {
        SDL_Quit();
    }
}

void Window::RefreshSize()
{
    const glm::ivec2 before = DrawableSize;
    // A separate variable, so a failed X11 query cannot leave a partial result in the members.
    glm::ivec2 actual{0};
    if (x11::GetWindowSize(SdlWindow, actual.x, actual.y))
    {
        // X11 windows have no scale between points and pixels.
        WindowSize = actual;
        DrawableSize = actual;
    }
    else
    {
        SDL_GetWindowSize(SdlWindow, &WindowSize.x, &WindowSize.y);
        SDL_GL_GetDrawableSize(SdlWindow, &DrawableSize.x, &DrawableSize.y);
    }
    Screen::SetSize(DrawableSize.x, DrawableSize.y);
    Screen::ClearSafeArea();
    // A previous size of zero means the first call, from Open, which is not logged as a change.
    // Repeated events for one resize log once, since the later ones find the size unchanged.
    if (before != glm::ivec2(0) && before != DrawableSize)
    {
        Log::Info("window: " + std::to_string(DrawableSize.x) + " x " + std::to_string(DrawableSize.y) + " pixels");
    }
}

int Window::GetRefreshRate() const
{
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(SdlWindow);
    // mode is uninitialised until SDL fills it, so either failure returns before it is read.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
    {
        return 0;
    }
    return std::max(mode.refresh_rate, 0);
}

glm::vec2 Window::ToPixels(float windowX, float windowY) const
{
    // With a 540 x 960 window and a 1080 x 1920 drawable both scales are 2, so point (100, 200)
    // becomes (200, 1920 - 400) = (200, 1520). A zero window size uses scale 1 instead of dividing
    // by zero.
    const float scaleX = WindowSize.x > 0 ? float(DrawableSize.x) / float(WindowSize.x) : 1.0f;
    const float scaleY = WindowSize.y > 0 ? float(DrawableSize.y) / float(WindowSize.y) : 1.0f;
    return {windowX * scaleX, float(DrawableSize.y) - windowY * scaleY};
}

void Window::PumpEvents(Input* input)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        HandleEvent(event, input);
    }
}

// With a null input the window's own events and F11 still work; keys, mouse and fingers meant for
// Input are dropped.
void Window::HandleEvent(const SDL_Event& event, Input* input)
{
    switch (event.type)
    {
    case SDL_QUIT:
        bQuitRequested = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        bAppInBackground = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        bAppInBackground = false;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            bQuitRequested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        // Another display can have another pixel density, so the drawable may change while the
        // size in points does not.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            RefreshSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimised, hidden and application background are separate flags, so the end of one
            // does not cancel another that still holds.
            bMinimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            bMinimised = false;
            RefreshSize();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            bWindowHidden = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            bWindowHidden = false;
            RefreshSize();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // Key repeats are ignored, or holding F11 would flip the mode back and forth.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
        {
            ToggleFullscreen();
        }
        else if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && !event.key.repeat &&
                 input)
        {
            input->FeedBackKey();
        }
        else if (event.key.keysym.sym >= SDLK_a && event.key.keysym.sym <= SDLK_z && !event.key.repeat && input)
        {
            // The key symbol ignores Shift, so the letter is lower case either way: SDLK_c gives
            // 'a' + 2 = 'c'.
            input->FeedKeyPress(static_cast<char>('a' + (event.key.keysym.sym - SDLK_a)));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (input && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        {
            const glm::vec2 at = ToPixels(float(event.button.x), float(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
            {
                input->FeedMouseDown(at);
            }
            else
            {
                input->FeedMouseUp(at);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (input && event.motion.which != SDL_TOUCH_MOUSEID)
        {
            input->FeedMouseMove(ToPixels(float(event.motion.x), float(event.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        if (!input || event.tfinger.touchId == SDL_MOUSE_TOUCHID)
        {
            break;
        }
        // SDL gives finger positions as fractions of the window, so they become points first. In a
        // 540 x 960 window with a 1080 x 1920 drawable, (0.5, 0.25) is point (270, 240) and pixel
        // (540, 1440).
        const glm::vec2 at =
            ToPixels(event.tfinger.x * float(WindowSize.x), event.tfinger.y * float(WindowSize.y));
        const std::int64_t finger = event.tfinger.fingerId;
        auto known = Fingers.find(finger);
        if (event.type == SDL_FINGERDOWN)
        {
            if (known != Fingers.end())
            {
                input->FeedPointerCancel(known->second); // a down we never saw go up
                Fingers.erase(known);
            }
            // Takes the lowest id not in use: with 1 and 2 down, lifting 1 makes the next finger 1
            // again. A stale entry for this finger is erased above, so its id is free too.
            int id = 1;
            while (std::any_of(Fingers.begin(), Fingers.end(), [id](const auto& entry) { return entry.second == id; }))
            {
                ++id;
            }
            Fingers[finger] = id;
            input->FeedPointerDown(id, at);
        }
        else if (known != Fingers.end())
        {
            // A move or release of a finger with no recorded press is ignored.
            if (event.type == SDL_FINGERMOTION)
            {
                input->FeedPointerMove(known->second, at);
            }
            else
            {
                // The id is read through the iterator, so the entry is erased after this call.
                input->FeedPointerUp(known->second, at);
                Fingers.erase(known);
            }
        }
        break;
    }
    default:
        break;
    }
}

void Window::WaitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(SdlWindow); }

bool Window::IsFullscreen() const
{
    // SDL knows nothing of a window that covers the display by itself, so that flag is checked as
    // well.
    return bCoversDisplay || (SDL_GetWindowFlags(SdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen()
{
    // Tested first, because this state must be undone by restoring the saved place and size, not
    // by asking SDL to leave fullscreen.
    if (bCoversDisplay)
    {
        bCoversDisplay = false;
        SDL_SetWindowSize(SdlWindow, WindowedSize.x, WindowedSize.y);
        SDL_SetWindowPosition(SdlWindow, WindowedPosition.x, WindowedPosition.y);
    }
    else if (!IsFullscreen() && x11::IsOnX11(SdlWindow) && !x11::CanWindowManagerFullscreen(SdlWindow))
    {
        // No window manager would carry the request out (SDL would only record it): the
        // window covers its display itself, which it may do when nothing manages it.
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(SdlWindow);
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        {
            Log::Warning(std::string("window: cannot change fullscreen: ") + SDL_GetError());
            // Nothing has been changed yet, so the window stays as it was and a later toggle can
            // try again.
            return;
        }
        // Must be saved before the window is moved and resized below, or the way back would lead
        // to the full display size.
        SDL_GetWindowPosition(SdlWindow, &WindowedPosition.x, &WindowedPosition.y);
        SDL_GetWindowSize(SdlWindow, &WindowedSize.x, &WindowedSize.y);
        bCoversDisplay = true;
        SDL_SetWindowPosition(SdlWindow, bounds.x, bounds.y);
        SDL_SetWindowSize(SdlWindow, bounds.w, bounds.h);
    }
    else if (SDL_SetWindowFullscreen(SdlWindow, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    {
        Log::Warning(std::string("window: cannot change fullscreen: ") + SDL_GetError());
    }
    // Read at once, so Screen and ToPixels do not wait for a resize event.
    RefreshSize();
}

std::string Window::ContextDescription() const
{
    int major = 0;
    int minor = 0;
    // Asks for the context's actual version, which may be newer than the 3.3 or 3.0 requested.
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    return std::to_string(major) + "." + std::to_string(minor) + (bEs ? " es" : " core");
}
} // namespace tessel
