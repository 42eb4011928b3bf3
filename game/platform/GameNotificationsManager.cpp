/*
 * Schedules, cancels and dismisses notifications through a platform service that Initialize
 * creates and OnDestroy disposes of. Pause events drive the cycle: going to the background turns
 * the Invitations table into records and schedules them, and coming back counts the visit and
 * cancels the same fixed identifiers. Both paths go through the public create, schedule and cancel
 * operations, so the initialized flag must be set before either runs. A missing service is
 * tolerated by those operations, which then return nothing or have no effect.
 */
#include "game/platform/GameNotificationsManager.h"

#include "engine/core/HexDigit.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/render/text/Utf8.h"
#include "game/platform/InvalidOperationError.h"
#include "game/session/Persistence.h"
#include "sdk/notifications/Notifications.h"

#include <fmt/format.h>

#include <chrono>
#include <utility>

namespace tessel::game
{
namespace
{
constexpr std::int64_t SecondsPerHour = 3600;
constexpr std::int64_t SecondsPerDay = 24 * SecondsPerHour;

// Identifier, title index, days after today (-1: hours after now).
struct Invitation
{
    GameNotificationsManager::NotificationType Type;
    std::size_t Title;
    int Days;
};
// Title points at an even text and the body is read from the index after it, so the four day rows
// need texts 0 to 7 and the last row needs 8 and 9. A row added here needs its identifier in
// CancelOrder too, or its pending notification outlives the player's return.
constexpr Invitation Invitations[] = {
    {GameNotificationsManager::NotificationType::DAY_NEXT, 0, 1},
    {GameNotificationsManager::NotificationType::DAY_2, 2, 2},
    {GameNotificationsManager::NotificationType::DAY_3, 4, 3},
    {GameNotificationsManager::NotificationType::DAY_7, 6, 7},
    {GameNotificationsManager::NotificationType::HOURS, 8, -1},
};
// Cancelled on coming back, in this order.
constexpr GameNotificationsManager::NotificationType CancelOrder[] = {
    GameNotificationsManager::NotificationType::HOURS, GameNotificationsManager::NotificationType::DAY_NEXT,
    GameNotificationsManager::NotificationType::DAY_2, GameNotificationsManager::NotificationType::DAY_3,
    GameNotificationsManager::NotificationType::DAY_7};

// The code unit of "\uXXXX" at `at` (the backslash), or nothing.
std::optional<char32_t> CodeUnitAt(std::string_view text, std::size_t at)
{
    // The length test comes first, so the six characters read below are known to exist; `at` may
    // equal the text's size, as it does when a high surrogate ends the text.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
    {
        return std::nullopt;
    }
    char32_t unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i)
    {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
        {
            return std::nullopt;
        }
        unit = unit * 16 + static_cast<char32_t>(digit);
    }
    return unit;
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
} // namespace

sdk::GameNotificationChannel GameNotificationsManager::MakeChannel(std::string id)
{
    sdk::GameNotificationChannel channel;
    channel.Id = std::move(id);
    channel.Name = ChannelName;
    channel.Description = ChannelDescription;
    channel.Importance = sdk::NotificationImportance::High;
    channel.CanBypassDnd = true;
    channel.CanShowBadge = false;
    channel.EnableLights = true;
    channel.EnableVibration = true;
    channel.LockScreen = sdk::LockScreenVisibility::Public;
    return channel;
}

std::string GameNotificationsManager::Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A backslash in last place has nothing to escape and is copied like an ordinary
        // character, which also keeps the read of text[i + 1] in range.
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        if (next == 'n')
        {
            out += '\n';
            ++i;
        }
        else if (next == 't')
        {
            out += '\t';
            ++i;
        }
        else if (const std::optional<char32_t> unit = CodeUnitAt(text, i))
        {
            char32_t codePoint = *unit;
            // Moves to the last hex digit, not past it: the loop's own increment does the final
            // step, and i + 1 is where a low surrogate's backslash would stand.
            i += 5;
            if (IsHighSurrogate(codePoint))
            {
                const std::optional<char32_t> low = CodeUnitAt(text, i + 1);
                if (low && IsLowSurrogate(*low))
                {
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600. The second escape is consumed only here.
                    codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
                    i += 6;
                }
                else
                {
                    // The escape that follows is left unread, so the next round decodes it in its
                    // own right and no text is lost.
                    codePoint = ReplacementCharacter;
                }
            }
            else if (IsLowSurrogate(codePoint))
            {
                codePoint = ReplacementCharacter;
            }
            AppendUtf8(out, codePoint);
        }
        else
        {
            out += next; // the character itself, "\u" without four hex digits included
            ++i;
        }
    }
    return out;
}

std::int32_t GameNotificationsManager::GeneratedId(const DateTime& time, int microseconds)
{
    // Fixed widths keep the fields from running together: 2024-03-05 07:08:09 with 42 microseconds
    // becomes "240305070809000042".
    const std::string stamp = fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}{:06}", time.Year % 100, time.Month, time.Day,
                                          time.Hour, time.Minute, time.Second, microseconds);
    std::uint32_t hash = 2166136261u;
    for (const char c : stamp)
    {
        hash ^= static_cast<unsigned char>(c);
        // FNV-1a needs the xor before the multiplication, and relies on unsigned arithmetic
        // wrapping modulo 2^32; a signed type would overflow with undefined behaviour.
        hash *= 16777619u;
    }
    // Clearing the top bit makes the value fit a signed 32-bit integer without turning negative.
    return static_cast<std::int32_t>(hash & 0x7FFFFFFFu);
}

void GameNotificationsManager::RequireInitialized() const
{
    if (!bInitialized)
    {
        throw InvalidOperationError("Must call Initialize() first.");
    }
}

void GameNotificationsManager::Initialize(std::string NChannel, std::vector<std::string> notificationStrings)
{
    if (bInitialized)
    {
        throw InvalidOperationError("NotificationsManager already initialized.");
    }
    NotificationTexts = std::move(notificationStrings);
    // Set before OnForegrounding, whose CancelNotification calls would otherwise throw.
    bInitialized = true;
    PlatformService = sdk::Notifications::Create();
    CreateChannel(MakeChannel(std::move(NChannel)));
    OnForegrounding();
}

void GameNotificationsManager::CreateChannel(const sdk::GameNotificationChannel& channel)
{
    if (PlatformService)
    {
        PlatformService->RegisterChannel(channel);
        // As the default, this channel needs no mention in the records ScheduleAllNotifications
        // fills in.
        PlatformService->SetDefaultChannel(channel.Id);
    }
}

std::optional<sdk::GameNotification> GameNotificationsManager::CreateNotification()
{
    RequireInitialized();
    if (!PlatformService)
    {
        return std::nullopt;
    }
    return PlatformService->CreateNotification();
}

std::optional<std::int32_t> GameNotificationsManager::ScheduleNotification(sdk::GameNotification* notification)
{
    RequireInitialized();
    if (!notification || !PlatformService)
    {
        return std::nullopt;
    }
    if (!notification->Id)
    {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        // Only the part within the current second is kept, 0 to 999999, which fits the six digits
        // GeneratedId reserves for it.
        const auto microseconds =
            std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch % std::chrono::seconds(1)).count();
        // Written into the caller's record, so scheduling the same record again reuses this
        // identifier.
        notification->Id = GeneratedId(WallClock::Now(), static_cast<int>(microseconds));
    }
    PlatformService->ScheduleNotification(*notification);
    return notification->Id;
}

void GameNotificationsManager::CancelNotification(std::int32_t notificationId)
{
    RequireInitialized();
    if (PlatformService)
    {
        PlatformService->CancelNotification(notificationId);
    }
}

void GameNotificationsManager::CancelAllNotifications()
{
    RequireInitialized();
    if (PlatformService)
    {
        PlatformService->CancelAllNotifications();
    }
}

void GameNotificationsManager::DismissNotification(std::int32_t notificationId)
{
    RequireInitialized();
    if (PlatformService)
    {
        PlatformService->DismissNotification(notificationId);
    }
}

void GameNotificationsManager::DismissAllNotifications()
{
    RequireInitialized();
    if (PlatformService)
    {
        PlatformService->DismissAllNotifications();
    }
}

// Runs at the end of Initialize as well as on each resume, so a cold start counts as a visit and
// clears what an earlier run left pending. The visit is counted even without a service.
void GameNotificationsManager::OnForegrounding()
{
    if (PlatformService)
    {
        PlatformService->OnForeground();
    }
    Persistence::AddVisitedTime(WallClock::Now());
    for (const NotificationType type : CancelOrder)
    {
        CancelNotification(static_cast<std::int32_t>(type));
    }
}

void GameNotificationsManager::OnBackgrounding()
{
    // Dereferenced without a test: OnApplicationPause, the one caller, has already checked the
    // service.
    PlatformService->OnBackground();
    ScheduleAllNotifications();
}

void GameNotificationsManager::ScheduleAllNotifications()
{
    // The day rows read up to index 7, so fewer than eight texts schedule nothing at all; with
    // eight or nine, only the HOURS row is skipped.
    if (!bInitialized || NotificationTexts.size() < 8)
    {
        Log::Error("Cant show notifications!", this);
        return;
    }
    const std::int32_t hour = Persistence::GetMostVisitedTime();
    const DateTime now = WallClock::Now();
    // Midnight is the base for the day rows, so the delivery hour does not depend on when the
    // player left.
    const DateTime today = DateTime{now.Year, now.Month, now.Day, 0, 0, 0};
    for (const Invitation& invitation : Invitations)
    {
        if (invitation.Days < 0 && NotificationTexts.size() < 10)
        {
            continue; // the eight-hour invitation needs texts 8 and 9
        }
        std::optional<sdk::GameNotification> record = CreateNotification();
        if (record)
        {
            // A preset identifier stops ScheduleNotification from generating one, which
            // OnForegrounding could not know and cancel.
            record->Id = static_cast<std::int32_t>(invitation.Type);
            record->Title = NotificationTexts[invitation.Title];
            record->Body = Unescape(NotificationTexts[invitation.Title + 1]);
            // For DAY_2 and hour 18 the offset is 2 * 86400 + 18 * 3600 = 237600 seconds, 18:00
            // two days from today. HOURS counts 28800 seconds from now and ignores the favourite
            // hour.
            record->DeliveryTime = invitation.Days < 0
                                       ? now.AddSeconds(HoursAfterLeaving * SecondsPerHour)
                                       : today.AddSeconds(invitation.Days * SecondsPerDay + hour * SecondsPerHour);
            record->SmallIcon = SmallIcon;
            record->LargeIcon = LargeIcon;
            record->Color = AccentColor;
        }
        ScheduleNotification(record ? &*record : nullptr);
    }
}

void GameNotificationsManager::OnApplicationPause(bool bPaused)
{
    // Pause events can arrive before Initialize or after OnDestroy; without this test the first
    // would throw on resume and both would reach a null service on pause.
    if (!PlatformService || !bInitialized)
    {
        return;
    }
    if (bPaused)
    {
        OnBackgrounding();
    }
    else
    {
        OnForegrounding();
    }
}

void GameNotificationsManager::OnDestroy()
{
    if (PlatformService)
    {
        PlatformService->Dispose();
        // The null pointer makes later pause events and a second OnDestroy harmless. bInitialized
        // stays true, so public operations after this do nothing instead of throwing.
        PlatformService.reset();
    }
}
} // namespace tessel::game
