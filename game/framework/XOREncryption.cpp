/*
 * Scrambles text with a repeating key and wraps the result in Base64, or undoes both steps in
 * reverse order. Encrypt and Decrypt share the in-place Encode, which works for both directions
 * because a second XOR with the same key cancels the first.
 */
#include "game/framework/XOREncryption.h"

#include "engine/render/text/Utf8.h"
#include "game/framework/Base64.h"

#include <cassert>
#include <vector>

namespace tessel::game
{
namespace
{
// A view without a copy; the text must outlive the returned span.
std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}


// Text handed on from here is valid UTF-8 whatever the bytes were (another key gives noise).
std::string ReadAsUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t position = 0;
    char32_t codePoint = 0;
    while (NextCodePoint(bytes, position, codePoint))
    {
        AppendUtf8(text, codePoint);
    }
    return text;
}
} // namespace

std::span<std::uint8_t> XOREncryption::Encode(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key)
{
    assert(!key.empty() && "XOR key must not be empty");
    if (key.empty())
    {
        // With assertions compiled out, an empty key leaves the bytes unchanged and avoids a
        // remainder by zero.
        return bytes;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // With a 3-byte key, byte 4 uses key[1].
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ key[i % key.size()]);
    }
    return bytes;
}

std::span<std::uint8_t> XOREncryption::Encode(std::span<std::uint8_t> bytes, std::string_view key)
{
    return Encode(bytes, AsBytes(key));
}

std::string XOREncryption::Encrypt(std::string_view value, std::string_view key)
{
    // Works on a copy, as Encode overwrites its input.
    std::vector<std::uint8_t> bytes(value.begin(), value.end());
    Encode(bytes, key);
    return Base64::Encode(bytes);
}

std::optional<std::string> XOREncryption::Decrypt(std::string_view value, std::string_view key)
{
    std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(value);
    if (!bytes)
    {
        // Only bad Base64 gives nothing; a different key still yields text.
        return std::nullopt;
    }
    Encode(*bytes, key);
    return ReadAsUtf8(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}
} // namespace tessel::game
