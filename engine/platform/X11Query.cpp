// Kept apart from Window.cpp: Xlib's headers define macros (None, Bool, Status, ...) that
// clash with the engine's names.
#include "engine/platform/X11Query.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(TESSEL_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define TESSEL_X11_QUERIES 1
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace tessel::x11
{
namespace
{
#if TESSEL_X11_QUERIES
struct X11Window
{
    Display* TheDisplay = nullptr;
    ::Window Id = 0;
};

// A window manager that ended may leave a property naming a window that is gone; asking it
// then is an X error, which Xlib's default handler answers by ending the program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool Find(SDL_Window* window, X11Window& out)
{
    if (!window)
    {
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    {
        return false;
    }
    out.TheDisplay = info.info.x11.display;
    out.Id = info.info.x11.window;
    return true;
}
#endif
} // namespace

bool IsOnX11(SDL_Window* window)
{
#if TESSEL_X11_QUERIES
    X11Window x;
    return Find(window, x);
#else
    (void)window;
    return false;
#endif
}

bool GetWindowSize(SDL_Window* window, int& width, int& height)
{
#if TESSEL_X11_QUERIES
    X11Window x;
    XWindowAttributes attributes;
    // A round trip: every request sent before, such as a resize, is done by the answer.
    if (!Find(window, x) || !XGetWindowAttributes(x.TheDisplay, x.Id, &attributes))
    {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

bool CanWindowManagerFullscreen(SDL_Window* window)
{
#if TESSEL_X11_QUERIES
    X11Window x;
    if (!Find(window, x))
    {
        return false;
    }
    Display* display = x.TheDisplay;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || supported == None || fullscreen == None)
    {
        return false;
    }
    const ::Window root = DefaultRootWindow(display);
    // The check window is the live window manager's own; a stale property of one that has
    // ended names no window, or one without the same property.
    const auto readWindow = [&](::Window of, ::Window& value) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool bRead = XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                              &after, &data) == Success &&
                           type == XA_WINDOW && format == 32 && count == 1 && data;
        if (bRead)
        {
            value = reinterpret_cast<const ::Window*>(data)[0];
        }
        if (data)
        {
            XFree(data);
        }
        return bRead;
    };
    ::Window manager = 0;
    ::Window confirmed = 0;
    if (!readWindow(root, manager))
    {
        return false;
    }
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
    const bool bAlive = readWindow(manager, confirmed) && confirmed == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!bAlive)
    {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool bFound = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && data)
    {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !bFound; ++i)
        {
            bFound = atoms[i] == fullscreen;
        }
    }
    if (data)
    {
        XFree(data);
    }
    return bFound;
#else
    (void)window;
    return false;
#endif
}
} // namespace tessel::x11
