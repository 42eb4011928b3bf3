#include "engine/render/gl/GlFunctions.h"

#include <SDL.h>

namespace tessel::gl
{
Functions Api;

bool Load(std::string& missing)
{
    Functions found;
    missing.clear();
    // The names are macros over the pointers: only pasted and quoted here, never expanded.
#define TESSEL_GL_LOOK_UP(type, name) \
    found.p_##name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!found.p_##name && missing.empty()) \
    { \
        missing = #name; \
    }
    TESSEL_GL_FUNCTIONS(TESSEL_GL_LOOK_UP)
#undef TESSEL_GL_LOOK_UP
    if (!missing.empty())
    {
        return false;
    }
    Api = found;
    return true;
}
} // namespace tessel::gl
