#include "sdk/notifications/Notifications.h"

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "sdk/notifications/DesktopNotificationService.h"

#include <utility>

namespace tessel::sdk
{
namespace
{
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
    DesktopNotificationService::Options options;
    // Kept beside the preference store: on disk when it is, in memory when it is.
    if (Prefs::IsPersistent())
    {
        options.Folder = DataFolder::Get();
    }
    return std::make_unique<DesktopNotificationService>(std::move(options));
}

void Notifications::InstallFactory(Factory factory) { Installed() = std::move(factory); }
} // namespace tessel::sdk
