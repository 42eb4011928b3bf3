/*
 * Exercises the preference store against real SQLite files in temporary folders. A typical test
 * writes through one store, closes it, then checks what reached the disk through a second store or
 * a raw connection. Others hand the store broken files, unusable folders, a database that cannot
 * grow, or a file left by a killed process. A log capture is set up just before the step it
 * watches, so its counts cover that step and what follows while it lives. Closing one store before
 * opening the next matters, because otherwise a check could not tell saved data from data held in
 * memory.
 */
#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tessel
{
// Reaches the store's connection to provoke failures the file system will not give on demand.
class PrefStoreTestAccess
{
public:
    static sqlite3* Db(PrefStore& store) { return store.Db; }
};
} // namespace tessel

using namespace tessel;
using tessel::test::ReadFile;
using tessel::test::TempFolder;
using tessel::test::WriteFile;

namespace
{
// A raw connection for looking at and preparing files behind the store's back.
class RawDb
{
public:
    // SQLite creates the file if it is absent, which the helpers that build odd databases rely on
    // after removing the old one. Opening alone does not read the contents, so a bad file would
    // show up only at the first statement.
    explicit RawDb(const std::filesystem::path& file)
    {
        EXPECT_EQ(sqlite3_open(file.c_str(), &Db), SQLITE_OK);
    }
    ~RawDb() { sqlite3_close(Db); }
    // A copy would close the same connection a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs every statement in the text, so a table can be created and filled in one call. A
    // failure is reported but does not end the test.
    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(Db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
        // The error text is allocated by SQLite and must go back to it. The pointer is still null
        // after success, which sqlite3_free accepts.
        sqlite3_free(error);
    }
    // Every row of `sql`, columns as text joined by '|'.
    std::vector<std::string> Rows(const std::string& sql)
    {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        // If the text does not compile, the statement stays null, the loop below ends at once and
        // the result is empty. Only the first statement in the text is run.
        EXPECT_EQ(sqlite3_prepare_v2(Db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(Db);
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
            {
                // SQL NULL comes back as a null pointer and is shown as the word NULL, while an
                // empty text adds nothing between its separators. Building a std::string from the
                // null pointer would be undefined.
                const unsigned char* text = sqlite3_column_text(statement, i);
                row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(row);
        }
        // A connection with an unfinished statement refuses to close, so this has to come before
        // the destructor runs.
        sqlite3_finalize(statement);
        return rows;
    }

    sqlite3* Db = nullptr;
};

bool HasLineContaining(const LogCapture& capture, LogLevel level, const std::string& part)
{
    for (const LogRecord& record : capture.Records())
    {
        if (record.Level == level && record.Message.find(part) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

class PrefStoreTest : public testing::Test
{
protected:
    // Each call opens the same folder again, so calling it after the earlier store is gone tests
    // what was kept on disk.
    std::unique_ptr<PrefStore> Open() { return PrefStore::OpenInFolder(Temp.Path()); }
    std::filesystem::path File() const { return Temp.Path() / PrefStore::FileName; }

    TempFolder Temp;
};
} // namespace

TEST_F(PrefStoreTest, EntriesOfEveryTypeSurviveReopening)
{
    // The explicit length keeps all three characters; without it the string would end at the NUL.
    // A store that cut the key the same way would file it under "a", which is checked after
    // reopening.
    const std::string withNul("a\0b", 3);
    const std::string longText(100000, 'x');
    // The quote would end the literal if keys were pasted into SQL text. The key has to be stored
    // as plain data and found again unchanged.
    const std::string hostileKey = "k'); DROP TABLE prefs; --";
    {
        LogCapture capture;
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetFilePath(), File());
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        // One third has no exact short decimal form, so the exact comparison after reopening fails
        // if the value passes through rounded text. The smallest denormal and the infinity below
        // probe the ends of the range in the same way.
        store->SetFloat("third", 1.0f / 3.0f);
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("whole", 1.0f);
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        store->SetString("text", "Привет, мир");
        store->SetString("empty", "");
        store->SetString(withNul, withNul);
        store->SetString("", "empty key");
        store->SetString(hostileKey, longText);
        // The second write under this key must replace both value and type. Later the key reads as
        // the int 5, and asking for a string gives the default, not the old text.
        store->SetString("retyped", "was text");
        store->SetInt("retyped", 5);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        // Deleting a key that does not exist is no error: the log has to stay empty.
        store->DeleteKey("never there");
        EXPECT_EQ(capture.Records().size(), 0u);
    }
    LogCapture capture;
    auto store = Open();
    EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetFloat("third", 0.0f), 1.0f / 3.0f);
    EXPECT_EQ(store->GetFloat("tiny", 0.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("whole", 0.0f), 1.0f);
    EXPECT_EQ(store->GetFloat("inf", 0.0f), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("text", "?"), "Привет, мир");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "?"), "");
    EXPECT_EQ(store->GetString(withNul, "?"), withNul);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("", "?"), "empty key");
    EXPECT_EQ(store->GetString(hostileKey, "?"), longText);
    EXPECT_EQ(store->GetInt("retyped", 0), 5);
    EXPECT_EQ(store->GetString("retyped", "default"), "default");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(capture.Records().size(), 0u);

    store->DeleteAll();
    // Assigning straight from Open() would run it while the old store is still alive. Resetting
    // first makes the new store read a file that the old one has let go.
    store.reset();
    store = Open();
    EXPECT_FALSE(store->HasKey("min"));
    EXPECT_FALSE(store->HasKey(hostileKey));
}

TEST_F(PrefStoreTest, FileHoldsOneTableOfTypedRowsInWalMode)
{
    {
        auto store = Open();
        store->SetInt("i", 7);
        store->SetFloat("f", 2.5f);
        store->SetString("s", "x");
        // Opened while the store is still running, so the rows must already be committed, not
        // waiting for the store to close.
        RawDb raw(File());
        EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
        // typeof shows the storage class SQLite really used. 2.5 is exact in binary, so its text
        // form is predictable.
        EXPECT_EQ(raw.Rows("SELECT key, type, value, typeof(value) FROM prefs ORDER BY key"),
                  (std::vector<std::string>{"f|float|2.5|real", "i|int|7|integer", "s|string|x|text"}));
    }
    RawDb raw(File());
    // The filter on type leaves out the index SQLite adds by itself for a text primary key.
    EXPECT_EQ(raw.Rows("SELECT name FROM sqlite_master WHERE type = 'table'"), std::vector<std::string>{"prefs"});
    // The name notnull is quoted because it is also an SQL keyword. The value column has no
    // declared type, hence the empty field in "value||1|0", so SQLite keeps ints, floats and texts
    // as they were given.
    EXPECT_EQ(raw.Rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid"),
              (std::vector<std::string>{"key|TEXT|0|1", "type|TEXT|1|0", "value||1|0"}));
}

TEST_F(PrefStoreTest, ReadingAnEntryAsAnotherTypeGivesTheDefault)
{
    // Both rounds use the same folder. The first writes and reads back at once; the second only
    // opens the file, so it tests the types as loaded from disk.
    for (const bool bReopened : {false, true})
    {
        auto store = Open();
        if (!bReopened)
        {
            store->SetInt("int", 3);
            store->SetFloat("float", 3.0f);
            store->SetString("string", "3");
        }
        SCOPED_TRACE(bReopened ? "after reopening" : "as written");
        EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("int", "d"), "d");
        // 3.0 would convert to an int without loss, and the string "3" would parse as one. Getting
        // -1 shows that no conversion is tried even where it would work.
        EXPECT_EQ(store->GetInt("float", -1), -1);
        EXPECT_EQ(store->GetString("float", "d"), "d");
        EXPECT_EQ(store->GetInt("string", -1), -1);
        EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
        EXPECT_EQ(store->GetInt("absent", -1), -1);
        // A read with the wrong type must leave the entry in place.
        for (const char* key : {"int", "float", "string"})
        {
            EXPECT_TRUE(store->HasKey(key)) << key;
        }
        EXPECT_FALSE(store->HasKey("absent"));
    }
}

TEST_F(PrefStoreTest, RowsEditedFromOutsideIntoNonsenseAreIgnored)
{
    {
        auto store = Open();
        store->SetInt("good", 1);
    }
    {
        RawDb raw(File());
        // Four rows, each wrong in its own way: text marked as int, 2^32, which does not fit 32
        // bits, a blob marked as string, and a NULL key. SQLite lets the NULL in because a text
        // primary key does not imply NOT NULL.
        raw.Exec("INSERT INTO prefs VALUES('text as int', 'int', 'abc'), ('too big', 'int', 4294967296), "
                 "('blob', 'string', x'00ff'), (NULL, 'int', 1)");
    }
    LogCapture capture;
    auto store = Open();
    // One warning for each bad row and no error: single bad rows do not make the whole file
    // unusable.
    EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 4);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(store->GetInt("good", 0), 1);
    EXPECT_FALSE(store->HasKey("text as int"));
    // Cut to 32 bits, 4294967296 would become 0, so a default of -1 tells an ignored row from a
    // truncated one.
    EXPECT_EQ(store->GetInt("too big", -1), -1);
    EXPECT_FALSE(store->HasKey("blob"));
    // The ignored rows are still in the file. Setting such a key must replace its row, not clash
    // with it, and deleting one must remove the row even though the store reports no such key.
    store->SetInt("text as int", 9);
    store->DeleteKey("blob");
    store.reset();
    RawDb raw(File());
    EXPECT_EQ(raw.Rows("SELECT key, value FROM prefs WHERE key IN ('text as int', 'blob')"),
              std::vector<std::string>{"text as int|9"});
}

namespace
{
// The entry the killed writer makes as its `index`-th write: every type, strings of
// many sizes so that some writes span several pages.
struct Expected
{
    std::string Key;
    // Uses the same words as the type column in the file, so the two can be compared directly.
    // Only the value field that matches the type is filled in.
    std::string Type;
    std::int32_t Int = 0;
    float Float = 0.0f;
    std::string Text;
};

// Depends on nothing but the index, so the writing process and the checking process agree without
// sharing data, and a row can be checked from the number in its key. Index 149 gives remainder 2,
// a string of 100 + 14453 % 9000 = 5553 letters 't'.
Expected EntryNumber(int index)
{
    Expected entry;
    entry.Key = "k" + std::to_string(index);
    switch (index % 3)
    {
    case 0:
        entry.Type = "int";
        entry.Int = index * 7919 - 1000000;
        break;
    case 1:
        entry.Type = "float";
        entry.Float = static_cast<float>(index) / 7.0f;
        break;
    default:
        entry.Type = "string";
        entry.Text =
            std::string(static_cast<std::size_t>(100 + index * 97 % 9000), static_cast<char>('a' + index % 26));
        break;
    }
    return entry;
}

void Write(PrefStore& store, const Expected& entry)
{
    if (entry.Type == "int")
    {
        store.SetInt(entry.Key, entry.Int);
    }
    else if (entry.Type == "float")
    {
        store.SetFloat(entry.Key, entry.Float);
    }
    else
    {
        store.SetString(entry.Key, entry.Text);
    }
}

// Runs in the forked child and never returns. An index is reported only after its write has come
// back, so the parent may demand every reported entry from the file.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int reportFd)
{
    auto store = PrefStore::OpenInFolder(folder);
    // The bound is far above what the parent waits for; it only ends a writer that is never
    // killed.
    for (int i = 0; i < 1000000; ++i)
    {
        Write(*store, EntryNumber(i));
        const std::int32_t done = i;
        if (write(reportFd, &done, sizeof done) != sizeof done)
        {
            _exit(2);
        }
    }
    // _exit skips destructors, exit handlers and the flushing of buffers copied from the parent,
    // so the child cannot repeat the test program's own shutdown or output.
    _exit(0);
}
} // namespace

TEST_F(PrefStoreTest, KilledWriterLeavesEveryReportedEntryWholeAndNoPartialOne)
{
    // Indices 0 to 149 hold fifty entries of each type.
    constexpr int KillAfterReports = 150;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(fds[0]);
        RunWriter(Temp.Path(), fds[1]);
    }
    // While the parent held its own copy of the write end, the draining loop further down would
    // never see the end of the pipe and would hang.
    close(fds[1]);

    int reported = 0;
    std::int32_t index = 0;
    while (reported < KillAfterReports && read(fds[0], &index, sizeof index) == sizeof index)
    {
        // Reports are numbered from 0 without gaps, so the next index always equals the count so
        // far.
        ASSERT_EQ(index, reported);
        ++reported;
    }
    ASSERT_EQ(reported, KillAfterReports) << "the writer stopped early";
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting comes before draining: once the child is gone its end of the pipe is closed, and the
    // reads below stop after the last report.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";
    // Reports already in the pipe were also written before the kill.
    while (read(fds[0], &index, sizeof index) == sizeof index)
    {
        ASSERT_EQ(index, reported);
        ++reported;
    }
    close(fds[0]);

    {
        // Every row on disk is one whole write: the committed ones form an unbroken prefix.
        RawDb raw(File());
        // This connection is the first to open the file after the kill, so SQLite recovers the
        // write-ahead log here, before the store gets to see the file.
        EXPECT_EQ(raw.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw.Db, "SELECT key, type, value FROM prefs", -1, &statement, nullptr),
                  SQLITE_OK);
        std::set<int> seen;
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // The number follows the single letter: "k149" gives 149, from which the whole
            // expected row is rebuilt.
            const int number = std::stoi(key.substr(1));
            const Expected entry = EntryNumber(number);
            ASSERT_EQ(key, entry.Key);
            ASSERT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), entry.Type) << key;
            if (entry.Type == "int")
            {
                // The storage class is checked before the value because SQLite's column functions
                // convert silently; text that is no number would simply read as 0.
                ASSERT_EQ(sqlite3_column_type(statement, 2), SQLITE_INTEGER) << key;
                ASSERT_EQ(sqlite3_column_int64(statement, 2), entry.Int) << key;
            }
            else if (entry.Type == "float")
            {
                ASSERT_EQ(sqlite3_column_type(statement, 2), SQLITE_FLOAT) << key;
                // A float widened to double and narrowed again is unchanged, so exact equality is
                // right here.
                ASSERT_EQ(static_cast<float>(sqlite3_column_double(statement, 2)), entry.Float) << key;
            }
            else
            {
                ASSERT_EQ(sqlite3_column_type(statement, 2), SQLITE_TEXT) << key;
                ASSERT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)), entry.Text) << key;
            }
            seen.insert(number);
        }
        sqlite3_finalize(statement);
        // There may be more rows than reports, since the kill can fall between a finished write
        // and its report.
        ASSERT_GE(seen.size(), static_cast<std::size_t>(reported));
        // With distinct numbers from 0 up, the largest is the count less one only if none is
        // missing. For 0 to 151 that is 152 rows and 151; without number 7 there would be 151 rows
        // and still 151.
        EXPECT_EQ(*seen.rbegin(), static_cast<int>(seen.size()) - 1) << "a gap among the committed writes";
    }

    LogCapture capture;
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    // Opening after the kill counts as normal: no warning, and no file moved aside.
    EXPECT_EQ(capture.Records().size(), 0u);
    for (int i = 0; i < reported; ++i)
    {
        const Expected entry = EntryNumber(i);
        if (entry.Type == "int")
        {
            ASSERT_EQ(store->GetInt(entry.Key, -1), entry.Int) << entry.Key;
        }
        else if (entry.Type == "float")
        {
            ASSERT_EQ(store->GetFloat(entry.Key, -1.0f), entry.Float) << entry.Key;
        }
        else
        {
            ASSERT_EQ(store->GetString(entry.Key, "?"), entry.Text) << entry.Key;
        }
    }
}

namespace
{
struct UnusableFile
{
    const char* Name;
    // Prepares a file that must be moved aside; `valid` is a good store with some entries.
    std::string (*Make)(const std::string& valid);
    // Runs after the bytes from Make are on disk. The cases built with SQL throw those bytes away
    // and create their own database.
    void (*Prepare)(const std::filesystem::path& file);
};

// The bytes begin 0, 131, 11, which is not the signature every SQLite database starts with.
std::string Garbage(const std::string&)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
    {
        bytes.push_back(static_cast<char>(i * 131 % 251));
    }
    return bytes;
}
// Keeps the header intact but loses later pages that the database still counts on.
std::string HalfOfIt(const std::string& valid) { return valid.substr(0, valid.size() / 2); }
// An SQLite header is 100 bytes long, so this one breaks off in the middle.
std::string StartOfHeader(const std::string& valid) { return valid.substr(0, 50); }
std::string AsIs(const std::string& valid) { return valid; }

void NoChange(const std::filesystem::path&) {}
void WrongColumns(const std::filesystem::path& file)
{
    // With the valid file still there, creating the table would fail because prefs already exists.
    std::filesystem::remove(file);
    // The temporary connection closes at the end of the statement, so the store later opens a file
    // nobody else holds.
    RawDb(file).Exec("CREATE TABLE prefs(a, b)");
}
void KeyNotUnique(const std::filesystem::path& file)
{
    std::filesystem::remove(file);
    // The column names are right, but nothing makes the key unique, so a write meant to replace a
    // row would have nothing to conflict with and would add another.
    RawDb(file).Exec("CREATE TABLE prefs(key TEXT, type TEXT, value); INSERT INTO prefs VALUES('a', 'int', 1)");
}
void ViewNamedPrefs(const std::filesystem::path& file)
{
    std::filesystem::remove(file);
    RawDb(file).Exec("CREATE VIEW prefs AS SELECT 1 AS key");
}
} // namespace

TEST_F(PrefStoreTest, UnusableFileIsMovedAsideAndANewStoreStarts)
{
    std::string valid;
    {
        TempFolder source;
        auto store = PrefStore::OpenInFolder(source.Path());
        for (int i = 0; i < 300; ++i)
        {
            store->SetString("key" + std::to_string(i), std::string(1000, 'v'));
        }
        // The store must be closed before its file is copied: until then rows may sit in the
        // write-ahead log beside it. The size check below shows that they reached the main file.
        store.reset();
        valid = ReadFile(source.Path() / PrefStore::FileName);
        ASSERT_GT(valid.size(), 100000u);
    }
    const UnusableFile cases[] = {
        {"garbage bytes", Garbage, NoChange},
        {"truncated to half", HalfOfIt, NoChange},
        {"truncated inside the header", StartOfHeader, NoChange},
        {"table without the store's columns", AsIs, WrongColumns},
        {"table without a unique key", AsIs, KeyNotUnique},
        {"a view named prefs", AsIs, ViewNamedPrefs},
    };
    for (const UnusableFile& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / PrefStore::FileName;
        WriteFile(file, c.Make(valid));
        c.Prepare(file);
        // Read after the preparation, so the comparison is with the exact bytes the store meets.
        const std::string before = ReadFile(file);

        // A fixed clock makes the new name predictable: hour 1, minute 15 and second 2 become
        // 011502, each padded to two digits.
        WallClock::ScopedOverride clock(DateTime{2026, 12, 23, 1, 15, 2});
        LogCapture capture;
        auto store = PrefStore::OpenInFolder(folder.Path());
        const std::filesystem::path moved = folder.Path() / "prefs.db.corrupt-20261223-011502";
        EXPECT_TRUE(ReadFile(moved) == before) << "the moved file differs from the original";
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(HasLineContaining(capture, LogLevel::Error, moved.string()));
        ASSERT_TRUE(store->IsPersistent());
        // Rows that can still be read are carried over as they were, never altered.
        for (int i = 0; i < 300; ++i)
        {
            const std::string key = "key" + std::to_string(i);
            // How many rows can be rescued depends on the damage, so a missing key is accepted and
            // only a changed value fails.
            if (store->HasKey(key))
            {
                EXPECT_EQ(store->GetString(key), std::string(1000, 'v')) << key;
            }
        }
        store->SetInt("fresh", 42);
        store.reset();
        EXPECT_EQ(PrefStore::OpenInFolder(folder.Path())->GetInt("fresh", 0), 42);
        // The count is still one after the second opening, so the replacement file was accepted as
        // good.
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    }
}

TEST_F(PrefStoreTest, MovedAsideFileTakesItsCompanionsAndNeverOverwritesAnEarlierOne)
{
    // Both rounds see the same time, so the second would pick the name already taken by the first.
    WallClock::ScopedOverride clock(DateTime{2026, 12, 23, 1, 15, 2});
    const std::string stamp = (Temp.Path() / "prefs.db.corrupt-20261223-011502").string();
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE(round);
        const std::string content = "not a database, round " + std::to_string(round) + std::string(600, '#');
        // In the second round this replaces the healthy file that the first round's store left
        // behind.
        WriteFile(File(), content);
        WriteFile(File().string() + "-wal", "wal " + std::to_string(round));
        WriteFile(File().string() + "-shm", "shm " + std::to_string(round));
        LogCapture capture;
        auto store = PrefStore::OpenInFolder(Temp.Path());
        EXPECT_TRUE(store->IsPersistent());
        // The counter goes before the companion suffix, giving "-2-wal" and "-2-shm". SQLite finds
        // these files by adding the suffix to the database name, so they must follow the new name
        // exactly.
        const std::string target = round == 1 ? stamp : stamp + "-2";
        EXPECT_TRUE(ReadFile(target) == content);
        EXPECT_TRUE(ReadFile(target + "-wal") == "wal " + std::to_string(round));
        EXPECT_TRUE(ReadFile(target + "-shm") == "shm " + std::to_string(round));
        EXPECT_TRUE(HasLineContaining(capture, LogLevel::Error, target));
    }
}

TEST_F(PrefStoreTest, UnwritableFolderGivesAWorkingStoreInMemory)
{
    // A regular file used as a parent folder blocks creation for every user, whereas permission
    // bits would not stop a test run as root.
    WriteFile(Temp.Path() / "plain-file", "x");
    struct Case
    {
        const char* Name;
        std::filesystem::path Folder;
    };
    // A folder named prefs.db stands where the file should be: it cannot be opened, but
    // it is no broken store either and must stay where it is.
    std::filesystem::create_directories(Temp.Path() / "blocked" / PrefStore::FileName / "inside");
    const Case cases[] = {
        {"folder under a regular file", Temp.Path() / "plain-file" / "data"},
        {"the data folder is a regular file", Temp.Path() / "plain-file"},
        {"a folder in place of the file", Temp.Path() / "blocked"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LogCapture capture;
        auto store = PrefStore::OpenInFolder(c.Folder);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(HasLineContaining(capture, LogLevel::Error, "nothing will be kept"));
        store->SetString("name", "value");
        store->SetInt("count", 3);
        EXPECT_EQ(store->GetString("name", ""), "value");
        EXPECT_EQ(store->GetInt("count", 0), 3);
        store->DeleteKey("count");
        EXPECT_FALSE(store->HasKey("count"));
    }
    // The folder and its content must be untouched, which shows it was not moved aside like a
    // broken file.
    EXPECT_TRUE(std::filesystem::is_directory(Temp.Path() / "blocked" / PrefStore::FileName / "inside"));
    EXPECT_EQ(ReadFile(Temp.Path() / "plain-file"), "x");
}

TEST_F(PrefStoreTest, RefusedWriteIsLoggedAndStaysReadableForThisRun)
{
    {
        auto store = Open();
        store->SetString("big", "old");
        store->SetInt("small", 1);
        // No room for one more page: a write that needs one fails like on a full disk.
        sqlite3* db = PrefStoreTestAccess::Db(*store);
        RawDb probe(File());
        const std::string pages = probe.Rows("PRAGMA page_count").at(0);
        // The limit belongs to one connection and is not saved in the file, so it has to be set
        // through the store's own handle. A raw connection would only limit itself.
        ASSERT_EQ(sqlite3_exec(db, ("PRAGMA max_page_count = " + pages).c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);

        LogCapture capture;
        const std::string big(200000, 'b');
        store->SetString("big", big);
        // SQLite turns NaN into NULL, which the value column refuses. This write therefore fails
        // for a reason unrelated to the page limit.
        store->SetFloat("nan", std::nanf(""));
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 2);
        EXPECT_TRUE(HasLineContaining(capture, LogLevel::Error, "'big'"));
        EXPECT_TRUE(HasLineContaining(capture, LogLevel::Error, "'nan'"));
        // The running store answers with the new value although the file did not take it.
        EXPECT_EQ(store->GetString("big", ""), big);
        EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0.0f)));
        // Writes that fit still reach the file.
        store->SetInt("small", 2);
        // Changing 1 to 2 needs no new page. The count staying at two shows that a refused write
        // does not block later ones.
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 2);
    }
    LogCapture capture;
    auto store = Open();
    EXPECT_EQ(capture.Records().size(), 0u);
    // The refused write left the earlier row whole: neither lost nor half replaced.
    EXPECT_EQ(store->GetString("big", ""), "old");
    EXPECT_FALSE(store->HasKey("nan"));
    EXPECT_EQ(store->GetInt("small", 0), 2);
}
