/*
 * Checks the static Prefs interface, whose current store is shared by the whole process. Tests
 * therefore call Close to start or finish with nothing open, and a scoped object swaps in a memory
 * store and puts the previous one back when it ends.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

using namespace tessel;
using tessel::test::TempFolder;

TEST(Prefs, WithoutAnOpenStoreAnEmptyInMemoryOneServes)
{
    LogCapture capture;
    // An earlier test in the same process may have left a store open, and its entries would spoil
    // the default expected below.
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsPersistent());
    EXPECT_EQ(Prefs::GetInt("k", 4), 4);
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetInt("k", 4), 5);
    // Closing drops the memory store with its entries.
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_EQ(capture.Records().size(), 0u);
}

TEST(Prefs, OpenedFolderKeepsEntriesAcrossCloseAndOpen)
{
    TempFolder temp;
    // Neither folder exists yet, so Open has to create both levels.
    const std::filesystem::path folder = temp.Path() / "nested" / "data";
    Prefs::Open(folder);
    EXPECT_TRUE(Prefs::IsPersistent());
    Prefs::SetInt("i", -3);
    Prefs::SetFloat("f", 0.5f);
    Prefs::SetString("s", "text");
    Prefs::SetString("gone", "x");
    Prefs::DeleteKey("gone");
    Prefs::Close();
    // After Close the lookup falls to an empty memory store, although the entry is still on disk.
    EXPECT_FALSE(Prefs::HasKey("i"));

    Prefs::Open(folder);
    EXPECT_EQ(Prefs::GetInt("i", 0), -3);
    EXPECT_EQ(Prefs::GetFloat("f", 0.0f), 0.5f);
    EXPECT_EQ(Prefs::GetString("s", ""), "text");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    Prefs::DeleteAll();
    // Opens again without a Close in between; the deletion must already be in the file.
    Prefs::Open(folder);
    EXPECT_FALSE(Prefs::HasKey("i"));
    Prefs::Close();
}

TEST(Prefs, ScopedInMemoryStoreHidesAndRestoresTheCurrentOne)
{
    Prefs::OpenInMemory();
    Prefs::SetString("outer", "kept");
    // Comparing addresses proves that the same store object returns after the scope, not another
    // one with equal entries.
    PrefStore* outerStore = &Prefs::Store();
    {
        ScopedInMemoryPrefs scoped;
        EXPECT_NE(&Prefs::Store(), outerStore);
        EXPECT_FALSE(Prefs::HasKey("outer"));
        Prefs::SetString("inner", "temporary");
        // Clears the scoped store only; "outer" must survive this. The entry is then written again
        // for the nested check.
        Prefs::DeleteAll();
        Prefs::SetString("inner", "temporary");
        {
            ScopedInMemoryPrefs nested;
            EXPECT_FALSE(Prefs::HasKey("inner"));
        }
        EXPECT_TRUE(Prefs::HasKey("inner"));
    }
    EXPECT_EQ(&Prefs::Store(), outerStore);
    EXPECT_EQ(Prefs::GetString("outer", ""), "kept");
    EXPECT_FALSE(Prefs::HasKey("inner"));
    Prefs::Close();
    {
        // With nothing current, the scope ends with nothing current again.
        ScopedInMemoryPrefs scoped;
        Prefs::SetInt("x", 1);
    }
    EXPECT_FALSE(Prefs::HasKey("x"));
}
