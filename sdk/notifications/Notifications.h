#pragma once
// Where the game gets its local-notification service from. Until a factory is installed,
// Create() makes the desktop service: its schedule lives in the data folder when the
// preference store is kept on disk, and in memory when the store is (tests, or a data
// folder that cannot be written). The browser build makes the page's service instead
// (sdk/notifications/web: page timers, the Notification API).
#include "sdk/notifications/INotificationService.h"

#include <functional>
#include <memory>

namespace tessel::sdk
{
class Notifications
{
public:
    using Factory = std::function<std::unique_ptr<INotificationService>()>;

    // A new service, owned by the caller; nullptr when the factory gives none.
    static std::unique_ptr<INotificationService> Create();
    // An empty factory goes back to the desktop service.
    static void InstallFactory(Factory factory);
};
} // namespace tessel::sdk
