/*
 * Converts bytes to Base64 text and back, working through 24-bit groups of three bytes or four
 * characters. Both directions rest on Alphabet: Encode indexes it by six-bit value, and Decode
 * uses the reverse table built from it at compile time. Decode makes one pass, counting the
 * characters and padding of the current group, and gives up as soon as the form is broken.
 */
#include "game/framework/Base64.h"

#include <array>

namespace tessel::game
{
namespace
{
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The markers are negative so that they cannot collide with the sextet values 0 to 63.
constexpr std::int8_t Invalid = -1;
constexpr std::int8_t Padding = -2;
constexpr std::int8_t Space = -3;

constexpr std::array<std::int8_t, 256> MakeDecodeTable()
{
    std::array<std::int8_t, 256> table{};
    for (std::int8_t& value : table)
    {
        // Left at zero, unlisted characters would decode like 'A'.
        value = Invalid;
    }
    for (int i = 0; i < 64; ++i)
    {
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    }
    table[static_cast<unsigned char>('=')] = Padding;
    for (char c : {' ', '\t', '\n', '\r'})
    {
        table[static_cast<unsigned char>(c)] = Space;
    }
    return table;
}
constexpr std::array<std::int8_t, 256> DecodeTable = MakeDecodeTable();
} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // Rounds up to whole groups, which is the exact length: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        // The bytes 1, 2, 3 form 0x010203, whose sextets 0, 16, 8, 3 give "AQID".
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text.push_back(Alphabet[(group >> 18) & 63]);
        text.push_back(Alphabet[(group >> 12) & 63]);
        text.push_back(Alphabet[(group >> 6) & 63]);
        text.push_back(Alphabet[group & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1)
    {
        // One byte fills a sextet and two bits of the next: 255 gives 63 and 48, so "/w==".
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        text.push_back(Alphabet[(group >> 18) & 63]);
        text.push_back(Alphabet[(group >> 12) & 63]);
        text.append("==");
    }
    else if (rest == 2)
    {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        text.push_back(Alphabet[(group >> 18) & 63]);
        text.push_back(Alphabet[(group >> 12) & 63]);
        text.push_back(Alphabet[(group >> 6) & 63]);
        text.push_back('=');
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int filled = 0;  // sextets in the current group, padding included
    int padding = 0; // '=' seen; only more '=' may follow one
    for (const char c : text)
    {
        // The cast matters where char is signed: a byte above 127 would otherwise be a negative
        // index.
        const std::int8_t value = DecodeTable[static_cast<unsigned char>(c)];
        if (value == Space)
        {
            continue;
        }
        if (value == Invalid)
        {
            return std::nullopt;
        }
        if (value == Padding)
        {
            // "xx==" and "xxx=" are the only padded groups.
            if (filled < 2)
            {
                // A single sextet holds six bits, too few for a byte.
                return std::nullopt;
            }
            ++padding;
            // Shifting in zeros keeps the data bits at the top, where the byte extraction below
            // expects them.
            group <<= 6;
        }
        else
        {
            if (padding > 0)
            {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        if (++filled == 4)
        {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            if (padding < 2)
            {
                bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            }
            if (padding < 1)
            {
                bytes.push_back(static_cast<std::uint8_t>(group));
            }
            group = 0;
            filled = 0;
            if (padding > 0)
            {
                // Padding closes the text: a later group would be data after the end.
                padding = 3;
            }
        }
    }
    // A group was left incomplete. Empty or all-blank text passes and yields an empty vector.
    if (filled != 0)
    {
        return std::nullopt;
    }
    return bytes;
}
} // namespace tessel::game
