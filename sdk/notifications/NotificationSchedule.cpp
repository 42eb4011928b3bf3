/*
 * Turns scheduled notifications into JSON text and back, and keeps that text in a file. Write
 * passes ToJson's text to AtomicFile; Read loads the file and hands it to FromJson, which builds
 * the records one at a time with RecordFrom. Optional fields are written only when set, so a
 * missing member reads back as unset. One bad value rejects the whole schedule with a text saying
 * why, while an entry without an id is merely skipped.
 */
#include "sdk/notifications/NotificationSchedule.h"

#include "engine/prefs/AtomicFile.h"
#include "sdk/common/LocalTimeText.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace tessel::sdk
{
namespace
{
// The record must have an Id, which is dereferenced unchecked here; ToJson passes over those
// without one.
nlohmann::json RecordJson(const ScheduledNotification& scheduled)
{
    const GameNotification& n = scheduled.Notification;
    nlohmann::json json = {{"id", *n.Id},           {"channel", scheduled.ChannelId}, {"title", n.Title},
                           {"body", n.Body},        {"smallIcon", n.SmallIcon},       {"largeIcon", n.LargeIcon}};
    if (n.DeliveryTime)
    {
        json["deliveryTime"] = LocalTimeText::Format(*n.DeliveryTime);
    }
    if (n.Color)
    {
        json["color"] = {n.Color->R, n.Color->G, n.Color->B, n.Color->A};
    }
    if (n.Subtitle)
    {
        json["subtitle"] = *n.Subtitle;
    }
    if (n.Group)
    {
        json["group"] = *n.Group;
    }
    if (n.BadgeNumber)
    {
        json["badge"] = *n.BadgeNumber;
    }
    return json;
}

// A whole number that `T` holds; none for text, a fraction or a value out of range. The
// library's own get<T>() casts a double to T unchecked, which is undefined past T's range
// (a colour channel of 2e52), and wraps an integer that is too large.
template <typename T> std::optional<T> WholeNumber(const nlohmann::json& value)
{
    // Asked first because is_number_integer is also true for unsigned values, and one above the
    // int64_t range would wrap there. For uint8_t, 255 passes and 256 gives none.
    if (value.is_number_unsigned())
    {
        const std::uint64_t number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? std::optional<T>(static_cast<T>(number))
                                                                                  : std::nullopt;
    }
    // Negative numbers in parsed text arrive here: -1 fits int32_t but lies below the uint8_t
    // minimum of 0.
    if (value.is_number_integer())
    {
        const std::int64_t number = value.get<std::int64_t>();
        return number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                       number <= static_cast<std::int64_t>(std::numeric_limits<T>::max())
                   ? std::optional<T>(static_cast<T>(number))
                   : std::nullopt;
    }
    return std::nullopt;
}

// Throws nlohmann's exceptions on members of the wrong type.
std::optional<ScheduledNotification> RecordFrom(const nlohmann::json& json, std::string& error)
{
    // Leaves `error` untouched, which FromJson takes as a record to skip; the other empty returns
    // set a message and so fail the whole load.
    if (!json.is_object() || !json.contains("id"))
    {
        return std::nullopt;
    }
    ScheduledNotification scheduled;
    GameNotification& n = scheduled.Notification;
    n.Id = WholeNumber<std::int32_t>(json.at("id"));
    if (!n.Id)
    {
        error = fmt::format("a notification has the id {}, not a whole number", json.at("id").dump());
        return std::nullopt;
    }
    // An absent member gives the empty string; one of another type throws, and FromJson turns that
    // into its error.
    scheduled.ChannelId = json.value("channel", std::string());
    n.Title = json.value("title", std::string());
    n.Body = json.value("body", std::string());
    n.SmallIcon = json.value("smallIcon", std::string());
    n.LargeIcon = json.value("largeIcon", std::string());
    if (const auto time = json.find("deliveryTime"); time != json.end())
    {
        n.DeliveryTime = LocalTimeText::Parse(time->get<std::string>());
        if (!n.DeliveryTime)
        {
            error = fmt::format("notification {} has an unreadable delivery time", *n.Id);
            return std::nullopt;
        }
    }
    if (const auto color = json.find("color"); color != json.end())
    {
        if (!color->is_array() || color->size() != 4)
        {
            error = fmt::format("notification {} has a colour of {} channels", *n.Id,
                                color->is_array() ? color->size() : 0);
            return std::nullopt;
        }
        std::uint8_t channels[4] = {};
        for (std::size_t i = 0; i < 4; ++i)
        {
            // Each channel is checked on its own, so [0, 179, 2, 256] is refused rather than
            // wrapped to an alpha of 0.
            const std::optional<std::uint8_t> channel = WholeNumber<std::uint8_t>((*color)[i]);
            if (!channel)
            {
                error = fmt::format("notification {} has a colour channel of {}, not 0 to 255", *n.Id,
                                    (*color)[i].dump());
                return std::nullopt;
            }
            channels[i] = *channel;
        }
        n.Color = NotificationColor{channels[0], channels[1], channels[2], channels[3]};
    }
    if (const auto subtitle = json.find("subtitle"); subtitle != json.end())
    {
        n.Subtitle = subtitle->get<std::string>();
    }
    if (const auto group = json.find("group"); group != json.end())
    {
        n.Group = group->get<std::string>();
    }
    if (const auto badge = json.find("badge"); badge != json.end())
    {
        n.BadgeNumber = WholeNumber<std::int32_t>(*badge);
        if (!n.BadgeNumber)
        {
            error = fmt::format("notification {} has the badge number {}, not a whole number", *n.Id, badge->dump());
            return std::nullopt;
        }
    }
    return scheduled;
}

} // namespace

std::string NotificationSchedule::ToJson(const std::vector<ScheduledNotification>& schedule)
{
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& scheduled : schedule)
    {
        if (scheduled.Notification.Id)
        {
            list.push_back(RecordJson(scheduled));
        }
    }
    // The replace handler writes U+FFFD for bytes that are not valid UTF-8; the default one would
    // throw, and a single bad title would keep the whole schedule from being saved.
    return nlohmann::json{{"notifications", std::move(list)}}.dump(2, ' ', false,
                                                                    nlohmann::json::error_handler_t::replace) +
           "\n";
}

std::optional<std::vector<ScheduledNotification>> NotificationSchedule::FromJson(std::string_view text,
                                                                                 std::string& error)
{
    // With exceptions off, malformed text comes back as a discarded value. Empty text is malformed
    // too, so an empty file is an error while a missing one is an empty schedule.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
    {
        error = "not a JSON object";
        return std::nullopt;
    }
    std::vector<ScheduledNotification> schedule;
    try
    {
        const auto list = json.find("notifications");
        if (list == json.end() || !list->is_array())
        {
            error = "no list of notifications";
            return std::nullopt;
        }
        for (const nlohmann::json& record : *list)
        {
            std::optional<ScheduledNotification> scheduled = RecordFrom(record, error);
            if (!scheduled)
            {
                // `error` has to be empty when the loop starts, since text in it is what tells a
                // damaged record from a skipped one.
                if (!error.empty())
                {
                    return std::nullopt;
                }
                continue;
            }
            // Records keep the order of the text, and two with the same id are both kept.
            schedule.push_back(std::move(*scheduled));
        }
    }
    catch (const nlohmann::json::exception& problem)
    {
        error = problem.what();
        return std::nullopt;
    }
    return schedule;
}

std::optional<std::vector<ScheduledNotification>> NotificationSchedule::Read(const std::filesystem::path& file,
                                                                             std::string& error)
{
    std::error_code code;
    if (!std::filesystem::exists(file, code))
    {
        return std::vector<ScheduledNotification>{};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading through the buffer iterators does not set the stream's own flags, so this catches a
    // file that could not be opened.
    if (!in && !in.eof())
    {
        error = fmt::format("{} cannot be read", file.string());
        return std::nullopt;
    }
    // A fresh string, because FromJson would take text left over in the caller's `error` for a
    // failed record.
    std::string problem;
    std::optional<std::vector<ScheduledNotification>> schedule = FromJson(text, problem);
    if (!schedule)
    {
        error = fmt::format("{} is not a schedule: {}", file.string(), problem);
    }
    return schedule;
}

// The whole schedule is rebuilt on each write, an empty one giving an empty list; the result and
// `error` come from AtomicFile.
bool NotificationSchedule::Write(const std::filesystem::path& file, const std::vector<ScheduledNotification>& schedule,
                                 std::string& error)
{
    return AtomicFile::Replace(file, ToJson(schedule), error);
}
} // namespace tessel::sdk
