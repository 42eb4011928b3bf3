/*
 * Checks TextCase::ToUpper against a table of UTF-8 texts, comparing whole strings so that signs
 * without a capital must come through untouched.
 */
#include "game/framework/TextCase.h"

#include <gtest/gtest.h>

using namespace tessel::game;

TEST(TextCase, UpperCasesLatinGreekAndCyrillicAndLeavesTheRest)
{
    // The bad-byte literals are split because a following "b" or "B" would be read as another hex
    // digit.
    const std::pair<const char*, const char*> cases[] = {
        {"play again", "PLAY AGAIN"},
        {"Счёт: 2048", "СЧЁТ: 2048"},
        {"добро пожаловать", "ДОБРО ПОЖАЛОВАТЬ"},
        {"їжак ґанок", "ЇЖАК ҐАНОК"},
        {"àéîõüÿ", "ÀÉÎÕÜŸ"},
        {"ąčęłńőšž ı", "ĄČĘŁŃŐŠŽ I"},
        {"αβγ ς ά", "ΑΒΓ Σ Ά"},
        {"straße ÷ 5µ", "STRAßE ÷ 5µ"},
        {"日本 \xF0\x9F\x8E\xB2", "日本 \xF0\x9F\x8E\xB2"},
        {"", ""},
        {"a\xFF" "b", "A\xEF\xBF\xBD" "B"}, // a bad byte reads as U+FFFD
    };
    for (const auto& [text, upper] : cases)
    {
        EXPECT_EQ(TextCase::ToUpper(text), upper) << text;
    }
}
