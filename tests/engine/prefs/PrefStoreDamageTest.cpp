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

// Writes a store holding "Lang" = 3 into `folder`, then `patch` over its header from byte
// `at` on.
void WriteStoreWithHeaderPatched(const std::filesystem::path& folder, std::size_t at, const std::string& patch)
{
    const std::filesystem::path file = folder / PrefStore::FileName;
    {
        auto store = PrefStore::OpenInFolder(folder);
        store->SetInt("Lang", 3);
    }
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), at + patch.size());
    bytes.replace(at, patch.size(), patch);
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
    ASSERT_NO_FATAL_FAILURE(WriteStoreWithHeaderPatched(folder.Path(), 44, std::string("\0\0\0\5", 4)));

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

namespace
{
// The file the fuzzer made (1,348 bytes, from a store of 512-byte pages): SQLite answers
// "out of memory" to every check of it.
constexpr const char* OutOfMemoryStoreHex =
    "53514c69746520666f726d617420330002000101004020200000000300000003000000000000000000000002000000040000"
    "00000000000000000001000000000000000000000000000000000000000000000000000000000000000000000003002e6301"
    "0d01f80002013e00013e01cd0000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000810c01071717170181777461626c657072656673707265667302435245415445"
    "205441424c45207072656673286b65792054455854205052494d415259204b45592c20747970652054455854204e4f54204e"
    "554c4c20434845434b20287479706520494e202827696e74272c27666c6f6174272c27737472696e672729292c2076616c75"
    "65204e4f54204e554c4c29290206173d170100696e64657873716c6974655f6175746f696e6465785f70726566735f317072"
    "6566730300000008000000000d0000000700780001a6017c0143013000a90097007800000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000001d0704251707534f554e445f564f4c554d45"
    "666c6f61743fe00000000000001006041f1308566962724f6e4f6666696e74810505051119817d5349737472696e67483064"
    "77467741415a51566255697457416b4a4847313559574656645468562b573134525642414e423070444a46564b4147417748"
    "46454a63774e50626b63514d525a574543414b57775a654656674a534139685367464561565a4541467449536b4a4243774d"
    "6246537341486d4257417846705131343d1004041f1309457665725261746564696e743703041f19554d423238305847484a"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7374"
    "72696e6764653262626536642d376238642d343964362d393162372d38316331323737666166303928020429192d4c617374"
    "41637469766554696d65737472696e6730312f30342f323032372030363a3335580105231981115669736974656454696d65"
    "737472696e677b227669736974656454696d6573223a5b302c302c302c302c302c302c312c302c302c302c302c302c302c30"
    "2c302c302c302c302c302c302c302c302c302c305d7d0a00000007019c0001f201df01d101ca01b901ab019c00000053514c"
    "69746520666f726d617420330002000101004020200000000300000003000000000000000000000002000000040000000000"
    "00000000000001000000000000000000000000000000000000000000000000000000000000000000000003002e63010d01f8"
    "0002013e00013e01cd0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";
} // namespace

TEST(PrefStoreDamage, AStoreThatSqliteAnswersOutOfMemoryIsMovedAsideNotKeptInMemoryForEver)
{
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / PrefStore::FileName;
    std::string bytes;
    for (const char* at = OutOfMemoryStoreHex; at[0] != 0 && at[1] != 0; at += 2)
    {
        bytes += static_cast<char>(std::stoi(std::string(at, 2), nullptr, 16));
    }
    ASSERT_EQ(bytes.size(), 1348u);
    WriteFile(file, bytes);

    WallClock::ScopedOverride clock(DateTime{2027, 1, 4, 7, 25, 0});
    LogCapture capture;
    auto store = PrefStore::OpenInFolder(folder.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(CountErrors(capture, (folder.Path() / "prefs.db.corrupt-20270104-072500").string()), 1);
    EXPECT_EQ(CountErrors(capture, "kept in memory"), 0);
    store->SetString("SI", "after");
    store.reset();
    EXPECT_EQ(PrefStore::OpenInFolder(folder.Path())->GetString("SI"), "after");
}

TEST(PrefStoreDamage, AStoreWhoseHeaderNamesAnUnknownWriteVersionIsMovedAsideNotKeptInMemoryForEver)
{
    // Found by fuzzing: one header byte (the file format write version) changed. SQLite opens
    // the file but refuses every write as "readonly"; the store used to run in memory at every
    // start although the file and its folder are writable.
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(WriteStoreWithHeaderPatched(folder.Path(), 18, std::string(1, '\3')));

    WallClock::ScopedOverride clock(DateTime{2027, 1, 4, 7, 50, 0});
    LogCapture capture;
    auto store = PrefStore::OpenInFolder(folder.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(CountErrors(capture, (folder.Path() / "prefs.db.corrupt-20270104-075000").string()), 1);
    EXPECT_EQ(CountErrors(capture, "kept in memory"), 0);
    EXPECT_EQ(store->GetInt("Lang"), 3) << "the rows could still be read";
    store->SetInt("VibrOnOff", 0);
    store.reset();
    EXPECT_EQ(PrefStore::OpenInFolder(folder.Path())->GetInt("VibrOnOff", 1), 0);
}
