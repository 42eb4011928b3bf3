#pragma once
// Hashing for string-keyed maps that can be searched with a std::string_view or a string
// literal without building a std::string for the key (no allocation per look-up).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessel
{
struct StringHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <class ValueType>
using StringMap = std::unordered_map<std::string, ValueType, StringHash, std::equal_to<>>;
} // namespace tessel
