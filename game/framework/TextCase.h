#pragma once
// Upper-casing of UTF-8 text by the invariant rules for the scripts the game's languages
// use: Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic. Characters with no
// single upper-case form (ß, ŉ) and every other script stay as they are; malformed bytes
// come out as U+FFFD.
#include <string>
#include <string_view>

namespace tessel::game
{
class TextCase
{
public:
    static std::string ToUpper(std::string_view utf8);
    static char32_t ToUpper(char32_t codePoint);
};
} // namespace tessel::game
