// The page's notification service on the page's timers (web/notifications.js), run under node
// with a clock the test moves (tests/web/node-fakes.js): a record comes out when its delivery
// time comes and not before, however far off (the timers' longest delay is under 25 days),
// rescheduling an identifier replaces its record, cancelling and disposing stop delivery.
#include "sdk/notifications/web/WebNotificationService.h"

#include "engine/core/WallClock.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tessel::sdk
{
namespace
{
int Pending() { return EM_ASM_INT({ return Module.tesselNotifications.pending(); }); }

void AdvanceSeconds(double seconds) { EM_ASM({ Module.tesselTimers.advance($0); }, seconds * 1000.0); }

int Shown(const std::string& line)
{
    return EM_ASM_INT({
        const line = UTF8ToString($0);
        return Module.tesselConsole.filter(function(text) { return text == line; }).length;
    }, line.c_str());
}

class WebNotificationServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { EM_ASM({ Module.tesselConsole.length = 0; }); }

    GameNotification Record(std::int32_t id, std::int64_t inSeconds, std::string title = "Come back")
    {
        GameNotification n;
        n.Id = id;
        n.Title = std::move(title);
        n.Body = "Your cubes\nmiss you";
        n.DeliveryTime = Start.AddSeconds(inSeconds);
        return n;
    }

    const DateTime Start = *DateTime::Make(2027, 1, 4, 12, 0, 0);
    WallClock::ScopedOverride Clock{Start};
};

TEST_F(WebNotificationServiceTest, ARecordComesOutAtItsTimeAndNotBefore)
{
    WebNotificationService service;
    // 30 days: past the longest delay a page timer takes in one go.
    const std::int64_t month = 30 * 24 * 3600;
    for (const auto& [id, seconds] : {std::pair<std::int32_t, std::int64_t>{1, 60}, {2, month}, {3, -600}})
    {
        service.ScheduleNotification(Record(id, seconds, "Record " + std::to_string(id)));
    }
    EXPECT_EQ(Pending(), 3);
    AdvanceSeconds(0.0);
    // One already due (its time passed) comes out at once.
    EXPECT_EQ(Shown("Notification #3: Record 3: Your cubes / miss you"), 1);
    AdvanceSeconds(59.0);
    EXPECT_EQ(Shown("Notification #1: Record 1: Your cubes / miss you"), 0);
    AdvanceSeconds(1.0);
    EXPECT_EQ(Shown("Notification #1: Record 1: Your cubes / miss you"), 1);
    AdvanceSeconds(static_cast<double>(month) - 61.0);
    EXPECT_EQ(Shown("Notification #2: Record 2: Your cubes / miss you"), 0);
    EXPECT_EQ(Pending(), 1);
    AdvanceSeconds(1.0);
    EXPECT_EQ(Shown("Notification #2: Record 2: Your cubes / miss you"), 1);
    EXPECT_EQ(Pending(), 0);
}

TEST_F(WebNotificationServiceTest, RescheduledCancelledAndDisposedRecordsDoNotComeOut)
{
    {
        WebNotificationService service;
        service.ScheduleNotification(Record(1, 60, "First"));
        service.ScheduleNotification(Record(1, 120, "Replacement"));
        service.ScheduleNotification(Record(2, 60, "Cancelled"));
        service.ScheduleNotification(Record(3, 60, "Due"));
        EXPECT_EQ(Pending(), 3);
        service.CancelNotification(2);
        service.CancelNotification(99); // unknown: nothing happens
        EXPECT_EQ(Pending(), 2);
        AdvanceSeconds(60.0);
        EXPECT_EQ(Shown("Notification #1: First: Your cubes / miss you"), 0);
        EXPECT_EQ(Shown("Notification #2: Cancelled: Your cubes / miss you"), 0);
        EXPECT_EQ(Shown("Notification #3: Due: Your cubes / miss you"), 1);
        AdvanceSeconds(60.0);
        EXPECT_EQ(Shown("Notification #1: Replacement: Your cubes / miss you"), 1);
        service.ScheduleNotification(Record(5, 600, "Cancelled with all"));
        service.ScheduleNotification(Record(6, 600, "Cancelled with all"));
        service.CancelAllNotifications();
        EXPECT_EQ(Pending(), 0);
        service.ScheduleNotification(Record(4, 600, "Disposed"));
        service.Dispose();
        EXPECT_EQ(Pending(), 0);
        service.ScheduleNotification(Record(7, 0, "After disposal"));
        EXPECT_EQ(Pending(), 0);
        service.ScheduleNotification(Record(8, 60, "Outlived"));
    }
    // The service's end takes its records with it.
    EXPECT_EQ(Pending(), 0);
    AdvanceSeconds(3600.0);
    EXPECT_EQ(Shown("Notification #4: Disposed: Your cubes / miss you"), 0);
    EXPECT_EQ(Shown("Notification #7: After disposal: Your cubes / miss you"), 0);
}
} // namespace
} // namespace tessel::sdk
