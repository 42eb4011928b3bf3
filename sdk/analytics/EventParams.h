#pragma once
// The parameters of an analytics event: text keys with text or integer values, kept in
// the order they were first set (setting a key again replaces its value in place).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tessel::sdk
{
using EventValue = std::variant<std::string, std::int64_t>;

class EventParams
{
public:
    using Entry = std::pair<std::string, EventValue>;

    EventParams() = default;
    EventParams(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
        {
            Set(entry.first, entry.second);
        }
    }

    void Set(std::string_view key, EventValue value)
    {
        for (Entry& entry : Entries)
        {
            if (entry.first == key)
            {
                entry.second = std::move(value);
                return;
            }
        }
        Entries.emplace_back(std::string(key), std::move(value));
    }
    // The value under `key`, or nullptr.
    const EventValue* Find(std::string_view key) const
    {
        for (const Entry& entry : Entries)
        {
            if (entry.first == key)
            {
                return &entry.second;
            }
        }
        return nullptr;
    }
    const std::vector<Entry>& GetEntries() const { return Entries; }
    std::size_t Size() const { return Entries.size(); }
    bool Empty() const { return Entries.empty(); }

    friend bool operator==(const EventParams&, const EventParams&) = default;

private:
    std::vector<Entry> Entries;
};
} // namespace tessel::sdk
