// Damaged stores the open check must catch, and what is carried over from them.
#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <string>

using namespace tessel;
using tessel::test::ReadFile;
using tessel::test::TempFolder;
using tessel::test::WriteFile;

namespace
{
int CountErrors(const LogCapture& capture, const std::string& part)
{
    int count = 0;
    for (const LogRecord& record : capture.Records())
    {
        count += record.Level == LogLevel::Error && record.Message.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

void Exec(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string FirstValue(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
    {
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Changes the key "SI" to "SJ" inside the key index's page only, leaving the table as it was:
// two bytes of the file, and the index no longer finds "SI".
void DamageKeyIndex(const std::filesystem::path& file)
{
    const int page = std::stoi(FirstValue(file, "SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
    const int pageSize = std::stoi(FirstValue(file, "PRAGMA page_size"));
    std::string bytes = ReadFile(file);
    const std::size_t begin = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
    ASSERT_LE(begin + static_cast<std::size_t>(pageSize), bytes.size());
    // The cell of "SI" sits after a one-byte header-length, type codes of text(2) and the rowid.
    const std::size_t at = bytes.find("SI", begin);
    ASSERT_LT(at, begin + static_cast<std::size_t>(pageSize)) << "no key SI in the index page";
    bytes[at + 1] = 'J';
    WriteFile(file, bytes);
}
} // namespace

TEST(PrefStoreDamage, DamagedKeyIndexIsCaughtAtOpenAndEveryReadableEntryCarriedOver)
{
    struct Case
    {
        const char* Name;
        bool bEarlierWriteAfterDamage; // a second "SI" row, as a write through the damaged index makes
    };
    for (const Case c : {Case{"index damaged", false}, Case{"index damaged, then SI written again", true}})
    {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / PrefStore::FileName;
        {
            auto store = PrefStore::OpenInFolder(folder.Path());
            store->SetString("MB280XGHJ", "0f6c35b2-58d6-4c8f-a0a3-2f1d1d3e3a11");
            store->SetString("SI", "old game");
            store->SetInt("Lang", 3);
            store->SetFloat("SOUND_VOLUME", 0.5f);
        }
        DamageKeyIndex(file);
        if (c.bEarlierWriteAfterDamage)
        {
            // The conflict target does not see the old row through the index: a plain insert succeeds.
            Exec(file, "INSERT INTO prefs(key, type, value) VALUES('SI', 'string', 'new game') "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
            ASSERT_EQ(FirstValue(file, "SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'SI'"), "2");
        }

        WallClock::ScopedOverride clock(DateTime{2027, 1, 4, 6, 30, 0});
        LogCapture capture;
        auto store = PrefStore::OpenInFolder(folder.Path());
        const std::filesystem::path moved = folder.Path() / "prefs.db.corrupt-20270104-063000";
        EXPECT_TRUE(std::filesystem::exists(moved));
        EXPECT_EQ(CountErrors(capture, moved.string()), 1) << "said once, naming where the old file went";
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetString("SI"), c.bEarlierWriteAfterDamage ? "new game" : "old game")
            << "the later of two rows is the later write";
        EXPECT_EQ(store->GetString("MB280XGHJ"), "0f6c35b2-58d6-4c8f-a0a3-2f1d1d3e3a11");
        EXPECT_EQ(store->GetInt("Lang"), 3);
        EXPECT_EQ(store->GetFloat("SOUND_VOLUME"), 0.5f);

        // The new store is sound: a write replaces the one row, and the next start reads it.
        store->SetString("SI", "newest game");
        store.reset();
        LogCapture again;
        store = PrefStore::OpenInFolder(folder.Path());
        EXPECT_EQ(again.CountLevel(LogLevel::Error), 0);
        EXPECT_EQ(store->GetString("SI"), "newest game");
        EXPECT_EQ(store->GetInt("Lang"), 3);
        EXPECT_EQ(FirstValue(file, "SELECT count(*) FROM prefs WHERE key = 'SI'"), "1");
    }
}

TEST(PrefStoreDamage, WhatIsNotARegularFileIsRefusedAtOnceAndMovedAside)
{
    struct Case
    {
        const char* Name;
        void (*Make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        // A FIFO would block the first read until a writer comes, that is for ever.
        {"a FIFO", [](const std::filesystem::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        // A device answers reads with nothing or with zeros, for ever.
        {"a link to /dev/null", [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/null", file); }},
        {"a link to /dev/zero", [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / PrefStore::FileName;
        c.Make(file);
        WallClock::ScopedOverride clock(DateTime{2027, 1, 4, 6, 31, 0});
        LogCapture capture;
        auto store = PrefStore::OpenInFolder(folder.Path());
        const std::filesystem::path moved = folder.Path() / "prefs.db.corrupt-20270104-063100";
        EXPECT_EQ(CountErrors(capture, "not a regular file"), 1);
        EXPECT_EQ(CountErrors(capture, moved.string()), 1);
        EXPECT_TRUE(std::filesystem::exists(moved));
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        store->SetInt("VibrOnOff", 0);
        store.reset();
        EXPECT_EQ(PrefStore::OpenInFolder(folder.Path())->GetInt("VibrOnOff", 1), 0);
    }
}

TEST(PrefStoreDamage, BatchIsOneCommitThatAKilledRunFindsWholeOrNotAtAll)
{
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / PrefStore::FileName;
    auto store = PrefStore::OpenInFolder(folder.Path());
    store->SetInt("BestScore", 1);
    {
        const PrefStore::Batch batch(*store);
        store->SetString("SI", "record");
        {
            const PrefStore::Batch inner(*store);
            store->SetInt("BestScore", 2);
        }
        // Readable at once in this run; not yet in the file for anyone else.
        EXPECT_EQ(store->GetInt("BestScore"), 2);
        EXPECT_EQ(FirstValue(file, "SELECT value FROM prefs WHERE key = 'BestScore'"), "1");
        EXPECT_EQ(FirstValue(file, "SELECT count(*) FROM prefs WHERE key = 'SI'"), "0");
    }
    EXPECT_EQ(FirstValue(file, "SELECT value FROM prefs WHERE key = 'BestScore'"), "2");
    EXPECT_EQ(FirstValue(file, "SELECT value FROM prefs WHERE key = 'SI'"), "record");
    // After the batch, writes commit one by one again.
    store->SetInt("BestScore", 3);
    EXPECT_EQ(FirstValue(file, "SELECT value FROM prefs WHERE key = 'BestScore'"), "3");
}

TEST(PrefStoreDamage, AStoreWhoseHeaderSaysUnsupportedFormatIsMovedAsideNotKeptInMemoryForEver)
{
    // Found by fuzzing: four bytes of the header (the schema format) changed. SQLite answers
    // a plain error, "unsupported file format"; the store used to run in memory at every start
    // and leave the file in place, so no setting and no game was ever kept again.
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / PrefStore::FileName;
    {
        auto store = PrefStore::OpenInFolder(folder.Path());
        store->SetInt("Lang", 3);
    }
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 48u);
    bytes.replace(44, 4, std::string("\0\0\0\5", 4));
    WriteFile(file, bytes);

    WallClock::ScopedOverride clock(DateTime{2027, 1, 4, 6, 40, 0});
    LogCapture capture;
    auto store = PrefStore::OpenInFolder(folder.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(CountErrors(capture, (folder.Path() / "prefs.db.corrupt-20270104-064000").string()), 1);
    EXPECT_EQ(CountErrors(capture, "kept in memory"), 0);
    store->SetInt("VibrOnOff", 0);
    store.reset();
    LogCapture again;
    EXPECT_EQ(PrefStore::OpenInFolder(folder.Path())->GetInt("VibrOnOff", 1), 0);
    EXPECT_EQ(again.CountLevel(LogLevel::Error), 0);
}
