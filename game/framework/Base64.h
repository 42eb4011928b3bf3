#pragma once
// Standard Base64 (RFC 4648 alphabet "A-Z a-z 0-9 + /", '=' padding), as the saved game is
// stored. Decoding takes text from outside: it skips ASCII white space, wants complete
// groups of four with padding only at the end, and answers nothing for anything else.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
class Base64
{
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Nothing when `text` is not Base64.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};
} // namespace tessel::game
