/*
 * Checks how notifications are scheduled, stored in a file, read back after a restart and
 * delivered over D-Bus. Delivery runs on the service's worker thread, so a test schedules, moves
 * the clock, calls CheckNow and waits until the worker is idle before it looks at results. Log
 * lines from the worker reach the capture only after MainThread::RunPosted. Some tests use an
 * address where no bus exists, which leaves only the schedule to examine; others start a private
 * bus on which the test itself plays the desktop's server.
 */
#include "sdk/notifications/DesktopNotificationService.h"

#include "engine/core/Log.h"
#include "sdk/common/LocalTimeText.h"
#include "sdk/common/MainThread.h"
#include "sdk/notifications/NotificationSchedule.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/sdk/notifications/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

using namespace tessel;
using namespace tessel::sdk;
using namespace std::chrono_literals;

namespace
{
// A local clock the test moves; read by the service's worker thread too.
struct TestClock
{
    // Mutable because Get is const and still has to lock.
    mutable std::mutex Mutex;
    // Half an hour before midnight, so even a notification an hour ahead falls on the next day.
    DateTime Now{2024, 3, 1, 23, 30, 0};

    DateTime Get() const
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Now;
    }
    void AdvanceMinutes(int minutes)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Now = Now.AddMinutes(minutes);
    }
};

// Fills in icons and a colour as well, so that stored and delivered records have more than text to
// compare. Without a delivery time the notification is sent right away.
GameNotification Record(std::int32_t id, const char* title, std::optional<DateTime> delivery)
{
    GameNotification n;
    n.Id = id;
    n.Title = title;
    n.Body = std::string(title) + " body";
    n.DeliveryTime = delivery;
    n.SmallIcon = "ic_stat_mail";
    n.LargeIcon = "big";
    n.Color = NotificationColor{0, 179, 2, 255};
    return n;
}

// Keeps the order of the schedule, so comparing the result checks the order too. Every entry must
// have an identifier, since the optional is read without a check.
std::vector<std::int32_t> Ids(const std::vector<ScheduledNotification>& schedule)
{
    std::vector<std::int32_t> ids;
    for (const ScheduledNotification& s : schedule)
    {
        ids.push_back(*s.Notification.Id);
    }
    return ids;
}

struct DesktopNotificationsTest : ::testing::Test
{
    // What earlier tests' workers left for the main thread is not this test's.
    DesktopNotificationsTest()
    {
        // This runs before the clearing because the leftover work may log, and the capture is
        // already listening when the constructor body starts.
        MainThread::RunPosted();
        Logs.Clear();
    }
    // The service reads the schedule in the folder when it is made, so calling this again acts as
    // a restart of the game. Without a disk it gets an empty path and keeps everything in memory.
    std::unique_ptr<DesktopNotificationService> Make(std::string busAddress, bool bOnDisk = true)
    {
        DesktopNotificationService::Options options;
        options.Folder = bOnDisk ? Folder.Path() : std::filesystem::path();
        options.BusAddress = std::move(busAddress);
        // The function holds its own share of the clock, so the clock lives for as long as the
        // worker may still ask for the time.
        options.Clock = [clock = Clock] { return clock->Get(); };
        options.CallTimeout = 5000ms;
        auto service = std::make_unique<DesktopNotificationService>(std::move(options));
        GameNotificationChannel channel;
        channel.Id = "game";
        channel.Importance = NotificationImportance::High;
        service->RegisterChannel(channel);
        // The records name no channel, so this one is filled in for them and stored with each
        // entry.
        service->SetDefaultChannel("game");
        return service;
    }
    // Reads the file itself and does not ask the service, so it shows what a restart would find.
    std::vector<std::int32_t> StoredIds() const
    {
        std::string error;
        const auto stored = NotificationSchedule::Read(DesktopNotificationService::ScheduleFile(Folder.Path()), error);
        EXPECT_TRUE(stored.has_value()) << error;
        return stored ? Ids(*stored) : std::vector<std::int32_t>{};
    }
    // Counted from the clock's present time, so the same number means a later moment once the
    // clock has been moved.
    DateTime In(int minutes) const { return Clock->Get().AddMinutes(minutes); }

    // Nowhere to connect to: the schedule is all there is.
    static constexpr const char* NoBus = "unix:path=/nonexistent/tessel-test-bus";

    test::TempFolder Folder;
    std::shared_ptr<TestClock> Clock = std::make_shared<TestClock>();
    LogCapture Logs;
};
} // namespace

TEST(NotificationScheduleFile, RoundTripsEveryFieldAndRefusesDamagedText)
{
    GameNotification full = Record(4, "A whole week?", DateTime{2024, 3, 8, 11, 0, 0});
    // A newline, quotes and a backslash are the characters that JSON has to escape.
    full.Body = "line\nquote \" and \\";
    full.Subtitle = "sub";
    full.Group = "group";
    full.BadgeNumber = 3;
    // Has nothing but an identifier. Fields that were not set must come back as not set, and the
    // empty channel as empty.
    GameNotification bare;
    bare.Id = 9;
    const std::vector<ScheduledNotification> schedule = {{full, "vexagleetessel"}, {bare, ""}};
    std::string error;
    const auto back = NotificationSchedule::FromJson(NotificationSchedule::ToJson(schedule), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, schedule);

    // Each text breaks one rule: the shape of the document, a field's type, a date that does not
    // exist, or the range of a number. For example, 4294967297 is 2^32 + 1 and would wrap to 1 in
    // a 32-bit identifier, and 256 is one more than a colour part can hold.
    const char* damaged[] = {"", "[]", "{\"notifications\": 5}", "{\"notifications\": [{\"id\": \"one\"}]}",
                             "{\"notifications\": [{\"id\": 1, \"deliveryTime\": \"2024-02-30T10:00:00\"}]}",
                             "{\"notifications\": [{\"id\": 1, \"color\": [1, 2, 3]}]}",
                             // Numbers the fields cannot hold: each cast used to be unchecked, and
                             // a double out of range undefined (found by fuzzing).
                             "{\"notifications\": [{\"id\": 1, \"color\": [1, 2, 3, 2.2e52]}]}",
                             "{\"notifications\": [{\"id\": 1, \"color\": [1, 2, 3, 256]}]}",
                             "{\"notifications\": [{\"id\": 1, \"color\": [1, -1, 3, 4]}]}",
                             "{\"notifications\": [{\"id\": 1, \"color\": [1, 2.5, 3, 4]}]}",
                             "{\"notifications\": [{\"id\": 1e30}]}",
                             "{\"notifications\": [{\"id\": 4294967297}]}",
                             "{\"notifications\": [{\"id\": 1, \"badge\": -1e40}]}"};
    for (const char* text : damaged)
    {
        // Cleared on each round, so that a message left from the text before cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(NotificationSchedule::FromJson(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_EQ(LocalTimeText::Parse("2024-03-02T07:30:00"), (DateTime{2024, 3, 2, 7, 30, 0}));
    EXPECT_EQ(LocalTimeText::Format(DateTime{2024, 3, 2, 7, 30, 5}), "2024-03-02T07:30:05");
    // The separator has to be a T, and the date on the next line fails because 2023 was not a leap
    // year.
    EXPECT_FALSE(LocalTimeText::Parse("2024-03-02 07:30:00").has_value());
    EXPECT_FALSE(LocalTimeText::Parse("2023-02-29T07:30:00").has_value());
}

TEST_F(DesktopNotificationsTest, TheScheduleOutlivesTheServiceAndMissedOnesAreDropped)
{
    {
        auto service = Make(NoBus);
        service->ScheduleNotification(Record(1, "one", In(60)));
        service->ScheduleNotification(Record(2, "two", In(120)));
        service->ScheduleNotification(Record(3, "three", In(24 * 60)));
        service->ScheduleNotification(Record(2, "two again", In(180))); // replaces the pending 2
        service->CancelNotification(3);
        service->CancelNotification(42); // nothing to cancel
        EXPECT_EQ(Ids(service->Scheduled()), (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(StoredIds(), (std::vector<std::int32_t>{1, 2}));
        EXPECT_TRUE(service->WaitUntilIdle(5s));
    }
    // The file is written whole at each change; nothing half-done is left beside it.
    EXPECT_FALSE(std::filesystem::exists(DesktopNotificationService::ScheduleFile(Folder.Path()).string() + ".part"));
    {
        auto restarted = Make(NoBus);
        const std::vector<ScheduledNotification> kept = restarted->Scheduled();
        ASSERT_EQ(Ids(kept), (std::vector<std::int32_t>{1, 2}));
        // The later record with the same identifier took the place of the earlier one, on disk as
        // well.
        EXPECT_EQ(kept[1].Notification.Title, "two again");
        EXPECT_EQ(kept[1].ChannelId, "game");
        EXPECT_EQ(kept[1].Notification.Color, (NotificationColor{0, 179, 2, 255}));
    }
    // Started again 90 minutes later: the first one's time passed while nothing ran.
    Clock->AdvanceMinutes(90);
    auto later = Make(NoBus);
    EXPECT_EQ(Ids(later->Scheduled()), std::vector<std::int32_t>{2});
    // The dropped entry is removed from the file at the start, without waiting for the next
    // change.
    EXPECT_EQ(StoredIds(), std::vector<std::int32_t>{2});
    EXPECT_TRUE(Logs.Has(LogLevel::Info, "1 notification(s) whose time passed while the game was closed are dropped"));
    later->CancelAllNotifications();
    EXPECT_TRUE(StoredIds().empty());
}

TEST_F(DesktopNotificationsTest, AnUnreadableScheduleIsKeptAsideAndANewOneStarts)
{
    const std::filesystem::path file = DesktopNotificationService::ScheduleFile(Folder.Path());
    std::ofstream(file) << "{ not a schedule";
    auto service = Make(NoBus);
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_EQ(Logs.CountLevel(LogLevel::Error), 1);
    // The damaged text is kept byte for byte under another name, so the new schedule does not
    // overwrite it.
    std::ifstream aside(file.string() + ".unreadable");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "{ not a schedule");
    service->ScheduleNotification(Record(5, "five", In(480)));
    EXPECT_EQ(StoredIds(), std::vector<std::int32_t>{5});
}

TEST_F(DesktopNotificationsTest, InMemoryNothingIsWritten)
{
    auto service = Make(NoBus, false);
    service->ScheduleNotification(Record(1, "one", In(60)));
    EXPECT_EQ(Ids(service->Scheduled()), std::vector<std::int32_t>{1});
    // Checks the whole folder, so no temporary or icon file may appear either.
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
}

TEST_F(DesktopNotificationsTest, WithoutABusOneWarningAndTheDueRecordStaysScheduled)
{
    auto service = Make(NoBus);
    service->ScheduleNotification(Record(1, "one", In(1)));
    service->ScheduleNotification(Record(2, "two", In(2)));
    // Five minutes on, both records are due, at one and two minutes, and the worker will try to
    // send them.
    Clock->AdvanceMinutes(5);
    // Every round tries again and fails again, yet only the first failure may log a warning.
    for (int i = 0; i < 3; ++i)
    {
        service->CheckNow();
        ASSERT_TRUE(service->WaitUntilIdle(5s));
    }
    // The worker hands its log line to the main thread, so the line is not in the capture until
    // this has run.
    MainThread::RunPosted();
    EXPECT_EQ(Logs.CountLevel(LogLevel::Warning), 1);
    ASSERT_EQ(Logs.Records().size(), 1u);
    EXPECT_NE(Logs.Records()[0].Message.find("the schedule is kept"), std::string::npos);
    // An entry leaves the schedule only once it has been posted. A failed delivery therefore loses
    // nothing.
    EXPECT_EQ(Ids(service->Scheduled()), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(StoredIds(), (std::vector<std::int32_t>{1, 2}));
}

// The desktop's notification server, played by the test on a bus of its own.
struct DesktopNotificationsOnABus : DesktopNotificationsTest
{
    void SetUp() override
    {
        // An empty address means that no daemon could be started. Skipping in SetUp also keeps the
        // test body from running.
        if (Daemon.Address().empty())
        {
            GTEST_SKIP() << "no dbus-daemon to start a private session bus";
        }
    }
    test::PrivateBusDaemon Daemon;
};

TEST_F(DesktopNotificationsOnABus, ADueRecordArrivesWithItsTextsIconsAndColourAndACancelledOneNever)
{
    // The list holds the abilities the server announces. Without body-markup among them the
    // service must send the body as plain text.
    test::RecordingNotificationServer server(Daemon.Address(), {"body", "icon-static"});
    ASSERT_TRUE(server.IsReady());
    auto service = Make(Daemon.Address());
    // Due at the same moment as the second one, which is cancelled; the third is a day away.
    // Exactly one should arrive after 31 minutes.
    GameNotification first = Record(1, "New challenge!", In(30));
    first.Body = "Come back\nto the fun game & <more>";
    service->ScheduleNotification(first);
    service->ScheduleNotification(Record(2, "Hey there!", In(30)));
    service->ScheduleNotification(Record(3, "2048?", In(24 * 60)));
    service->CancelNotification(2);
    ASSERT_TRUE(service->WaitUntilIdle(5s));
    EXPECT_TRUE(server.TakeNotifications().empty()); // not due yet

    Clock->AdvanceMinutes(31);
    service->CheckNow();
    ASSERT_TRUE(server.WaitForNotifications(1, 10s));
    // The server can have the message before the service has handled the reply. The schedule and
    // the shown count are settled only once the worker is idle.
    ASSERT_TRUE(service->WaitUntilIdle(10s));
    const std::vector<test::RecordingNotificationServer::Received> received = server.TakeNotifications();
    ASSERT_EQ(received.size(), 1u);
    const auto& shown = received[0];
    EXPECT_EQ(shown.App, "Tessel");
    EXPECT_EQ(shown.Summary, "New challenge!");
    EXPECT_EQ(shown.Body, "Come back\nto the fun game & <more>"); // this server reads no markup
    // Zero means that no earlier notification is replaced, and the timeout of -1 leaves the
    // duration to the server.
    EXPECT_EQ(shown.Replaces, 0u);
    EXPECT_EQ(shown.Timeout, -1);
    EXPECT_EQ(shown.Hints.at("urgency"), "1");
    // The colour 0, 179, 2, 255 in hexadecimal, two digits for each part: 179 is B3.
    EXPECT_EQ(shown.Hints.at("x-tessel-accent-color"), "#00B302FF");
    const std::string folderUri = "file://" + Folder.Path().string();
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // icon's address begins with the folder.
    EXPECT_EQ(shown.Icon.rfind(folderUri, 0), 0u) << shown.Icon;
    EXPECT_NE(shown.Icon.find("ic_stat_mail.png"), std::string::npos);
    EXPECT_NE(shown.Hints.at("image-path").find("big.png"), std::string::npos);
    // A desktop's server runs in a process of its own and opens the icons by path, so they have to
    // exist as real files.
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder.Path() / "notification-icons" / "big.png"));
    // Posted means no longer pending, on disk too.
    EXPECT_EQ(Ids(service->Scheduled()), std::vector<std::int32_t>{3});
    EXPECT_EQ(StoredIds(), std::vector<std::int32_t>{3});
    EXPECT_EQ(service->ShownCount(), 1);
    MainThread::RunPosted();
    EXPECT_TRUE(Logs.Has(LogLevel::Info, "Notification 1 shown: New challenge!"));

    // The same identifier again replaces what is shown; dismissing closes it.
    service->ScheduleNotification(Record(1, "Resume playing!", std::nullopt));
    ASSERT_TRUE(server.WaitForNotifications(2, 10s));
    ASSERT_TRUE(service->WaitUntilIdle(10s));
    // The server's list is not emptied by reading it, so the new notification is at index 1. It
    // names the identifier the server gave to the first one.
    EXPECT_EQ(server.TakeNotifications()[1].Replaces, shown.Id);
    service->DismissNotification(1);
    ASSERT_TRUE(server.WaitForCloses(1, 10s));
    // The game dismisses by its own identifier, 1, and the service translates that into the
    // server's.
    EXPECT_EQ(server.TakeCloses(), std::vector<std::uint32_t>{shown.Id});
    ASSERT_TRUE(service->WaitUntilIdle(10s));
    EXPECT_EQ(service->ShownCount(), 0);

    // The cancelled one never came, even long after its time.
    Clock->AdvanceMinutes(60);
    service->CheckNow();
    ASSERT_TRUE(service->WaitUntilIdle(10s));
    EXPECT_EQ(server.TakeNotifications().size(), 2u);
}

TEST_F(DesktopNotificationsOnABus, ServersThatReadMarkupGetTheBodyEscaped)
{
    test::RecordingNotificationServer server(Daemon.Address(), {"body", "body-markup"});
    ASSERT_TRUE(server.IsReady());
    auto service = Make(Daemon.Address(), false);
    // Needs no clock, since a record without a delivery time is sent at once.
    GameNotification record = Record(5, "Resume playing!", std::nullopt);
    record.Body = "fun & <games>";
    service->ScheduleNotification(record);
    ASSERT_TRUE(server.WaitForNotifications(1, 10s));
    // Here & and the angle brackets would be read as markup, so they are replaced by entities and
    // the player still sees the text as written.
    EXPECT_EQ(server.TakeNotifications()[0].Body, "fun &amp; &lt;games&gt;");
    // In memory there are no icon files to show.
    EXPECT_EQ(server.TakeNotifications()[0].Icon, "");
    // The hint must be left out altogether, not sent with an empty path.
    EXPECT_EQ(server.TakeNotifications()[0].Hints.count("image-path"), 0u);
}
