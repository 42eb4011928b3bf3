#include "engine/net/CurlLibrary.h"

#include "engine/core/Log.h"

#include <dlfcn.h>
#include <string>

namespace tessel::detail
{
namespace
{
// The runtime name of every libcurl 7.x and 8.x (one ABI since 7.16).
constexpr const char* SoName = "libcurl.so.4";

// Looks `name` up into `out`; the first name not found is kept in `missing`.
template <typename Function>
void Find(void* handle, const char* name, Function& out, const char*& missing)
{
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (!out && !missing)
    {
        missing = name;
    }
}

const CurlLibrary* Open()
{
    // RTLD_LOCAL: curl's dependencies stay out of the global symbol scope.
    void* handle = dlopen(SoName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* why = dlerror();
        Log::Error(std::string(SoName) + " could not be opened (" + (why ? why : "no reason given") +
                   "): every request will fail");
        return nullptr;
    }
    static CurlLibrary library;
    const char* missing = nullptr;
    decltype(&curl_global_init) globalInit = nullptr;
    Find(handle, "curl_global_init", globalInit, missing);
#define TESSEL_CURL_LOOK_UP(member, name) Find(handle, #name, library.member, missing);
    TESSEL_CURL_FUNCTIONS(TESSEL_CURL_LOOK_UP)
#undef TESSEL_CURL_LOOK_UP
    if (missing)
    {
        // The handle stays open: closing a half-used library gains nothing.
        Log::Error(std::string("libcurl has no ") + missing + ": every request will fail");
        return nullptr;
    }
    // Once for the process and never undone: curl's global state is not reference counted
    // across engines, and the TLS state under it lives until exit anyway.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    {
        Log::Error("libcurl could not initialise: every request will fail");
        return nullptr;
    }
    return &library;
}
} // namespace

const CurlLibrary* CurlLibrary::Get()
{
    static const CurlLibrary* const library = Open();
    return library;
}
} // namespace tessel::detail
