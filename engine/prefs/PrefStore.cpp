#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/StoreFile.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace tessel
{
namespace
{
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), "
    "value NOT NULL)";
// The conflict target doubles as a schema check: it only prepares when `key` is unique.
constexpr const char* UpsertSql = "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* DeleteAllSql = "DELETE FROM prefs";
constexpr const char* LoadSql = "SELECT key, type, value FROM prefs";

// How long a write waits for another connection's lock before failing. Only another
// copy of the game on the same folder holds one, and only for a single write.
constexpr int BusyTimeoutMs = 2000;

// Failures that mean the file itself is not a store we can use. Everything else
// (permissions, I/O, locks, a full disk) says nothing about the file's content, and such
// a file must not be moved away.
bool IsUnusableFileCode(int code)
{
    const int primary = code & 0xff;
    // Our statements are fixed and valid, so a plain SQLITE_ERROR while reading the file is
    // the file's doing too: "unsupported file format" from a damaged header, for one.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA || primary == SQLITE_TOOBIG ||
           primary == SQLITE_MISMATCH || primary == SQLITE_RANGE;
}

// A damaged page can make SQLite ask for an absurd amount of memory, and it answers
// "out of memory". When a generous allocation still succeeds, the file asked for it.
bool IsDamageOutOfMemory(int code)
{
    if ((code & 0xff) != SQLITE_NOMEM)
    {
        return false;
    }
    void* probe = sqlite3_malloc(16 << 20);
    sqlite3_free(probe);
    return probe != nullptr;
}

bool IsWritable(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return access(file.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK | X_OK) == 0;
}

// A write refused although the file and its folder are writable: the header's write
// version is one SQLite does not know (a damaged byte), which no permission can mend.
bool IsDamagedReadOnly(int code, const std::filesystem::path& file)
{
    return (code & 0xff) == SQLITE_READONLY && IsWritable(file);
}

std::string Describe(sqlite3* db, int code)
{
    if (db != nullptr)
    {
        return fmt::format("{} (code {})", sqlite3_errmsg(db), sqlite3_extended_errcode(db));
    }
    return fmt::format("{} (code {})", sqlite3_errstr(code), code);
}

// Runs one statement that may return rows; the first column of the first row goes to `firstValue`.
int ExecuteSingle(sqlite3* db, const char* sql, std::string* firstValue = nullptr)
{
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK)
    {
        return code;
    }
    bool bFirst = true;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW)
    {
        if (bFirst && firstValue != nullptr)
        {
            const unsigned char* text = sqlite3_column_text(raw, 0);
            *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        bFirst = false;
    }
    sqlite3_finalize(raw);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int length = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length))
                           : std::string_view();
}

// Bound texts stay owned by the caller; Run() clears them before returning.
int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}
} // namespace

struct PrefStore::OpenAttempt
{
    std::unique_ptr<PrefStore> Store;
    bool bUnusableFile = false;
    bool bSqliteFile = false; // the file has the SQLite header, so its rows may be readable
    std::string Reason;
};

PrefStore::Batch::Batch(PrefStore& store) : Store(store) { Store.BeginBatch(); }

PrefStore::Batch::~Batch() { Store.EndBatch(); }

void PrefStore::BeginBatch()
{
    if (BatchDepth++ > 0 || Db == nullptr)
    {
        return;
    }
    // IMMEDIATE takes the write lock now, so no write of the batch meets a busy file halfway.
    const int code = ExecuteSingle(Db, "BEGIN IMMEDIATE");
    bInTransaction = code == SQLITE_OK;
    if (!bInTransaction)
    {
        Log::Warning(fmt::format("The preference store {} cannot start a transaction ({}); the writes are committed "
                                 "one by one.",
                                 FilePath.string(), Describe(Db, code)));
    }
}

int PrefStore::OnWalCommit(void* store, sqlite3*, const char*, int frames)
{
    static_cast<PrefStore*>(store)->LogFrames = frames;
    return SQLITE_OK;
}

void PrefStore::CheckpointIfDue()
{
    if (Db != nullptr && BatchDepth == 0 && LogFrames >= CheckpointFrames)
    {
        Checkpoint();
    }
}

void PrefStore::Checkpoint()
{
    int logFrames = 0;
    int moved = 0;
    // TRUNCATE: the log is moved into the file, synced, and emptied. Another copy of the game
    // reading the file makes this BUSY; the log then waits for the next chance.
    const int code = sqlite3_wal_checkpoint_v2(Db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &moved);
    if (code != SQLITE_OK)
    {
        Log::Warning(fmt::format("The preference store {} cannot move its log into the file now ({}); it tries "
                                 "again later.",
                                 FilePath.string(), Describe(Db, code)));
        return;
    }
    if (!StartLog())
    {
        Log::Warning(fmt::format("The preference store {} cannot start its log afresh ({}).", FilePath.string(),
                                 sqlite3_errmsg(Db)));
    }
}

bool PrefStore::StartLog()
{
    // The first commit into an empty log syncs the log's new header as well as itself. One
    // small commit now takes that second sync, so that the next save costs one.
    std::string version;
    int code = ExecuteSingle(Db, "PRAGMA user_version", &version);
    const std::string toggle = fmt::format("PRAGMA user_version = {}", version == "1" ? 0 : 1);
    code = code == SQLITE_OK ? ExecuteSingle(Db, toggle.c_str()) : code;
    return code == SQLITE_OK;
}

void PrefStore::EndBatch()
{
    assert(BatchDepth > 0);
    if (--BatchDepth > 0 || Db == nullptr || !bInTransaction)
    {
        return;
    }
    bInTransaction = false;
    // A failed write inside may already have rolled the transaction back; then there is
    // nothing to commit and the failure was logged with that write.
    if (sqlite3_get_autocommit(Db) != 0)
    {
        return;
    }
    const int code = ExecuteSingle(Db, "COMMIT");
    if (code != SQLITE_OK)
    {
        Log::Error(fmt::format("The preferences cannot be committed to {} ({}); their new values last for this run "
                               "only.",
                               FilePath.string(), Describe(Db, code)));
        ExecuteSingle(Db, "ROLLBACK");
    }
    if (LogFrames >= HardCheckpointFrames)
    {
        Checkpoint();
    }
}

std::optional<PrefStore::Value> PrefStore::ReadRow(sqlite3_stmt* statement)
{
    // Column types are read before any text or number conversion can change them.
    const int keyKind = sqlite3_column_type(statement, 0);
    const int valueKind = sqlite3_column_type(statement, 2);
    const std::string_view type = ColumnText(statement, 1);
    if (keyKind != SQLITE_TEXT)
    {
        return std::nullopt;
    }
    if (type == "int" && valueKind == SQLITE_INTEGER)
    {
        const sqlite3_int64 integer = sqlite3_column_int64(statement, 2);
        if (integer >= std::numeric_limits<std::int32_t>::min() && integer <= std::numeric_limits<std::int32_t>::max())
        {
            return Value(static_cast<std::int32_t>(integer));
        }
        return std::nullopt;
    }
    if (type == "float" && (valueKind == SQLITE_FLOAT || valueKind == SQLITE_INTEGER))
    {
        return Value(static_cast<float>(sqlite3_column_double(statement, 2)));
    }
    if (type == "string" && valueKind == SQLITE_TEXT)
    {
        return Value(std::string(ColumnText(statement, 2)));
    }
    return std::nullopt;
}

std::map<std::string, PrefStore::Value, std::less<>> PrefStore::Salvage(const std::filesystem::path& file)
{
    // Read only and row by row in the table's own order, never through the key index: a
    // damaged index is one of the reasons a store lands here. Of two rows under one key the
    // later one is the later write. Whatever is read before a damaged page is kept.
    std::map<std::string, Value, std::less<>> entries;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs NOT INDEXED ORDER BY rowid", -1, &statement,
                               nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(statement) == SQLITE_ROW)
            {
                if (std::optional<Value> value = ReadRow(statement))
                {
                    entries.insert_or_assign(std::string(ColumnText(statement, 0)), std::move(*value));
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return entries;
}

void PrefStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::unique_ptr<PrefStore> PrefStore::CreateInMemory() { return std::unique_ptr<PrefStore>(new PrefStore()); }

std::unique_ptr<PrefStore> PrefStore::OpenInFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        Log::Error(fmt::format("The data folder {} cannot be created ({}); preferences are kept in memory and "
                               "nothing will be kept after the game closes.",
                               folder.string(), error.message()));
        return CreateInMemory();
    }

    const std::filesystem::path file = folder / FileName;
    OpenAttempt attempt = TryOpen(file);
    if (attempt.Store)
    {
        return std::move(attempt.Store);
    }
    if (attempt.bUnusableFile)
    {
        std::string failure;
        const std::optional<std::filesystem::path> movedTo = StoreFile::MoveAside(file, failure);
        if (movedTo)
        {
            std::map<std::string, Value, std::less<>> salvaged =
                attempt.bSqliteFile ? Salvage(*movedTo) : std::map<std::string, Value, std::less<>>{};
            const std::string carried =
                salvaged.empty() ? std::string()
                                 : fmt::format(" with the {} entries that could still be read", salvaged.size());
            Log::Error(fmt::format("The preference store {} is not readable ({}); it was moved to {} and a new "
                                   "store was started{}.",
                                   file.string(), attempt.Reason, movedTo->string(), carried));
            attempt = TryOpen(file);
            if (attempt.Store)
            {
                const Batch batch(*attempt.Store);
                for (auto& [key, value] : salvaged)
                {
                    attempt.Store->Write(key, std::move(value));
                }
                return std::move(attempt.Store);
            }
        }
        else
        {
            attempt.Reason += "; it could not be moved aside: " + failure;
        }
    }
    Log::Error(fmt::format("The preference store {} cannot be used ({}); preferences are kept in memory and nothing "
                           "will be kept after the game closes.",
                           file.string(), attempt.Reason));
    return CreateInMemory();
}

PrefStore::OpenAttempt PrefStore::TryOpen(const std::filesystem::path& file)
{
    OpenAttempt attempt;
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->FilePath = file;

    auto fail = [&](int code, bool bSchemaProblem) {
        attempt.bUnusableFile = bSchemaProblem || IsUnusableFileCode(code) || IsDamageOutOfMemory(code) ||
                                IsDamagedReadOnly(code, file);
        attempt.Reason = Describe(store->Db, code);
        store->CloseDatabase();
        return std::move(attempt);
    };

    // Nothing may change the file before it is known to be ours: a foreign or broken file
    // is moved aside exactly as it was found. Whatever is not a regular file (a FIFO would
    // block the first read for ever, a folder cannot be a store) is refused first.
    std::error_code typeError;
    const std::filesystem::file_type fileType = std::filesystem::status(file, typeError).type();
    if (fileType != std::filesystem::file_type::not_found && fileType != std::filesystem::file_type::regular &&
        fileType != std::filesystem::file_type::none)
    {
        // A folder is somebody's doing and holds who knows what: it is left where it is.
        attempt.bUnusableFile = fileType != std::filesystem::file_type::directory;
        attempt.Reason = fmt::format("not a regular file but {}", StoreFile::DescribeType(fileType));
        return attempt;
    }
    if (StoreFile::HasForeignHeader(file))
    {
        attempt.bUnusableFile = true;
        attempt.Reason = "not an SQLite database";
        return attempt;
    }
    int code = sqlite3_open_v2(file.c_str(), &store->Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
    {
        return fail(code, false);
    }
    sqlite3_extended_result_codes(store->Db, 1);
    sqlite3_busy_timeout(store->Db, BusyTimeoutMs);

    // From here on the file has the SQLite header: readable rows can be carried over.
    attempt.bSqliteFile = true;
    // The full check, not quick_check: only it compares the key index with the table, and
    // a damaged index lets a write add a second row under a key that every later start
    // reads in its old state.
    std::string check;
    if ((code = ExecuteSingle(store->Db, "PRAGMA integrity_check", &check)) != SQLITE_OK)
    {
        return fail(code, false);
    }
    if (check != "ok")
    {
        attempt.bUnusableFile = true;
        attempt.Reason = "integrity check: " + check;
        store->CloseDatabase();
        return attempt;
    }
    std::string tableCount;
    if ((code = ExecuteSingle(store->Db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &tableCount)) !=
        SQLITE_OK)
    {
        return fail(code, false);
    }
    if (tableCount == "0" && (code = ExecuteSingle(store->Db, CreateTableSql)) != SQLITE_OK)
    {
        return fail(code, false);
    }
    // A table named prefs without our columns or key fails to prepare here.
    auto prepare = [&](const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        const int result = sqlite3_prepare_v3(store->Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return result;
    };
    if ((code = prepare(UpsertSql, store->UpsertStatement)) != SQLITE_OK ||
        (code = prepare(DeleteSql, store->DeleteStatement)) != SQLITE_OK ||
        (code = prepare(DeleteAllSql, store->DeleteAllStatement)) != SQLITE_OK)
    {
        return fail(code, (code & 0xff) == SQLITE_ERROR);
    }

    // The file is ours from here on.
    std::string journalMode;
    if ((code = ExecuteSingle(store->Db, "PRAGMA journal_mode=WAL", &journalMode)) != SQLITE_OK)
    {
        return fail(code, false);
    }
    if (journalMode != "wal")
    {
        // Still safe: FULL synchronous commits with a rollback journal are durable too.
        Log::Warning(fmt::format("The preference store {} runs in journal mode '{}' instead of WAL.", file.string(),
                                 journalMode));
    }
    if ((code = ExecuteSingle(store->Db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
    {
        return fail(code, false);
    }
    // Our own commit hook replaces SQLite's automatic checkpoint, which would run inside
    // whichever commit crossed its limit: three syncs instead of one for that save.
    sqlite3_wal_hook(store->Db, &PrefStore::OnWalCommit, store.get());

    Statement load;
    std::set<std::string, std::less<>> readKeys;
    if ((code = prepare(LoadSql, load)) != SQLITE_OK)
    {
        return fail(code, (code & 0xff) == SQLITE_ERROR);
    }
    while ((code = sqlite3_step(load.get())) == SQLITE_ROW)
    {
        const std::string key(ColumnText(load.get(), 0));
        if (store->Entries.count(key) > 0 || !readKeys.insert(key).second)
        {
            // A unique key seen twice: the index and the table disagree.
            attempt.bUnusableFile = true;
            attempt.Reason = fmt::format("the key '{}' is stored twice", key);
            load.reset();
            store->CloseDatabase();
            return attempt;
        }
        if (std::optional<Value> value = ReadRow(load.get()))
        {
            store->Entries.emplace(key, std::move(*value));
        }
        else
        {
            // Only an outside edit makes such a row; it stays in the file until the key is written again.
            Log::Warning(fmt::format("The preference entry '{}' in {} has an unreadable value and is ignored.", key,
                                     file.string()));
        }
    }
    if (code != SQLITE_DONE)
    {
        return fail(code, false);
    }
    load.reset();
    // A store that cannot take this write (read-only file) says so at its first real one.
    if (store->LogFrames == 0 && !store->StartLog())
    {
        const int writeCode = sqlite3_extended_errcode(store->Db);
        if (IsDamagedReadOnly(writeCode, file))
        {
            return fail(writeCode, true);
        }
    }
    attempt.Store = std::move(store);
    return attempt;
}

PrefStore::~PrefStore() { CloseDatabase(); }

void PrefStore::CloseDatabase()
{
    assert(BatchDepth == 0);
    UpsertStatement.reset();
    DeleteStatement.reset();
    DeleteAllStatement.reset();
    if (Db != nullptr)
    {
        // Closing checkpoints the WAL into the main file; nothing can be lost here since
        // every write was committed when it returned.
        sqlite3_close(Db);
        Db = nullptr;
    }
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const
{
    const auto it = Entries.find(key);
    if (it == Entries.end())
    {
        return defaultValue;
    }
    const std::int32_t* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const
{
    const auto it = Entries.find(key);
    if (it == Entries.end())
    {
        return defaultValue;
    }
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const auto it = Entries.find(key);
    if (it == Entries.end())
    {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) { Write(key, value); }

void PrefStore::SetFloat(std::string_view key, float value) { Write(key, value); }

void PrefStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

bool PrefStore::HasKey(std::string_view key) const { return Entries.find(key) != Entries.end(); }

void PrefStore::Write(std::string_view key, Value value)
{
    // The memory copy changes first and stays authoritative: a write the file refuses is
    // still readable for the rest of the run.
    const auto entry = Entries.insert_or_assign(std::string(key), std::move(value)).first;
    if (Db == nullptr)
    {
        return;
    }
    sqlite3_stmt* statement = UpsertStatement.get();
    int code = BindText(statement, 1, entry->first);
    if (const std::int32_t* integer = std::get_if<std::int32_t>(&entry->second))
    {
        code = code == SQLITE_OK ? BindText(statement, 2, "int") : code;
        code = code == SQLITE_OK ? sqlite3_bind_int64(statement, 3, *integer) : code;
    }
    else if (const float* real = std::get_if<float>(&entry->second))
    {
        // NaN binds as NULL and is refused by the NOT NULL column: logged like any failed write.
        code = code == SQLITE_OK ? BindText(statement, 2, "float") : code;
        code = code == SQLITE_OK ? sqlite3_bind_double(statement, 3, static_cast<double>(*real)) : code;
    }
    else
    {
        code = code == SQLITE_OK ? BindText(statement, 2, "string") : code;
        code = code == SQLITE_OK ? BindText(statement, 3, std::get<std::string>(entry->second)) : code;
    }
    if (const std::optional<std::string> problem = Run(statement, code))
    {
        Log::Error(fmt::format("The preference '{}' cannot be saved in {} ({}); its new value lasts for this run "
                               "only.",
                               entry->first, FilePath.string(), *problem));
    }
}

void PrefStore::DeleteKey(std::string_view key)
{
    const auto entry = Entries.find(key);
    if (entry != Entries.end())
    {
        Entries.erase(entry);
    }
    if (Db == nullptr)
    {
        return;
    }
    // Deleted in the file even when unknown in memory: an ignored unreadable row goes too.
    sqlite3_stmt* statement = DeleteStatement.get();
    if (const std::optional<std::string> problem = Run(statement, BindText(statement, 1, key)))
    {
        Log::Error(fmt::format("The preference '{}' cannot be deleted from {} ({}); it is gone for this run only.",
                               key, FilePath.string(), *problem));
    }
}

void PrefStore::DeleteAll()
{
    Entries.clear();
    if (Db == nullptr)
    {
        return;
    }
    if (const std::optional<std::string> problem = Run(DeleteAllStatement.get(), SQLITE_OK))
    {
        Log::Error(fmt::format("The preferences cannot be deleted from {} ({}); they are gone for this run only.",
                               FilePath.string(), *problem));
    }
}

std::optional<std::string> PrefStore::Run(sqlite3_stmt* statement, int bindCode)
{
    assert(statement != nullptr);
    std::optional<std::string> problem;
    if (bindCode != SQLITE_OK)
    {
        problem = Describe(Db, bindCode);
    }
    else
    {
        // Outside a transaction each statement commits on its own: when sqlite3_step
        // returns DONE the change is in the WAL and synced (synchronous=FULL).
        const int code = sqlite3_step(statement);
        if (code != SQLITE_DONE)
        {
            // Read the message before the reset, which may replace it.
            problem = Describe(Db, code);
        }
    }
    sqlite3_reset(statement);
    // The bound texts belong to the caller and must not outlive this call.
    sqlite3_clear_bindings(statement);
    if (BatchDepth == 0 && LogFrames >= HardCheckpointFrames)
    {
        Checkpoint();
    }
    return problem;
}
} // namespace tessel
