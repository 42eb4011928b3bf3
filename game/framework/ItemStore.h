#pragma once
// Items grouped by type, then by identifier. The store keeps the item objects it is given
// (shared, not copied): an item added under a new identifier is the stored one, and a
// later Add of the same type and identifier only adds its amount to it. A missing item
// (null) is ignored by Add and answered with nothing or false elsewhere.
#include "game/framework/Item.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::game
{
class ItemStore
{
public:
    using ItemsById = std::map<std::string, std::shared_ptr<Item>, std::less<>>;

    // Type → identifier → item; created by the first Add.
    std::optional<std::map<std::string, ItemsById, std::less<>>> Data;

    void Add(const std::shared_ptr<Item>& item);

    // Every item of `type`, shared with the store; nullptr for an empty or unknown type.
    ItemsById* Get(std::string_view type);
    // The stored item; nullptr when either string is empty or it is not stored.
    std::shared_ptr<Item> Get(std::string_view type, std::string_view uid) const;
    std::shared_ptr<Item> Get(const Item* item) const;

    // Lowers the stored item's amount by `amount` when both strings are not empty, it is
    // stored and holds at least that much; `remaining` is then the stored item (it stays
    // stored at amount 0). Otherwise false, `remaining` empty and nothing changes.
    bool Remove(std::string_view type, std::string_view uid, std::int32_t amount, std::shared_ptr<Item>& remaining);
    bool Remove(const Item* item, std::shared_ptr<Item>& remaining);

    // True when both strings are not empty and the stored item holds at least `amount`.
    bool Has(std::string_view type, std::string_view uid, std::int32_t amount) const;
    bool Has(const Item* item) const;
};
} // namespace tessel::game
