/*
 * Keeps a two-level map from type to identifier to shared item, and answers queries and
 * withdrawals from it. Remove and Has find their item through the two-string Get, so its checks
 * for empty strings and an absent map cover them too.
 */
#include "game/framework/ItemStore.h"

namespace tessel::game
{
void ItemStore::Add(const std::shared_ptr<Item>& item)
{
    if (!item)
    {
        return;
    }
    if (!Data)
    {
        Data.emplace();
    }
    auto type = Data->find(item->Type);
    if (type == Data->end())
    {
        (*Data)[item->Type].emplace(item->UID, item);
        return;
    }
    auto stored = type->second.find(item->UID);
    if (stored == type->second.end())
    {
        // The caller's object itself goes in, so later changes made through its pointer show in
        // the store.
        type->second.emplace(item->UID, item);
        return;
    }
    // The stored MaxAmount is left alone. Adding 3 to a stored 5 gives 8.
    stored->second->Amount += item->Amount;
}

ItemStore::ItemsById* ItemStore::Get(std::string_view type)
{
    if (type.empty() || !Data)
    {
        return nullptr;
    }
    auto found = Data->find(type);
    return found == Data->end() ? nullptr : &found->second;
}

std::shared_ptr<Item> ItemStore::Get(std::string_view type, std::string_view uid) const
{
    if (type.empty() || uid.empty() || !Data)
    {
        return nullptr;
    }
    auto items = Data->find(type);
    if (items == Data->end())
    {
        return nullptr;
    }
    auto found = items->second.find(uid);
    return found == items->second.end() ? nullptr : found->second;
}

std::shared_ptr<Item> ItemStore::Get(const Item* item) const
{
    return item ? Get(item->Type, item->UID) : nullptr;
}

bool ItemStore::Remove(std::string_view type, std::string_view uid, std::int32_t amount,
                       std::shared_ptr<Item>& remaining)
{
    // Cleared first so that the failing return below cannot leave an item from an earlier call in
    // the output.
    remaining.reset();
    std::shared_ptr<Item> stored = Get(type, uid);
    if (!stored || stored->Amount < amount)
    {
        return false;
    }
    // The amount was compared before this subtraction: with 5 stored, a request for 6 has been
    // refused, and a request for 2 leaves 3.
    stored->Amount -= amount;
    remaining = std::move(stored);
    return true;
}

bool ItemStore::Remove(const Item* item, std::shared_ptr<Item>& remaining)
{
    if (!item)
    {
        remaining.reset();
        return false;
    }
    return Remove(item->Type, item->UID, item->Amount, remaining);
}

bool ItemStore::Has(std::string_view type, std::string_view uid, std::int32_t amount) const
{
    const std::shared_ptr<Item> stored = Get(type, uid);
    return stored && stored->Amount >= amount;
}

bool ItemStore::Has(const Item* item) const { return item && Has(item->Type, item->UID, item->Amount); }
} // namespace tessel::game
