#pragma once
// UTF-8 decoding for text drawing. Malformed input never stops a string: each bad byte,
// overlong form, surrogate or out-of-range value reads as U+FFFD and decoding goes on.
#include <cstddef>
#include <string>
#include <string_view>

namespace tessel
{
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the code point at `position` and moves `position` past it; false at the end.
bool NextCodePoint(std::string_view text, std::size_t& position, char32_t& codePoint);
// Appends the UTF-8 form of `codePoint`; a lone surrogate (0xD800-0xDFFF) is written in
// the generalised three-byte form, so that text that carried one comes back the same.
void AppendUtf8(std::string& out, char32_t codePoint);
} // namespace tessel
