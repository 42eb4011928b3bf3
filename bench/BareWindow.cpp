// The yardstick of bench/startup.sh: the least an SDL2 + GL program does before its first
// frame is seen. It opens a window of the game's size and kind (GL 3.3 core, or GLES 3.0,
// double-buffered with depth, vsync), clears it and presents it, for the number of frames
// given (1 by default), and exits.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
using ClearColorFunction = void (*)(float, float, float, float);
using ClearFunction = void (*)(unsigned int);
constexpr unsigned int ColorAndDepthBits = 0x00004000u | 0x00000100u; // GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT

SDL_GLContext CreateContext(SDL_Window*& window, int profile, int major, int minor)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window)
    {
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    return context;
}
} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = CreateContext(window, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    if (!context)
    {
        context = CreateContext(window, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    }
    if (!context)
    {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    auto clearColor = reinterpret_cast<ClearColorFunction>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFunction>(SDL_GL_GetProcAddress("glClear"));
    for (int frame = 0; frame < frames; ++frame)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
        }
        clearColor(0.2f, 0.3f, 0.4f, 1.0f);
        clear(ColorAndDepthBits);
        SDL_GL_SwapWindow(window);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
