/*
 * Builds items from parts or from another item, and does arithmetic on a copy of the left operand,
 * whose Type and UID the result keeps.
 */
#include "game/framework/Item.h"

#include <utility>

namespace tessel::game
{
Item::Item(std::string type, std::string uid, std::int32_t amount)
    : Type(std::move(type)), UID(std::move(uid)), Amount(amount)
{
}

Item::Item(const Item* other)
{
    if (other)
    {
        *this = *other;
    }
}

Item operator+(const Item& left, const Item& right)
{
    Item sum(&left);
    sum.Amount = left.Amount + right.Amount;
    sum.MaxAmount = left.MaxAmount + right.MaxAmount;
    return sum;
}

Item operator-(const Item& left, const Item& right)
{
    Item difference(&left);
    // Nothing clamps the result: 3 minus 5 gives an Amount of -2.
    difference.Amount = left.Amount - right.Amount;
    difference.MaxAmount = left.MaxAmount - right.MaxAmount;
    return difference;
}
} // namespace tessel::game
