/*
 * Checks GameNotificationsManager against a recording service that logs the calls it gets and
 * keeps pending and shown notifications apart. Preferences live in memory and the clock is set by
 * hand, so delivery times and counted visits can be stated exactly. A test initializes a manager,
 * pauses the engine to stand for leaving the game, which schedules invitations, and resumes it,
 * which cancels them. Initialize has to come first, since the manager's operations throw without
 * it. The last test covers the unescaping of texts by itself.
 */
#include "game/platform/GameNotificationsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/platform/InvalidOperationError.h"
#include "game/session/GameInst.h"
#include "game/session/Persistence.h"
#include "game/session/VisitedTimesWrapper.h"
#include "sdk/notifications/RecordingNotificationService.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// The ten texts the session passes.
const std::vector<std::string>& Texts = GameInst::NotificationTexts();

// Visits counted so that `hour` is the most visited one.
void PreferHour(int hour)
{
    // Stores a complete set of counts and so replaces the visit that Initialize may have counted.
    // Call it after the manager has been initialized. The hour is used directly as an index into
    // the counts.
    VisitedTimesWrapper visits;
    visits.VisitedTimes[static_cast<std::size_t>(hour)] = 5;
    Prefs::SetString("VisitedTime", visits.ToJson());
}

std::vector<std::string> TakeCalls(sdk::RecordingNotificationLog& log)
{
    std::vector<std::string> calls;
    // The swap hands over the calls and leaves the log empty, so the next comparison sees just
    // what happened since this one.
    calls.swap(log.Calls);
    return calls;
}

struct NotificationsManagerTest : ::testing::Test
{
    // Makes a new object with each call. A manager keeps reacting to pauses until its object is
    // destroyed, so a loop that makes several must destroy each before the next.
    GameNotificationsManager& Make()
    {
        return *TheEngine.CreateObject("Notifications").AddComponent<GameNotificationsManager>();
    }
    GameNotificationsManager& MakeInitialized(std::vector<std::string> texts = Texts)
    {
        GameNotificationsManager& manager = Make();
        manager.Initialize("vexagleetessel", std::move(texts));
        // Throws away the calls made by Initialize, such as the channel registration, so that a
        // test compares just its own. Pending notifications are not touched.
        TakeCalls(Service.Log);
        return manager;
    }
    DateTime DeliveryOf(std::int32_t id) const
    {
        const auto pending = Service.Log.Pending.find(id);
        // The expectation does not stop the function, so the missing entry is handled again below.
        // A default date is returned then, and the end iterator is not read.
        EXPECT_NE(pending, Service.Log.Pending.end()) << id;
        return pending != Service.Log.Pending.end() ? pending->second.Notification.DeliveryTime.value_or(DateTime{})
                                                    : DateTime{};
    }

    // The member hides the class name in ordinary use, but a name in front of "::" is looked up
    // among types and namespaces, so Prefs::HasKey in a test still means the class. The
    // preferences, clock and service stand before the engine and are therefore destroyed after it,
    // while managers that go with the engine can still use them.
    ScopedInMemoryPrefs Prefs;
    WallClock::ScopedOverride Clock{DateTime{2024, 3, 1, 9, 0, 0}};
    sdk::ScopedRecordingNotifications Service;
    Engine TheEngine;
    LogCapture Logs;
};
} // namespace

// The order of the calls is part of the contract: the channel is registered and made the default,
// and then the same steps run as on a return to the game. Invitation 5 is cancelled before 1 to 4.
TEST_F(NotificationsManagerTest, InitializeRegistersTheChannelThenActsAsComingBack)
{
    GameNotificationsManager& manager = Make();
    EXPECT_FALSE(manager.Initialized());
    EXPECT_EQ(manager.Platform(), nullptr);
    manager.Initialize("vexagleetessel", Texts);
    EXPECT_TRUE(manager.Initialized());
    EXPECT_NE(manager.Platform(), nullptr);
    EXPECT_EQ(manager.NotificationTexts, Texts);
    EXPECT_EQ(TakeCalls(Service.Log),
              (std::vector<std::string>{"RegisterChannel vexagleetessel", "SetDefaultChannel vexagleetessel",
                                        "Foreground", "Cancel 5", "Cancel 1", "Cancel 2", "Cancel 3", "Cancel 4"}));
    ASSERT_EQ(Service.Log.Channels.size(), 1u);
    const sdk::GameNotificationChannel& channel = Service.Log.Channels.front();
    EXPECT_EQ(channel.Name, "Game Channel");
    EXPECT_EQ(channel.Description, "Generic notifications");
    EXPECT_EQ(channel.Importance, sdk::NotificationImportance::High);
    EXPECT_TRUE(channel.CanBypassDnd);
    EXPECT_FALSE(channel.CanShowBadge);
    EXPECT_TRUE(channel.EnableLights);
    EXPECT_TRUE(channel.EnableVibration);
    EXPECT_EQ(channel.LockScreen, sdk::LockScreenVisibility::Public);
    // The start counts as a visit at this hour.
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 9);

    try
    {
        manager.Initialize("again", Texts);
        FAIL() << "a second Initialize must fail";
    }
    catch (const InvalidOperationError& error)
    {
        EXPECT_STREQ(error.what(), "NotificationsManager already initialized.");
    }
    // The failed second call did not create another service, so the first one stays in use.
    EXPECT_EQ(Service.Log.ServicesMade, 1);
}

// Direct calls throw, while pause events are ignored, because the engine can send those before the
// game has set up the manager. Making the component creates no service either.
TEST_F(NotificationsManagerTest, EveryOperationBeforeInitializeFails)
{
    GameNotificationsManager& manager = Make();
    sdk::GameNotification record;
    const std::vector<std::function<void()>> operations = {
        [&] { manager.CreateNotification(); },
        [&] { manager.ScheduleNotification(&record); },
        [&] { manager.CancelNotification(1); },
        [&] { manager.CancelAllNotifications(); },
        [&] { manager.DismissNotification(1); },
        [&] { manager.DismissAllNotifications(); },
    };
    for (const auto& operation : operations)
    {
        try
        {
            operation();
            // Records the failure and goes on, so that one operation that does not throw does not
            // hide the others.
            ADD_FAILURE() << "an operation before Initialize must fail";
        }
        catch (const InvalidOperationError& error)
        {
            EXPECT_STREQ(error.what(), "Must call Initialize() first.");
        }
    }
    // Leaving and coming back before then are ignored.
    TheEngine.SetApplicationPaused(true);
    TheEngine.SetApplicationPaused(false);
    EXPECT_TRUE(Service.Log.Calls.empty());
    EXPECT_EQ(Service.Log.ServicesMade, 0);
}

// Invitations 1 to 4 fall 1, 2, 3 and 7 calendar days after leaving, at the preferred hour. Number
// 5 comes eight hours after leaving. Leaving on March 1 at 23:30 with hour 11 gives 11:00 on March
// 2, 3, 4 and 8, and 07:30 on March 2.
TEST_F(NotificationsManagerTest, LeavingSchedulesTheFiveInvitationsAroundThePreferredHour)
{
    struct Case
    {
        DateTime Leaving;
        int Hour;
        DateTime Expected[5]; // identifiers 1 to 5
    };
    // Days are counted by date and not in spans of 24 hours. In the last case midnight comes just
    // four hours after leaving at 20:00, and it is still the first invitation.
    const Case cases[] = {
        {{2024, 3, 1, 23, 30, 0},
         11,
         {{2024, 3, 2, 11, 0, 0}, {2024, 3, 3, 11, 0, 0}, {2024, 3, 4, 11, 0, 0}, {2024, 3, 8, 11, 0, 0}, {2024, 3, 2, 7, 30, 0}}},
        // Across the end of a February that has no 29th, and a preferred hour after leaving.
        {{2023, 2, 28, 10, 15, 20},
         21,
         {{2023, 3, 1, 21, 0, 0}, {2023, 3, 2, 21, 0, 0}, {2023, 3, 3, 21, 0, 0}, {2023, 3, 7, 21, 0, 0}, {2023, 2, 28, 18, 15, 20}}},
        // Across the end of the year, midnight preferred.
        {{2024, 12, 31, 20, 0, 0},
         0,
         {{2025, 1, 1, 0, 0, 0}, {2025, 1, 2, 0, 0, 0}, {2025, 1, 3, 0, 0, 0}, {2025, 1, 7, 0, 0, 0}, {2025, 1, 1, 4, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Leaving.FormatMonthDayYear());
        Clock.Set(c.Leaving);
        GameNotificationsManager& manager = MakeInitialized();
        // Has to follow the initialization, which counts a visit at the hour of leaving and would
        // otherwise add to these counts.
        PreferHour(c.Hour);
        Service.Log.Pending.clear();
        TheEngine.SetApplicationPaused(true);
        EXPECT_EQ(TakeCalls(Service.Log),
                  (std::vector<std::string>{"Background", "Create", "Schedule 1", "Create", "Schedule 2", "Create",
                                            "Schedule 3", "Create", "Schedule 4", "Create", "Schedule 5"}));
        for (std::int32_t id = 1; id <= 5; ++id)
        {
            EXPECT_EQ(DeliveryOf(id), c.Expected[id - 1]) << "invitation " << id;
        }
        TheEngine.SetApplicationPaused(false);
        // Without this the old manager would react to the next pause too, and the calls of two
        // managers would be mixed in the log.
        TheEngine.DestroyImmediate(manager.GetSceneObject());
    }
}

TEST_F(NotificationsManagerTest, InvitationsCarryTheirTextsIconsColourAndChannel)
{
    std::vector<std::string> texts = Texts;
    // The doubled backslashes put a real backslash followed by "n" or "t" into the text, as in
    // escaped source data. The manager must turn them into a line break and a tab before
    // scheduling.
    texts[1] = "Line one\\nline two\\tend";
    MakeInitialized(texts);
    TheEngine.SetApplicationPaused(true);
    ASSERT_EQ(Service.Log.Pending.size(), 5u);
    for (const auto& [id, scheduled] : Service.Log.Pending)
    {
        const sdk::GameNotification& n = scheduled.Notification;
        EXPECT_EQ(n.Id, id);
        // Texts come in pairs of title and body. Identifier 1 uses the positions 0 and 1,
        // identifier 5 the positions 8 and 9.
        EXPECT_EQ(n.Title, texts[static_cast<std::size_t>(2 * (id - 1))]);
        EXPECT_EQ(n.SmallIcon, "ic_stat_mail");
        EXPECT_EQ(n.LargeIcon, "big");
        EXPECT_EQ(n.Color, (sdk::NotificationColor{0, 179, 2, 255}));
        EXPECT_FALSE(n.Subtitle.has_value());
        EXPECT_FALSE(n.Group.has_value());
        EXPECT_FALSE(n.BadgeNumber.has_value());
        EXPECT_EQ(scheduled.ChannelId, "vexagleetessel");
    }
    EXPECT_EQ(Service.Log.Pending.at(1).Notification.Body, "Line one\nline two\tend");
    EXPECT_EQ(Service.Log.Pending.at(5).Notification.Body, "Remember how much fun you had?");
}

TEST_F(NotificationsManagerTest, WithNoVisitCountedThePreferredHourIsEleven)
{
    // Back within half an hour of a counted visit: this start counts nothing, and nothing
    // was stored before.
    Clock.Set({2024, 5, 6, 16, 40, 0});
    // Must be stored before the manager starts. The last activity is then ten minutes old, too
    // recent for the start to count as a new visit, and the counts stay unwritten.
    Persistence::SaveTimeToPersist("LastActiveTime", DateTime{2024, 5, 6, 16, 30, 0});
    MakeInitialized();
    EXPECT_FALSE(Prefs::HasKey("VisitedTime"));
    TheEngine.SetApplicationPaused(true);
    // With no counts to choose from the hour falls back to 11, on the next day for invitation 1
    // and seven days after leaving for invitation 4.
    EXPECT_EQ(DeliveryOf(1), (DateTime{2024, 5, 7, 11, 0, 0}));
    EXPECT_EQ(DeliveryOf(4), (DateTime{2024, 5, 13, 11, 0, 0}));
}

// Invitations 1 to 4 need their eight texts together: with 7 there are three full pairs, yet
// nothing is scheduled and an error is logged. The fifth needs both of its own texts, so 9 give
// the same four as 8, without an error.
TEST_F(NotificationsManagerTest, FewerTextsGiveFewerInvitationsOrNone)
{
    struct Case
    {
        std::size_t Count;
        std::set<std::int32_t> Scheduled;
        bool bError;
    };
    const Case cases[] = {
        {10, {1, 2, 3, 4, 5}, false}, {9, {1, 2, 3, 4}, false}, {8, {1, 2, 3, 4}, false},
        {7, {}, true},                {0, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Count);
        Logs.Clear();
        Service.Log.Pending.clear();
        GameNotificationsManager& manager =
            MakeInitialized(std::vector<std::string>(Texts.begin(), Texts.begin() + static_cast<std::ptrdiff_t>(c.Count)));
        TheEngine.SetApplicationPaused(true);
        std::set<std::int32_t> scheduled;
        for (const auto& [id, record] : Service.Log.Pending)
        {
            scheduled.insert(id);
        }
        EXPECT_EQ(scheduled, c.Scheduled);
        EXPECT_EQ(Logs.Count(LogLevel::Error, "Cant show notifications!"), c.bError ? 1 : 0);
        TheEngine.SetApplicationPaused(false);
        TheEngine.DestroyImmediate(manager.GetSceneObject());
    }
}

TEST_F(NotificationsManagerTest, ComingBackCancelsPendingInvitationsAndKeepsShownOnes)
{
    GameNotificationsManager& manager = MakeInitialized();
    for (int round = 0; round < 2; ++round)
    {
        TheEngine.SetApplicationPaused(true);
        // The same five identifiers each time: a new leave replaces the pending ones.
        ASSERT_EQ(Service.Log.Pending.size(), 5u);
        // Identifiers are unique and sorted, so five entries from 1 to 5 can be no others than
        // these.
        EXPECT_EQ(Service.Log.Pending.begin()->first, 1);
        EXPECT_EQ(Service.Log.Pending.rbegin()->first, 5);
    }
    // Moves the invitation from pending to shown, as the system would when its time comes.
    ASSERT_TRUE(Service.Log.Deliver(5)); // the eight-hour one fired
    // More than half an hour, so that the return counts as a new visit, but still within the hour
    // that began at 9:00. Both visits therefore land in the count for hour 9.
    Clock.AdvanceMinutes(40);
    TakeCalls(Service.Log);
    TheEngine.SetApplicationPaused(false);
    EXPECT_EQ(TakeCalls(Service.Log),
              (std::vector<std::string>{"Foreground", "Cancel 5", "Cancel 1", "Cancel 2", "Cancel 3", "Cancel 4"}));
    EXPECT_TRUE(Service.Log.Pending.empty());
    // Cancelling number 5 on the return did not take it off the screen. Removing a shown one needs
    // a dismissal.
    EXPECT_EQ(Service.Log.Shown.count(5), 1u);

    // The return counted a second visit: 40 minutes after the first.
    const std::optional<VisitedTimesWrapper> visits = VisitedTimesWrapper::FromJson(Prefs::GetString("VisitedTime"));
    ASSERT_TRUE(visits.has_value());
    EXPECT_EQ(visits->VisitedTimes[9], 2);

    // Dismissing acts on shown ones only.
    manager.DismissNotification(5);
    EXPECT_TRUE(Service.Log.Shown.empty());
    manager.DismissAllNotifications();
    manager.CancelAllNotifications();
    EXPECT_EQ(TakeCalls(Service.Log), (std::vector<std::string>{"Dismiss 5", "DismissAll", "CancelAll"}));

    TheEngine.DestroyImmediate(manager.GetSceneObject());
    // Destroying the component also releases the service, exactly once.
    EXPECT_EQ(TakeCalls(Service.Log), std::vector<std::string>{"Dispose"});
}

TEST_F(NotificationsManagerTest, RecordsGetAnIdentifierWhenTheyHaveNone)
{
    GameNotificationsManager& manager = MakeInitialized();
    std::optional<sdk::GameNotification> record = manager.CreateNotification();
    ASSERT_TRUE(record.has_value());
    record->Title = "Hello";
    // Takes a pointer because a record without an identifier gets a generated one written back.
    // The same number is returned and serves as the key for cancelling it later.
    const std::optional<std::int32_t> id = manager.ScheduleNotification(&*record);
    ASSERT_TRUE(id.has_value());
    EXPECT_GE(*id, 0);
    EXPECT_EQ(record->Id, id);
    EXPECT_EQ(Service.Log.Pending.at(*id).Notification.Title, "Hello");
    record->Id = 77;
    EXPECT_EQ(manager.ScheduleNotification(&*record), 77); // an identifier given is kept
    // A null record gives an empty result and does not throw.
    EXPECT_FALSE(manager.ScheduleNotification(nullptr).has_value());

    // Generated identifiers follow the time stamp and are never negative.
    const DateTime time{2024, 3, 1, 23, 30, 5};
    // The identifier depends on the two arguments alone, so equal input gives an equal number.
    EXPECT_EQ(GameNotificationsManager::GeneratedId(time, 123456), GameNotificationsManager::GeneratedId(time, 123456));
    std::set<std::int32_t> seen;
    for (int microseconds = 0; microseconds < 2000; ++microseconds)
    {
        const std::int32_t generated = GameNotificationsManager::GeneratedId(time, microseconds);
        EXPECT_GE(generated, 0);
        seen.insert(generated);
    }
    // Within one second, 2000 neighbouring microsecond values give 2000 different identifiers, so
    // records made in quick succession do not replace one another.
    EXPECT_EQ(seen.size(), 2000u);
}

TEST_F(NotificationsManagerTest, WithoutAServiceEverythingIsQuiet)
{
    // Must be set before Initialize, which is where the service is created.
    Service.bNoService = true;
    GameNotificationsManager& manager = Make();
    manager.Initialize("vexagleetessel", Texts);
    EXPECT_TRUE(manager.Initialized());
    // The manager counts as initialized although it has no platform. Its operations then return
    // nothing or do nothing, in contrast to the exceptions thrown before Initialize.
    EXPECT_EQ(manager.Platform(), nullptr);
    EXPECT_FALSE(manager.CreateNotification().has_value());
    sdk::GameNotification record;
    // With an identifier given, the empty result below comes from the missing service and not from
    // a record without a number.
    record.Id = 3;
    EXPECT_FALSE(manager.ScheduleNotification(&record).has_value());
    manager.CancelNotification(3);
    manager.DismissAllNotifications();
    TheEngine.SetApplicationPaused(true);
    TheEngine.SetApplicationPaused(false);
    EXPECT_EQ(Logs.CountLevel(LogLevel::Error), 0);
}

// Only n, t, u and the cases for them have a meaning of their own; after another character the
// backslash is simply dropped, so "\r" gives "r". Half of a surrogate pair on its own becomes the
// replacement character U+FFFD, while D83C followed by DFB2 combines into U+1F3B2, four bytes in
// UTF-8.
TEST(NotificationsManagerText, UnescapeTurnsBackslashSequencesIntoCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"two\\nlines", "two\nlines"},
        {"tab\\there", "tab\there"},
        {"\\u0041\\u00e9\\u0416", "A\xC3\xA9\xD0\x96"},
        {"\\uD83C\\uDFB2 dice", "\xF0\x9F\x8E\xB2 dice"}, // a surrogate pair is one code point
        {"\\uD83C alone", "\xEF\xBF\xBD alone"},
        {"\\uDFB2", "\xEF\xBF\xBD"},
        {"\\u12", "u12"},        // not four hex digits: the character after the backslash
        {"\\uZZZZ", "uZZZZ"},
        {"a\\\\nb", "a\\nb"},    // an escaped backslash, then a plain n
        {"say \\\"hi\\\"", "say \"hi\""},
        {"\\r\\x", "rx"},
        {"end\\", "end\\"},      // a backslash at the end stays
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(GameNotificationsManager::Unescape(text), expected) << text;
    }
}
