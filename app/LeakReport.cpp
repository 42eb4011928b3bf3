#include "app/LeakReport.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESSEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSEL_ASAN 1
#endif
#endif

#ifdef TESSEL_ASAN
#include <dlfcn.h>
#include <link.h>

#include <cstddef>

// What the GL stack keeps until the process ends, none of it ours: Mesa's EGL and GLX
// platforms and software driver, and D-Bus opened by SDL's video start-up. The same list as
// tests/gl-leaks.supp, built in so that a plain run of the program checks clean too.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n";
}
#endif

#include <cstddef>

namespace tessel
{
void KeepLibrariesForLeakReport()
{
#ifdef TESSEL_ASAN
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
            {
                // NOLOAD: only what is mapped already; NODELETE: never unmapped again.
                if (void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
                {
                    dlclose(handle);
                }
            }
            return 0;
        },
        nullptr);
#endif
}
} // namespace tessel
