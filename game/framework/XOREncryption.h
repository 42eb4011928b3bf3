#pragma once
// The scrambler of stored records: bytes XOR a repeated key, carried as Base64 text.
// Scrambling and unscrambling are the same operation. Keys must not be empty.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessel::game
{
class XOREncryption
{
public:
    // Base64 of the bytes of `value` XOR the bytes of `key`.
    static std::string Encrypt(std::string_view value, std::string_view key);
    // The bytes of the Base64 text `value` XOR the bytes of `key`, read as UTF-8 (a
    // malformed sequence reads as U+FFFD). Nothing when `value` is not Base64.
    static std::optional<std::string> Decrypt(std::string_view value, std::string_view key);
    // In place: byte i becomes byte i XOR key[i % key size]. Returns `bytes`.
    static std::span<std::uint8_t> Encode(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key);
    static std::span<std::uint8_t> Encode(std::span<std::uint8_t> bytes, std::string_view key);
};
} // namespace tessel::game
