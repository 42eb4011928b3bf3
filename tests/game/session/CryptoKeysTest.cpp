/*
 * Checks how the text behind the save keys is made and kept. A random GUID is created the first
 * time a key is needed and stored in the preferences, and each key is that text followed by the
 * first characters of a build setting. The two stores must agree on the same key, since both read
 * the one stored text.
 */
#include "game/session/CryptoKeys.h"

#include "engine/core/BuildSettings.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/framework/Constants.h"
#include "game/session/CustomPersist.h"
#include "game/session/Persistence.h"
#include "tests/game/session/SessionTestAccess.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

using namespace tessel;
using namespace tessel::game;

namespace
{
bool IsVersion4Guid(const std::string& text)
{
    // The third group must start with 4 and the fourth with 8, 9, a or b. Uppercase digits do not
    // match.
    static const std::regex Form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(text, Form);
}

std::string Suffix(std::size_t length) { return std::string(BuildSettings::Get("SaveKeySuffix").substr(0, length)); }
} // namespace

TEST(CryptoKeys, GuidsAreVersion4InLowercaseAndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i)
    {
        const std::string guid = CryptoKeys::NewGuidText();
        ASSERT_EQ(guid.size(), 36u);
        ASSERT_TRUE(IsVersion4Guid(guid)) << guid;
        // The set drops duplicates, so a final size of 500 means no GUID came twice.
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST(CryptoKeys, InstallationTextIsCreatedOnceAndKept)
{
    ScopedInMemoryPrefs prefs;
    ASSERT_EQ(BuildSettings::Get("SaveKeySuffix").size(), CryptoKeys::SaveGameSuffixLength);

    // Asking for the key is what creates the stored text, so this has to come before the read
    // below.
    const std::string preferenceKey = PersistenceTestAccess::CryptoKey();
    const std::string guid = Prefs::GetString(Constants::UserPrefKeys::UserEKey, "");
    ASSERT_TRUE(IsVersion4Guid(guid)) << guid;
    EXPECT_EQ(preferenceKey, guid + Suffix(11));
    // 36 characters of GUID and 11 of suffix.
    EXPECT_EQ(preferenceKey.size(), 47u);
    EXPECT_EQ(CustomPersistTestAccess::CryptoKey(), preferenceKey);
    EXPECT_EQ(PersistenceTestAccess::CryptoKey(), preferenceKey);
    EXPECT_EQ(CryptoKeys::InstallationKeyText(), guid);
    EXPECT_EQ(CryptoKeys::MakeCryptoKey(CryptoKeys::SaveGameSuffixLength), guid + Suffix(12));
    EXPECT_EQ(Prefs::GetString(Constants::UserPrefKeys::UserEKey, ""), guid);
}

TEST(CryptoKeys, ExistingInstallationTextIsUsedAsItIs)
{
    ScopedInMemoryPrefs prefs;
    Prefs::SetString(Constants::UserPrefKeys::UserEKey, "from-an-earlier-run");
    // The stored text is taken without checking its form.
    EXPECT_EQ(CustomPersistTestAccess::CryptoKey(), "from-an-earlier-run" + Suffix(11));
    EXPECT_EQ(Prefs::GetString(Constants::UserPrefKeys::UserEKey, ""), "from-an-earlier-run");

    // Clearing the store loses the installation text: a new one is made.
    Prefs::DeleteAll();
    const std::string renewed = CryptoKeys::InstallationKeyText();
    EXPECT_TRUE(IsVersion4Guid(renewed));
}
