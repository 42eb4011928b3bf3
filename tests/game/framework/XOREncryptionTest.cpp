/*
 * Tests the two layers that scramble stored text: Base64 on its own, then XOREncryption on top of
 * it. Encrypt XORs the bytes with a repeated key and encodes the result as Base64; Decrypt undoes
 * the steps in reverse and gives an empty optional when the Base64 is malformed. Bytes that decode
 * but are not UTF-8 are replaced, not refused.
 */
#include "game/framework/XOREncryption.h"

#include "engine/core/Random.h"
#include "game/framework/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
} // namespace

TEST(Base64, EncodesAndDecodesTheStandardTestVectors)
{
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, encoded] : vectors)
    {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        const auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, Bytes(plain)) << encoded;
    }
}

TEST(Base64, DecodingRejectsWhatIsNotBase64AndSkipsWhiteSpace)
{
    const std::string_view rejected[] = {
        "Zm9",      // not a whole group
        "Zm9v!",    // outside the alphabet
        "Zm-v",     // URL-safe alphabet is not standard Base64
        "Z===",     // one sextet cannot make a byte
        "Zg=v",     // data after padding inside a group
        "Zg==Zm8=", // data after the closing group
        "=Zm9",     // padding first
        "Zg",       // padding left out
        "\xC3\xA9\xC3\xA9",
    };
    for (std::string_view text : rejected)
    {
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
    }
    // White space is skipped before, between and after the groups.
    const auto spaced = Base64::Decode(" Zm9v\r\nYmFy\t");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(*spaced, Bytes("foobar"));
}

TEST(XOREncryption, EncodeXorsEachByteWithTheRepeatedKeyInPlace)
{
    std::vector<std::uint8_t> bytes = {0x00, 0x01, 0xFF, 0x10, 0x55};
    const std::vector<std::uint8_t> key = {0x0F, 0xF0};
    // The key repeats every two bytes, so the fifth byte meets 0x0F again: 0x55 ^ 0x0F = 0x5A. The
    // returned span views the caller's own buffer, and a second pass with the same key restores
    // it.
    const std::span<std::uint8_t> result = XOREncryption::Encode(bytes, key);
    EXPECT_EQ(result.data(), bytes.data());
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x0F, 0xF1, 0xF0, 0xE0, 0x5A}));
    XOREncryption::Encode(bytes, key);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xFF, 0x10, 0x55}));
}

TEST(XOREncryption, EncryptIsBase64OfTheScrambledBytes)
{
    // 'a' ^ 'k' = 0x0A, 'b' ^ 'k' = 0x09, 'c' ^ 'k' = 0x08.
    EXPECT_EQ(XOREncryption::Encrypt("abc", "k"), "CgkI");
    // Key longer than the text: only its first bytes are used.
    EXPECT_EQ(XOREncryption::Encrypt("abc", "kkkzzz"), "CgkI");
    EXPECT_EQ(XOREncryption::Encrypt("", "key"), "");
}

TEST(XOREncryption, DecryptGivesEveryTextBackWithTheSameKey)
{
    // The texts are valid UTF-8, as an exact round trip requires. The one with a NUL needs its
    // explicit length, or it would end after "nul".
    const std::pair<std::string, std::string> cases[] = {
        {"", "k"},
        {"a", "key"},
        {"{\"CubeSaveInfos\":null,\"Score\":0}", "short"}, // key much shorter than the text
        {"K\xC3\xBC\x62\x65 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "0123456789abcdef0123456789abcdef01234567t3Ss#lQ9"},
        {std::string("nul\0inside", 10), "\x7f"},
        {"same as key", "same as key"}, // scrambles to zero bytes
    };
    for (const auto& [text, key] : cases)
    {
        const std::optional<std::string> back = XOREncryption::Decrypt(XOREncryption::Encrypt(text, key), key);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, text);
    }
}

TEST(XOREncryption, RandomTextsAndKeysRoundTrip)
{
    // The fixed seed repeats the same texts and keys on each run, so a failing round can be
    // reproduced.
    Random random(20240611);
    for (int round = 0; round < 200; ++round)
    {
        std::string text(static_cast<std::size_t>(random.Range(0, 300)), '\0');
        for (char& c : text)
        {
            c = static_cast<char>(random.Range(0x20, 0x7F)); // printable ASCII: valid UTF-8
        }
        // Keys have at least one byte, while texts may be empty.
        std::string key(static_cast<std::size_t>(random.Range(1, 60)), '\0');
        for (char& c : key)
        {
            c = static_cast<char>(random.Range(0, 256));
        }
        const std::string stored = XOREncryption::Encrypt(text, key);
        // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4
        // = 8.
        ASSERT_EQ(stored.size(), (text.size() + 2) / 3 * 4);
        const std::optional<std::string> back = XOREncryption::Decrypt(stored, key);
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(*back, text) << "round " << round;
    }
}

TEST(XOREncryption, DecryptRejectsTextThatIsNotBase64)
{
    // With the spaces skipped, 15 letters and digits remain, which is not a whole number of
    // groups.
    EXPECT_FALSE(XOREncryption::Decrypt("this is not base64", "key").has_value());
    EXPECT_FALSE(XOREncryption::Decrypt("Cgk", "key").has_value());
}

TEST(XOREncryption, DecryptedBytesThatAreNotUtf8ReadAsReplacementCharacters)
{
    // 0xFF XOR 0x00 stays 0xFF, which is no UTF-8.
    const std::optional<std::string> text = XOREncryption::Decrypt("/0E=", std::string_view("\0", 1));
    // "/0E=" decodes to FF 41, and the zero key leaves both bytes as they are.
    ASSERT_TRUE(text.has_value());
    // The literal is split because "A" would otherwise be read as part of the hex escape.
    EXPECT_EQ(*text, "\xEF\xBF\xBD"
                     "A");
}
