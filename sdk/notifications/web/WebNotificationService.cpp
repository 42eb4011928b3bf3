/*
 * Passes notifications to the page's script, which times and shows them, and keeps on this side
 * the identifiers handed over. Scheduling first cancels the same identifier, then works out the
 * delay and asks the page to deliver. Cancelling goes through Pending, so an identifier not in it
 * never reaches the page. Disposing, also done by the destructor, cancels what is left and turns
 * later scheduling away.
 */
#include "sdk/notifications/web/WebNotificationService.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace tessel::sdk
{
namespace
{
// The page's side is web/notifications.js (Module.tesselNotifications).
void EnsurePageSide()
{
    // Only warns: the later calls test for the script again and do nothing on the page without it.
    EM_ASM({
        if (!Module.tesselNotifications)
        {
            console.warn("tessel: the page has no notification timers; notifications are not delivered");
        }
    });
}
} // namespace

WebNotificationService::WebNotificationService() { EnsurePageSide(); }

WebNotificationService::~WebNotificationService() { Dispose(); }

void WebNotificationService::ScheduleNotification(const GameNotification& notification)
{
    assert(notification.Id && "a scheduled notification carries an identifier");
    if (!notification.Id)
    {
        Log::Warning("A notification without an identifier is not scheduled: " + notification.Title);
        return;
    }
    // A timer set now could outlive the service, since a second Dispose cancels nothing.
    if (bDisposed)
    {
        return;
    }
    CancelNotification(*notification.Id);
    const DateTime now = WallClock::Now();
    // A time 90 s ahead gives 90, sent as 90000 ms; one in the past, or none, gives 0.
    const std::int64_t seconds =
        notification.DeliveryTime ? std::max<std::int64_t>(notification.DeliveryTime->ToTotalSeconds() - now.ToTotalSeconds(), 0)
                                  : 0;
    // A double carries the milliseconds of any delivery time exactly (far below 2^53).
    const double milliseconds = static_cast<double>(seconds) * 1000.0;
    // The script runs before EM_ASM returns and UTF8ToString copies the text, so the c_str
    // pointers need not outlive the call.
    EM_ASM({ Module.tesselNotifications && Module.tesselNotifications.deliver($0, UTF8ToString($1), UTF8ToString($2), $3); }, *notification.Id,
           notification.Title.c_str(), notification.Body.c_str(), milliseconds);
    Pending.insert(*notification.Id);
    Log::Info(fmt::format("Notification #{} scheduled in {} s", *notification.Id, seconds));
}

void WebNotificationService::CancelNotification(std::int32_t id)
{
    if (Pending.erase(id) == 0)
    {
        return;
    }
    EM_ASM({ Module.tesselNotifications && Module.tesselNotifications.cancel($0); }, id);
}

void WebNotificationService::CancelAllNotifications()
{
    // A copy, because CancelNotification erases from Pending and would invalidate the iterator of
    // a loop over it.
    const std::set<std::int32_t> pending = Pending;
    for (const std::int32_t id : pending)
    {
        CancelNotification(id);
    }
}

void WebNotificationService::DismissNotification(std::int32_t id)
{
    EM_ASM({ Module.tesselNotifications && Module.tesselNotifications.dismiss($0); }, id);
}

void WebNotificationService::DismissAllNotifications()
{
    EM_ASM({ Module.tesselNotifications && Module.tesselNotifications.dismissAll(); });
}

void WebNotificationService::Dispose()
{
    if (!bDisposed)
    {
        CancelAllNotifications();
        bDisposed = true;
    }
}
} // namespace tessel::sdk
