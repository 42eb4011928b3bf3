/*
 * Converts between UTF-8 bytes and code points, one code point per call, with no state beyond the
 * caller's position and output string.
 */
#include "engine/render/text/Utf8.h"

namespace tessel
{
bool NextCodePoint(std::string_view text, std::size_t& position, char32_t& codePoint)
{
    if (position >= text.size())
    {
        return false;
    }
    // The position moves before any check, so each call that returns true consumes at least one
    // byte and a decoding loop must end.
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80)
    {
        codePoint = lead;
        return true;
    }
    int continuation = 0;
    char32_t value = 0;
    // The smallest value that needs this sequence length. Anything below it is overlong: C0 80
    // decodes to 0, under 0x80, and is replaced.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        continuation = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        continuation = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        continuation = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        codePoint = ReplacementCharacter; // a stray continuation byte or an invalid lead
        return true;
    }
    for (int i = 0; i < continuation; ++i)
    {
        // The byte that breaks the sequence is not consumed: E2 41 yields U+FFFD, then 'A' on the
        // next call.
        if (position >= text.size() || (static_cast<unsigned char>(text[position]) & 0xC0) != 0x80)
        {
            codePoint = ReplacementCharacter; // truncated: the next byte starts afresh
            return true;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (static_cast<unsigned char>(text[position++]) & 0x3F);
    }
    // The whole sequence is consumed by now, so ED A0 80, a surrogate, gives one replacement and
    // not three.
    const bool bSurrogate = value >= 0xD800 && value <= 0xDFFF;
    codePoint = (value < minimum || value > 0x10FFFF || bSurrogate) ? ReplacementCharacter : value;
    return true;
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out.push_back(static_cast<char>(codePoint));
    }
    else if (codePoint < 0x800)
    {
        // 0xE9 becomes C3 A9: the upper bits go in the lead byte, the low six in the continuation.
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}
} // namespace tessel
