// Preloaded by bench/startup.sh into the program it times. The first SDL_GL_SwapWindow
// presents the frame, waits until GL has drawn it, and ends the process there and then, so
// that the wall time of the run is the time to the first presented frame, measured the same
// way for any SDL program.
#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    using SwapFunction = void (*)(SDL_Window*);
    using FinishFunction = void (*)();
    auto swap = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    swap(window);
    if (auto finish = reinterpret_cast<FinishFunction>(SDL_GL_GetProcAddress("glFinish")))
    {
        finish();
    }
    _exit(0);
}
