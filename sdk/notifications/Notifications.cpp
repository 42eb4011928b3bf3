/*
 * Chooses the service the game gets: an installed factory decides alone, even when it returns
 * nullptr, and otherwise the build's own service is made.
 */
#include "sdk/notifications/Notifications.h"

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#ifdef __EMSCRIPTEN__
#include "sdk/notifications/web/WebNotificationService.h"
#else
#include "sdk/notifications/DesktopNotificationService.h"
#endif

#include <utility>

namespace tessel::sdk
{
namespace
{
// The function-local static is built on first use, so a factory can be installed even during
// another file's static initialisation.
Notifications::Factory& Installed()
{
    static Notifications::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<INotificationService> Notifications::Create()
{
    if (const Factory& factory = Installed())
    {
        return factory();
    }
#ifdef __EMSCRIPTEN__
    return std::make_unique<WebNotificationService>();
#else
    DesktopNotificationService::Options options;
    // Kept beside the preference store: on disk when it is, in memory when it is.
    if (Prefs::IsPersistent())
    {
        options.Folder = DataFolder::Get();
    }
    return std::make_unique<DesktopNotificationService>(std::move(options));
#endif
}

// Affects later Create calls only.
void Notifications::InstallFactory(Factory factory) { Installed() = std::move(factory); }
} // namespace tessel::sdk
