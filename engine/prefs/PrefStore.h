#pragma once
// The preference store: integer, float and string entries by key, kept in one SQLite
// file. The entries are loaded when the store opens and the in-memory copy is what every
// read answers from; each write goes to the file in its own committed transaction before
// it returns, so a killed process loses no finished write and never leaves half of one.
// A write the file refuses (disk full, ...) is logged and stays readable for this run.
// A commit syncs the write-ahead log once and nothing else: moving the log into the main
// file (a checkpoint, two syncs more) happens in CheckpointIfDue(), called when the game
// is idle, or after a commit only once the log has grown past a hard limit.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace tessel
{
class PrefStore
{
public:
    static constexpr std::string_view FileName = "prefs.db";

    // Opens `folder`/prefs.db, creating the folder and the file when needed. Never fails:
    // a file that is not a usable store is moved aside (".corrupt-" and a time stamp are
    // added to its name) and a new one is started; when nothing can be written there the
    // store lives in memory only. Both are logged as errors.
    static std::unique_ptr<PrefStore> OpenInFolder(const std::filesystem::path& folder);
    // A store that keeps nothing past its own lifetime.
    static std::unique_ptr<PrefStore> CreateInMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Reads give `defaultValue` when the key is absent or holds an entry of another type
    // (an int entry is not a float).
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Writes replace the entry under `key`, whatever its type was.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Makes the writes of its lifetime one commit of the file (one sync), instead of one
    // each: a killed process finds all of them or none. Batches nest; the outermost one
    // commits. A commit the file refuses is logged, and the entries stay readable for this run.
    class Batch
    {
    public:
        explicit Batch(PrefStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefStore& Store;
    };

    // Once the write-ahead log holds CheckpointFrames pages or more, moves it into the main
    // file and starts it afresh, so that the next commits pay one sync each. Cheap otherwise.
    void CheckpointIfDue();
    static constexpr int CheckpointFrames = 512;
    // A log this long is moved at the end of the commit that made it, idle or not.
    static constexpr int HardCheckpointFrames = 8192;
    // Pages in the write-ahead log (0 for an in-memory store).
    int WalFrames() const { return LogFrames; }

    // True for an entry of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // False when entries last only as long as this object.
    bool IsPersistent() const { return Db != nullptr; }
    // The database file; empty for an in-memory store.
    const std::filesystem::path& GetFilePath() const { return FilePath; }

private:
    friend class PrefStoreTestAccess;

    using Value = std::variant<std::int32_t, float, std::string>;

    struct StatementDeleter
    {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    struct OpenAttempt;

    PrefStore() = default;
    static OpenAttempt TryOpen(const std::filesystem::path& file);
    // The entry of the current row of a `key, type, value` query; none for a row no write makes.
    static std::optional<Value> ReadRow(sqlite3_stmt* statement);
    // Every readable entry of a store that failed its checks, read without its key index.
    static std::map<std::string, Value, std::less<>> Salvage(const std::filesystem::path& file);
    void BeginBatch();
    void EndBatch();
    void CloseDatabase();
    void Write(std::string_view key, Value value);
    // Runs a cached statement after its parameters were bound with `bindCode` as the
    // combined result; answers what went wrong, nothing on success.
    std::optional<std::string> Run(sqlite3_stmt* statement, int bindCode);

    std::map<std::string, Value, std::less<>> Entries;
    std::filesystem::path FilePath;
    sqlite3* Db = nullptr;
    Statement UpsertStatement;
    Statement DeleteStatement;
    Statement DeleteAllStatement;
    int BatchDepth = 0;
    bool bInTransaction = false;
    int LogFrames = 0;
    void Checkpoint();
    // Commits a change of the file's user version (which nothing reads) into an empty log.
    bool StartLog();
    static int OnWalCommit(void* store, sqlite3* db, const char* name, int frames);
};
} // namespace tessel
