#pragma once
// A counted thing of the item store: a type (its group), an identifier unique within the
// type, an amount and a capacity. The capacity is carried along by copies and arithmetic
// and never enforced.
#include <cstdint>
#include <string>

namespace tessel::game
{
class Item
{
public:
    std::string Type;
    std::string UID;
    std::int32_t Amount = 0;
    std::int32_t MaxAmount = 0;

    Item() = default;
    Item(std::string type, std::string uid, std::int32_t amount);
    // A copy of all four fields of `other`; an empty item when it is null.
    explicit Item(const Item* other);

    // A copy of the left item whose Amount and MaxAmount are the sum / the difference of both.
    friend Item operator+(const Item& left, const Item& right);
    friend Item operator-(const Item& left, const Item& right);
};
} // namespace tessel::game
