/*
 * Feeds byte strings to NextCodePoint and compares the code points that come out. Decode keeps the
 * position between calls and collects results until the function returns false. In the cases here
 * a malformed sequence gives a single U+FFFD, and the valid text after it is still decoded.
 */
#include "engine/render/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

namespace
{
std::u32string Decode(std::string_view text)
{
    std::u32string out;
    std::size_t position = 0;
    char32_t codePoint = 0;
    // Each successful call must move the position forward, or this loop would never end.
    while (NextCodePoint(text, position, codePoint))
    {
        out.push_back(codePoint);
    }
    return out;
}

struct Utf8Case
{
    const char* Name;
    std::string Bytes;
    std::u32string Expected;
};
} // namespace

TEST(Utf8Test, DecodesEveryLengthAndReplacesMalformedBytesWithoutStopping)
{
    // Some literals are split because a hex escape takes every hex digit after it: "\xFFb" would
    // be read as one escape.
    const std::vector<Utf8Case> cases = {
        {"ascii", "A1 ", U"A1 "},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"icon in the private-use area", "\xEF\x87\xA2", U"\uF1E2"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"invalid lead byte", "a\xFF" "b", U"a\uFFFD" "b"},
        {"stray continuation", "\x80" "x", U"\uFFFD" "x"},
        {"truncated sequence", "\xE2\x82" "x", U"\uFFFD" "x"},
        {"truncated at the end", "x\xE2", U"x\uFFFD"},
        {"overlong form", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
    };
    for (const Utf8Case& c : cases)
    {
        EXPECT_EQ(Decode(c.Bytes), c.Expected) << c.Name;
    }
}
