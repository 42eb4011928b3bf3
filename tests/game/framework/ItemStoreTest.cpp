/*
 * Checks the item value type and the store that files items by type and then by identifier. The
 * store shares ownership of what it is given: the first object added under a key stays there and
 * is changed in place, so the tests watch amounts through their own pointers. Failed lookups and
 * removals are reported by null or false.
 */
#include "game/framework/ItemStore.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tessel::game;

TEST(Item, CopiesAndArithmeticCarryEveryField)
{
    Item coins("currency", "coin", 7);
    EXPECT_EQ(coins.MaxAmount, 0);
    coins.MaxAmount = 10;
    const Item copy(&coins);
    EXPECT_EQ(copy.Type, "currency");
    EXPECT_EQ(copy.UID, "coin");
    EXPECT_EQ(copy.Amount, 7);
    EXPECT_EQ(copy.MaxAmount, 10);
    // The cast selects the pointer constructor; a null source gives an empty item.
    const Item none(static_cast<const Item*>(nullptr));
    EXPECT_TRUE(none.Type.empty());
    EXPECT_EQ(none.Amount, 0);

    Item other("gems", "ruby", 3); // the right side's type and identifier do not matter
    other.MaxAmount = 4;
    const Item sum = coins + other;
    EXPECT_EQ(sum.Type, "currency");
    EXPECT_EQ(sum.UID, "coin");
    // Amounts give 7 + 3 = 10 and limits 10 + 4 = 14; the difference below works the same way, 7 -
    // 3 = 4 and 10 - 4 = 6.
    EXPECT_EQ(sum.Amount, 10);
    EXPECT_EQ(sum.MaxAmount, 14);
    const Item difference = coins - other;
    EXPECT_EQ(difference.Amount, 4);
    EXPECT_EQ(difference.MaxAmount, 6);
    EXPECT_EQ(coins.Amount, 7); // operands untouched
}

TEST(ItemStore, AddKeepsTheFirstObjectAndSumsLaterAmounts)
{
    ItemStore store;
    // The outer dictionary does not exist until a real item is added, and adding null does not
    // create it.
    EXPECT_FALSE(store.Data.has_value());
    store.Add(nullptr);
    EXPECT_FALSE(store.Data.has_value());

    auto first = std::make_shared<Item>("perk", "bomb", 3);
    first->MaxAmount = 9;
    auto second = std::make_shared<Item>("perk", "bomb", 2);
    second->MaxAmount = 100;
    store.Add(first);
    store.Add(second);
    EXPECT_EQ(store.Get("perk", "bomb"), first);
    EXPECT_EQ(first->Amount, 5);
    EXPECT_EQ(first->MaxAmount, 9); // only the amount is added
    EXPECT_EQ(second->Amount, 2);

    auto doubler = std::make_shared<Item>("perk", "doubler", 1);
    store.Add(doubler);
    store.Add(std::make_shared<Item>("skin", "gold", 1));

    // A type's dictionary is the store's own.
    ItemStore::ItemsById* perks = store.Get("perk");
    ASSERT_NE(perks, nullptr);
    EXPECT_EQ(perks->size(), 2u);
    // Erasing through the returned pointer changes the store, so the lookup that follows finds
    // nothing.
    perks->erase("doubler");
    EXPECT_EQ(store.Get("perk", "doubler"), nullptr);

    EXPECT_EQ(store.Get(""), nullptr);
    EXPECT_EQ(store.Get("hat"), nullptr);
    EXPECT_EQ(store.Get("perk", ""), nullptr);
    EXPECT_EQ(store.Get("", "bomb"), nullptr);
    EXPECT_EQ(store.Get(static_cast<const Item*>(nullptr)), nullptr);
    // Only the type and identifier of a probe are used to find the item; its amount of 0 plays no
    // part.
    const Item probe("skin", "gold", 0);
    EXPECT_NE(store.Get(&probe), nullptr);
}

TEST(ItemStore, RemoveAndHasNeedEnough)
{
    ItemStore store;
    auto bombs = std::make_shared<Item>("perk", "bomb", 4);
    store.Add(bombs);

    // Holding exactly the amount asked for is enough: 4 covers 4 but not 5.
    EXPECT_TRUE(store.Has("perk", "bomb", 4));
    EXPECT_FALSE(store.Has("perk", "bomb", 5));
    // Asking for zero still needs an item to exist under that key.
    EXPECT_FALSE(store.Has("perk", "", 0));
    EXPECT_FALSE(store.Has(nullptr));

    // Starts as a non-null item so that the null seen after the failed removal proves Remove
    // cleared it.
    std::shared_ptr<Item> remaining = std::make_shared<Item>();
    EXPECT_FALSE(store.Remove("perk", "bomb", 5, remaining));
    EXPECT_EQ(remaining, nullptr);
    EXPECT_EQ(bombs->Amount, 4);
    EXPECT_FALSE(store.Remove("perk", "doubler", 1, remaining));
    EXPECT_FALSE(store.Remove(nullptr, remaining));

    EXPECT_TRUE(store.Remove("perk", "bomb", 4, remaining));
    // The output is the stored object itself, not a copy.
    EXPECT_EQ(remaining, bombs);
    EXPECT_EQ(bombs->Amount, 0);
    EXPECT_EQ(store.Get("perk", "bomb"), bombs); // an emptied item stays stored
    EXPECT_TRUE(store.Has("perk", "bomb", 0));

    const Item one("perk", "bomb", 1);
    // The emptied item goes from 0 to 1 because the new object is only added into it; the removal
    // then takes its amount from the probe and brings it back to 0.
    store.Add(std::make_shared<Item>(one));
    EXPECT_TRUE(store.Has(&one));
    EXPECT_TRUE(store.Remove(&one, remaining));
    EXPECT_EQ(bombs->Amount, 0);
}
