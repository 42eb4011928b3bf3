/*
 * Tests the helpers that print lists, pick random elements, scramble text with XOR and open links.
 * The random helper draws from the global source, so its test seeds that source and can replay the
 * draws. The text tests check exact values first and then that scrambling twice restores the
 * input. The link test swaps in a recording service for its scope and compares what was opened and
 * what was refused.
 */
#include "game/framework/Utils.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sdk/links/RecordingLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace tessel;
using namespace tessel::game;

TEST(Utils, ListToStringFramesPresentElementsEachFollowedByATab)
{
    EXPECT_EQ(Utils::ListToString(std::vector<int>{1, 2, 3}), "( 1\t2\t3\t )");
    EXPECT_EQ(Utils::ListToString(std::vector<int>{}), "");
    EXPECT_EQ(Utils::ListToString(static_cast<const std::vector<int>*>(nullptr)), "");
    // An empty string counts as present and adds its tab, unlike a null pointer or an empty
    // optional, which are skipped altogether.
    EXPECT_EQ(Utils::ListToString(std::vector<std::string>{"a b", ""}), "( a b\t\t )");
    EXPECT_EQ(Utils::ListToString(std::vector<const char*>{"x", nullptr, "y"}), "( x\ty\t )");
    EXPECT_EQ(Utils::ListToString(std::vector<std::optional<int>>{std::nullopt, 7}), "( 7\t )");
    const int value = 5;
    // Pointer elements print the value they point to, not the address.
    EXPECT_EQ(Utils::ListToString(std::vector<const int*>{nullptr, &value}), "( 5\t )");
    EXPECT_EQ(Utils::ListToString(std::vector<std::shared_ptr<int>>{std::make_shared<int>(9), nullptr}), "( 9\t )");
    // Only missing elements: the frame stays, since the list itself is not empty.
    EXPECT_EQ(Utils::ListToString(std::vector<const char*>{nullptr}), "(  )");
    EXPECT_EQ(Utils::ListToString(std::vector<float>{0.5f}), "( 0.5\t )");
}

TEST(Utils, GetRandomFromListPicksEveryElementAndNothingFromAnEmptyList)
{
    Random::Global().Seed(1234);
    const std::vector<std::string> list = {"a", "b", "c"};
    std::set<std::string> seen;
    std::vector<std::string> firstRun;
    // Two hundred draws make it practically certain that each of three elements turns up, and the
    // fixed seed makes the outcome the same on every run.
    for (int i = 0; i < 200; ++i)
    {
        const std::optional<std::string> pick = Utils::GetRandomFromList(list);
        ASSERT_TRUE(pick.has_value());
        seen.insert(*pick);
        firstRun.push_back(*pick);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    Random::Global().Seed(1234);
    for (const std::string& expected : firstRun)
    {
        ASSERT_EQ(Utils::GetRandomFromList(list), expected); // the seeded source decides
    }
    // An empty or null list gives no value, so the caller can tell it from a picked element.
    EXPECT_FALSE(Utils::GetRandomFromList(std::vector<int>{}).has_value());
    EXPECT_FALSE(Utils::GetRandomFromList(static_cast<const std::vector<int>*>(nullptr)).has_value());
    EXPECT_EQ(Utils::GetRandomFromList(std::vector<int>{42}), 42);
}

TEST(Utils, XorEncryptionScramblesUtf16UnitsWithTheKeysLow16Bits)
{
    // 'A' is 0x41, and 0x41 ^ 1 = 0x40, which is '@'. On the next line the key 0x0101 also changes
    // the high byte: 0x41 becomes 0x0140 and 0x62 becomes 0x0163.
    EXPECT_EQ(Utils::XorEncryption(std::u16string_view(u"A"), 1), u"@");
    EXPECT_EQ(Utils::XorEncryption(std::u16string_view(u"Ab"), 0x0101), u"\u0140\u0163");
    EXPECT_EQ(Utils::XorEncryption(std::u16string_view(u"Hello"), 0x10000), u"Hello"); // low bits all zero
    EXPECT_EQ(Utils::XorEncryption(std::u16string_view(u"Hello"), 0x12345), Utils::XorEncryption(std::u16string_view(u"Hello"), 0x2345));
    // 0x41 ^ 0xFFFF = 0xFFBE.
    EXPECT_EQ(Utils::XorEncryption(std::u16string_view(u"A"), -1), u"\uFFBE"); // -1 keeps 0xFFFF
    EXPECT_FALSE(Utils::XorEncryption(std::u16string_view(u""), 5).has_value());
    EXPECT_FALSE(Utils::XorEncryption(std::string_view(""), 5).has_value());
}

TEST(Utils, XorEncryptionTwiceGivesTheTextBack)
{
    // The texts cover UTF-8 sequences of one to four bytes. The last is U+D7FF, the code point
    // just below the surrogate range.
    const std::string_view texts[] = {"plain ascii", "K\xC3\xBC\x62\x65", "\xE2\x82\xAC and \xF0\x9F\x8E\xB2 dice",
                                      "\xED\x9F\xBF"};
    // 0xD800 turns ASCII into lone surrogates, 0x2000 moves '€' (U+20AC) to U+00AC, and
    // 0xDC00 ^ 0xD800 pairs up halves differently.
    const std::int32_t keys[] = {7, 0xD800, 0x2000, 0x0400, 0xFFFF, 0x7FFF0000, -12345};
    for (std::string_view text : texts)
    {
        // Both passes go through UTF-8, so a unit that becomes a lone surrogate has to survive
        // being written and read again. Replacing it with U+FFFD would lose the text.
        for (std::int32_t key : keys)
        {
            const std::optional<std::string> scrambled = Utils::XorEncryption(text, key);
            ASSERT_TRUE(scrambled.has_value());
            const std::optional<std::string> back = Utils::XorEncryption(*scrambled, key);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, text) << "key " << key;
        }
    }
    // Scrambled ASCII with 0xD800 holds lone surrogates: written in the 3-byte form.
    EXPECT_EQ(Utils::XorEncryption(std::string_view("A"), 0xD800), "\xED\xA1\x81");
    EXPECT_EQ(Utils::XorEncryption(std::string_view("\xff"), 0), "\xEF\xBF\xBD"); // malformed input reads as U+FFFD
}

TEST(Utils, LinksGoThroughTheLinkServiceFromTheBuildSettings)
{
    // While this object lives, links are recorded instead of opened, and the log capture collects
    // the warning for the refused one.
    sdk::ScopedRecordingLinks links;
    LogCapture log;
    Utils::OpenURL("https://tessel.example.org/terms", "Terms");
    Utils::OpenGameStoreUrl();
    Utils::OpenTermsAndPrivacyUrl();
    Utils::OpenSocialPageUrl();
    // The https and market links above are opened. A file link must end up in the refused list and
    // cause the single warning.
    Utils::OpenURL("file:///etc/passwd");
    EXPECT_EQ(links.Service.Opened,
              (std::vector<std::string>{
                  "https://tessel.example.org/terms",
                  "market://details?id=" + std::string(BuildSettings::Get("ApplicationId")),
                  "https://" + std::string(BuildSettings::Get("MakerSiteHost")) + "/policy.html",
                  std::string(BuildSettings::Get("SocialPageUrl")),
              }));
    EXPECT_EQ(links.Service.Refused, std::vector<std::string>{"file:///etc/passwd"});
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}
