/*
 * Maps single code points to capitals through range rules and a few exceptions, and applies that
 * map to whole strings by decoding, converting and re-encoding them one code point at a time. The
 * order of the tests matters, because the exceptions must be met before the wider ranges that
 * contain them.
 */
#include "game/framework/TextCase.h"

#include "engine/render/text/Utf8.h"

namespace tessel::game
{
namespace
{
// In the paired blocks capitals and small letters alternate, so parity tells them apart.
bool IsOdd(char32_t c) { return (c & 1u) != 0; }
} // namespace

char32_t TextCase::ToUpper(char32_t c)
{
    if (c < 0x80)
    {
        return c >= 'a' && c <= 'z' ? c - 0x20 : c;
    }
    // Latin-1 Supplement.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    {
        // 0xE9 becomes 0xC9; 0xF7, excluded above, is the division sign.
        return c - 0x20;
    }
    if (c == 0xFF)
    {
        // The capital of this letter lies outside Latin-1.
        return 0x178;
    }
    if (c == 0x131)
    {
        return 'I'; // dotless i, which the pair rule below would give its dotted capital
    }
    // Latin Extended-A: pairs of capital and small letters, the small one second.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    {
        return IsOdd(c) ? c - 1 : c;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    {
        // Here capitals are odd: 0x13A becomes 0x139, and 0x139 stays.
        return IsOdd(c) ? c : c - 1;
    }
    if (c == 0x17F)
    {
        return 'S'; // long s
    }
    // Greek.
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB))
    {
        return c - 0x20;
    }
    switch (c)
    {
    case 0x3C2: return 0x3A3; // final sigma
    case 0x3AC: return 0x386;
    case 0x3AD: return 0x388;
    case 0x3AE: return 0x389;
    case 0x3AF: return 0x38A;
    case 0x3CC: return 0x38C;
    case 0x3CD: return 0x38E;
    case 0x3CE: return 0x38F;
    default: break;
    }
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F)
    {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F)
    {
        return c - 0x50;
    }
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
    {
        return IsOdd(c) ? c - 1 : c;
    }
    if (c >= 0x4C1 && c <= 0x4CE)
    {
        return IsOdd(c) ? c : c - 1;
    }
    if (c == 0x4CF)
    {
        // Its capital stands before the pairs of the previous rule, so neither parity rule fits.
        return 0x4C0;
    }
    return c;
}

std::string TextCase::ToUpper(std::string_view utf8)
{
    std::string upper;
    // Only an estimate: dotless i shrinks from two bytes to one.
    upper.reserve(utf8.size());
    std::size_t position = 0;
    char32_t codePoint = 0;
    while (NextCodePoint(utf8, position, codePoint))
    {
        AppendUtf8(upper, ToUpper(codePoint));
    }
    return upper;
}
} // namespace tessel::game
