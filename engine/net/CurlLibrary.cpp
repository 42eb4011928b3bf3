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

template <typename Function>
bool Find(void* handle, const char* name, Function& out)
{
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (!out)
    {
        Log::Error(std::string("libcurl has no ") + name + ": every request will fail");
    }
    return out != nullptr;
}

const CurlLibrary* Open()
{
    // RTLD_LOCAL: curl's dependencies stay out of the global symbol scope.
    void* handle = dlopen(SoName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* why = dlerror();
        Log::Error(std::string(SoName) + " could not be opened (" + (why ? why : "no reason given") + "): every request will fail");
        return nullptr;
    }
    static CurlLibrary library;
    decltype(&curl_global_init) globalInit = nullptr;
    bool ok = Find(handle, "curl_global_init", globalInit);
    ok = Find(handle, "curl_easy_init", library.EasyInit) && ok;
    ok = Find(handle, "curl_easy_setopt", library.EasySetopt) && ok;
    ok = Find(handle, "curl_easy_getinfo", library.EasyGetinfo) && ok;
    ok = Find(handle, "curl_easy_cleanup", library.EasyCleanup) && ok;
    ok = Find(handle, "curl_easy_strerror", library.EasyStrerror) && ok;
    ok = Find(handle, "curl_slist_append", library.SlistAppend) && ok;
    ok = Find(handle, "curl_slist_free_all", library.SlistFreeAll) && ok;
    ok = Find(handle, "curl_multi_init", library.MultiInit) && ok;
    ok = Find(handle, "curl_multi_add_handle", library.MultiAddHandle) && ok;
    ok = Find(handle, "curl_multi_remove_handle", library.MultiRemoveHandle) && ok;
    ok = Find(handle, "curl_multi_perform", library.MultiPerform) && ok;
    ok = Find(handle, "curl_multi_info_read", library.MultiInfoRead) && ok;
    ok = Find(handle, "curl_multi_poll", library.MultiPoll) && ok;
    ok = Find(handle, "curl_multi_strerror", library.MultiStrerror) && ok;
    ok = Find(handle, "curl_multi_cleanup", library.MultiCleanup) && ok;
    if (!ok)
    {
        return nullptr; // the handle stays open: closing a half-used library gains nothing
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
