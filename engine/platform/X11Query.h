#pragma once
// What the X server itself says about an SDL window, for the cases where SDL's own record
// goes stale: with no window manager to carry out a fullscreen request, SDL records the
// fullscreen size although the window never changed. Every query answers false for a
// window that is not an X11 one (or in a build without X11).
struct SDL_Window;

namespace tessel::x11
{
// The window's size in pixels as the X server has it.
bool GetWindowSize(SDL_Window* window, int& width, int& height);
// True when `window` is an X11 window and a window manager that makes windows fullscreen
// runs on its display (it announces _NET_WM_STATE_FULLSCREEN in _NET_SUPPORTED).
bool IsOnX11(SDL_Window* window);
bool CanWindowManagerFullscreen(SDL_Window* window);
} // namespace tessel::x11
