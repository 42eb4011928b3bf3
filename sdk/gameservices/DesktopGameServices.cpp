/*
 * Plays an online game service on a local SQLite database with a table of scores and one sign-in
 * row per player. The state sits behind a shared pointer, so answers waiting in MainThread hold a
 * weak one and fall silent once the service object is gone. Scores are stored inside the call, a
 * sign-in when its answer runs, and callbacks come in a later run of posted work. Initialize has
 * to come first: until then nobody counts as signed in, scores are refused and SignOut does
 * nothing.
 */
#include "sdk/gameservices/DesktopGameServices.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "sdk/common/LocalTimeText.h"
#include "sdk/common/MainThread.h"
#include "sdk/gameservices/GameServices.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace tessel::sdk
{
namespace
{
// IF NOT EXISTS lets the same text run at every start on an existing file. The index has the order
// of the queries in ReadLeaderboard, so SQLite can read a board already sorted; a change to that
// order belongs in both places.
constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS leaderboard ("
                               " id INTEGER PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL,"
                               " played_at TEXT NOT NULL, player TEXT NOT NULL);"
                               "CREATE INDEX IF NOT EXISTS leaderboard_rank ON leaderboard (board, score DESC, played_at, id);"
                               "CREATE TABLE IF NOT EXISTS account (player TEXT PRIMARY KEY, signed_in INTEGER NOT NULL);";

// A prepared statement, finalised when it goes.
class Statement
{
public:
    // A failed prepare leaves the handle null, which callers test through operator bool;
    // finalising null does nothing. Statements are kept local so that they are gone before the
    // database is closed.
    Statement(sqlite3* db, const char* sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &Handle, nullptr) != SQLITE_OK)
        {
            Handle = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(Handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return Handle != nullptr; }
    sqlite3_stmt* Get() const { return Handle; }
    void Bind(int index, std::string_view text) const
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be bound.
        sqlite3_bind_text(Handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, std::int64_t value) const { sqlite3_bind_int64(Handle, index, value); }
    int Step() const { return sqlite3_step(Handle); }
    std::string Text(int column) const
    {
        const unsigned char* text = sqlite3_column_text(Handle, column);
        // SQL NULL comes back as a null pointer, from which a std::string must not be built. The
        // copy is needed because SQLite's pointer does not survive the next step.
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(Handle, column); }

private:
    sqlite3_stmt* Handle = nullptr;
};

// Expects the columns score, played_at and player, in that order, on a row that has been stepped
// to. A time that cannot be parsed becomes the earliest date instead of losing the entry.
LeaderboardEntry EntryOf(const Statement& row, int rank)
{
    LeaderboardEntry entry;
    entry.Rank = rank;
    entry.Score = row.Integer(0);
    entry.PlayedAt = LocalTimeText::Parse(row.Text(1)).value_or(DateTime::MinValue());
    entry.Player = row.Text(2);
    return entry;
}
} // namespace

struct DesktopGameServices::State
{
    sqlite3* Db = nullptr;
    // True when scores go to the file, false when they are in memory and end with this object.
    bool bPersistent = false;
    std::string Player;
    std::function<DateTime()> Clock;
    std::string DefaultLeaderboard;
    bool bInitialized = false;
    bool bActive = false;
    bool bDebug = false;
    bool bAuthenticated = false;

    // Posted answers keep weak references, so the database closes with the service object, or at
    // the end of a sign-in answer that is running just then. Closing null does nothing.
    ~State() { sqlite3_close(Db); }

    void Debug(std::string_view text) const
    {
        if (bDebug)
        {
            Log::Info("Game services: " + std::string(text));
        }
    }
    bool Execute(const char* sql) const
    {
        char* message = nullptr;
        // One text may hold several statements; SQLite stops at the first that fails. The message
        // is SQLite's own allocation and is freed below, null included.
        const int code = sqlite3_exec(Db, sql, nullptr, nullptr, &message);
        if (code != SQLITE_OK)
        {
            Log::Error(fmt::format("Game services database: {}", message ? message : sqlite3_errstr(code)));
        }
        sqlite3_free(message);
        return code == SQLITE_OK;
    }
    bool StoredSignIn() const
    {
        Statement query(Db, "SELECT signed_in FROM account WHERE player = ?1");
        if (!query)
        {
            return false;
        }
        query.Bind(1, Player);
        // A player without a row gives no SQLITE_ROW and so counts as signed out.
        return query.Step() == SQLITE_ROW && query.Integer(0) == 1;
    }
    void StoreSignIn(bool bSignedIn) const
    {
        // The player is the table's key, so a later sign-in or sign-out overwrites the row instead
        // of adding one.
        Statement write(Db, "INSERT INTO account (player, signed_in) VALUES (?1, ?2)"
                            " ON CONFLICT (player) DO UPDATE SET signed_in = excluded.signed_in");
        if (!write)
        {
            Log::Error(std::string("Game services database: ") + sqlite3_errmsg(Db));
            return;
        }
        write.Bind(1, Player);
        write.Bind(2, std::int64_t{bSignedIn ? 1 : 0});
        if (write.Step() != SQLITE_DONE)
        {
            Log::Error(std::string("The sign-in cannot be remembered: ") + sqlite3_errmsg(Db));
        }
    }
};

std::string DesktopGameServices::SystemUserName()
{
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives the result 0 with `found` null, so both are tested. The name
    // points into `buffer`; returning it as a std::string copies it before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
    {
        return found->pw_name;
    }
    for (const char* variable : {"USER", "LOGNAME"})
    {
        if (const char* value = std::getenv(variable); value && *value)
        {
            return value;
        }
    }
    return "player";
}

DesktopGameServices::DesktopGameServices(Options options) : Shared(std::make_shared<State>())
{
    State& state = *Shared;
    state.Player = options.Player.empty() ? SystemUserName() : std::move(options.Player);
    state.Clock = options.Clock ? std::move(options.Clock) : std::function<DateTime()>(&WallClock::Now);
    if (!options.Folder.empty())
    {
        // A folder that cannot be made is not reported here: opening the file in it fails next and
        // is logged there.
        std::error_code ignored;
        std::filesystem::create_directories(options.Folder, ignored);
        const std::filesystem::path file = options.Folder / FileName;
        if (sqlite3_open_v2(file.c_str(), &state.Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK)
        {
            // Set before the first statement, so that a file locked by another process is waited
            // for, up to 2000 ms, instead of failing at once.
            sqlite3_busy_timeout(state.Db, 2000);
            // A commit survives a killed process without waiting for the disk at every
            // game over (write-ahead log, synced at checkpoints).
            state.bPersistent = state.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") &&
                                state.Execute(Schema);
        }
        if (!state.bPersistent)
        {
            // The message is read before the close because it belongs to the handle, which SQLite
            // usually provides even when opening fails. Setting Db to null afterwards leads into
            // the block below.
            Log::Error(fmt::format("The leaderboard file {} cannot be used ({}); scores are kept for this run only",
                                   file.string(), state.Db ? sqlite3_errmsg(state.Db) : "cannot be opened"));
            sqlite3_close(state.Db);
            state.Db = nullptr;
        }
    }
    // Reached with no folder given or with an unusable file. The same schema in memory lets the
    // other methods work without asking where the data lives.
    if (!state.Db)
    {
        sqlite3_open_v2(":memory:", &state.Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        state.Execute(Schema);
    }
}

DesktopGameServices::~DesktopGameServices() = default;

void DesktopGameServices::Initialize(const GameServicesConfiguration& configuration)
{
    MainThread::Attach();
    State& state = *Shared;
    state.bInitialized = true;
    // A sign-in remembered in the file counts at once, without a call to Authenticate.
    state.bAuthenticated = state.StoredSignIn();
    state.Debug(fmt::format("initialised for {} (e-mail {}, server code {}, saved games {}); signed in: {}", state.Player,
                            configuration.bRequestEmail, configuration.bRequestServerAuthCode,
                            configuration.bEnableSavedGames, state.bAuthenticated));
}

void DesktopGameServices::EnableDebugLog(bool bEnabled) { Shared->bDebug = bEnabled; }

void DesktopGameServices::Activate()
{
    Shared->bActive = true;
    Shared->Debug("active");
}

// Both flags are needed: a caller that skipped Initialize is treated as signed out whatever the
// database holds.
bool DesktopGameServices::IsAuthenticated() const { return Shared->bInitialized && Shared->bAuthenticated; }

void DesktopGameServices::Authenticate(AuthenticationCallback callback)
{
    MainThread::Attach(); // the answer needs someone to run it, initialised or not
    // A strong reference in the queue would keep the state and its database open after the service
    // object is destroyed.
    const std::weak_ptr<State> weak = Shared;
    MainThread::Post([weak, callback = std::move(callback)] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
        {
            return;
        }
        // Tested when the answer runs, not when it was asked for, so an Initialize made in between
        // still counts.
        if (!state->bInitialized)
        {
            if (callback)
            {
                callback(false, "Game services are not initialised");
            }
            return;
        }
        // The state is updated before the callback, which can therefore report a score straight
        // away.
        state->bAuthenticated = true;
        state->StoreSignIn(true);
        state->Debug("signed in as " + state->Player);
        if (callback)
        {
            callback(true, "Signed in as " + state->Player);
        }
    });
}

void DesktopGameServices::SignOut()
{
    State& state = *Shared;
    if (!state.bInitialized)
    {
        return;
    }
    state.bAuthenticated = false;
    // Stored as well, so the next run starts signed out; the player's scores stay on the board.
    state.StoreSignIn(false);
    state.Debug("signed out");
}

void DesktopGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCallback callback)
{
    State& state = *Shared;
    // Stays false for a signed-out player, whose callback gets false without an error in the log.
    bool bStored = false;
    if (IsAuthenticated())
    {
        // Each report adds a row, even for a lower or equal score, so one player can hold several
        // places on a board.
        Statement insert(state.Db, "INSERT INTO leaderboard (board, score, played_at, player) VALUES (?1, ?2, ?3, ?4)");
        if (insert)
        {
            insert.Bind(1, leaderboardId);
            insert.Bind(2, score);
            insert.Bind(3, LocalTimeText::Format(state.Clock()));
            insert.Bind(4, state.Player);
            bStored = insert.Step() == SQLITE_DONE;
        }
        // The error text is read right after the step, before another call on the database can
        // replace it.
        if (!bStored)
        {
            Log::Error(std::string("The score cannot be stored: ") + sqlite3_errmsg(state.Db));
        }
        state.Debug(fmt::format("score {} reported to {}", score, leaderboardId));
    }
    MainThread::Attach();
    const std::weak_ptr<State> weak = Shared;
    MainThread::Post([weak, bStored, callback = std::move(callback)] {
        // The result was settled when the score was reported; the lock here just asks whether the
        // service object still exists.
        if (weak.lock() && callback)
        {
            callback(bStored);
        }
    });
}

void DesktopGameServices::SetDefaultLeaderboardForUI(std::string_view leaderboardId)
{
    Shared->DefaultLeaderboard = leaderboardId;
}

void DesktopGameServices::ShowLeaderboardUI()
{
    if (!IsAuthenticated())
    {
        Log::Warning("The leaderboard is shown to signed-in players only");
        return;
    }
    const LeaderboardPage page = ReadLeaderboard(Shared->DefaultLeaderboard);
    // Without a screen the same page goes to the log, one line per entry.
    if (ILeaderboardScreen* screen = GameServices::GetLeaderboardScreen())
    {
        screen->ShowLeaderboard(page);
        return;
    }
    Log::Info(fmt::format("Leaderboard {} ({} entries; no screen to show it on)", page.LeaderboardId, page.Top.size()));
    for (const LeaderboardEntry& entry : page.Top)
    {
        Log::Info(fmt::format("{}. {} {} {}", entry.Rank, entry.Score, LocalTimeText::Format(entry.PlayedAt), entry.Player));
    }
}

// Reads the player's best row first, so that its id is known when the top rows are marked.
// PlayerBest is filled even if that row lies below the first `count`, and stays empty for a player
// with no score on this board.
LeaderboardPage DesktopGameServices::ReadLeaderboard(std::string_view leaderboardId, std::size_t count) const
{
    const State& state = *Shared;
    LeaderboardPage page;
    page.LeaderboardId = leaderboardId;
    page.Player = state.Player;
    // Equal numbers: the one reached first ranks higher.
    Statement top(state.Db, "SELECT score, played_at, player, id FROM leaderboard WHERE board = ?1"
                            " ORDER BY score DESC, played_at, id LIMIT ?2");
    Statement best(state.Db, "SELECT score, played_at, player, id FROM leaderboard WHERE board = ?1 AND player = ?2"
                             " ORDER BY score DESC, played_at, id LIMIT 1");
    if (!top || !best)
    {
        Log::Error(std::string("The leaderboard cannot be read: ") + sqlite3_errmsg(state.Db));
        return page;
    }
    best.Bind(1, leaderboardId);
    best.Bind(2, state.Player);
    // Matches no row, as the ids SQLite gives these inserts start at 1.
    std::int64_t bestId = -1;
    if (best.Step() == SQLITE_ROW)
    {
        bestId = best.Integer(3);
        // Counts the rows ahead of the best one by the same order as the two queries above: higher
        // score, then earlier time, then lower id. With 50, 40 at 11:00 and the player's 40 at
        // 12:00, two rows are ahead and the rank is 3. The times compare as text, which works
        // because their form has a fixed width.
        Statement above(state.Db, "SELECT COUNT(*) FROM leaderboard WHERE board = ?1 AND (score > ?2 OR"
                                  " (score = ?2 AND (played_at < ?3 OR (played_at = ?3 AND id < ?4))))");
        above.Bind(1, leaderboardId);
        above.Bind(2, best.Integer(0));
        above.Bind(3, best.Text(1));
        above.Bind(4, bestId);
        // Rank 0 marks a count that could not be read; real ranks start at 1.
        const int rank = above && above.Step() == SQLITE_ROW ? static_cast<int>(above.Integer(0)) + 1 : 0;
        page.PlayerBest = EntryOf(best, rank);
        page.PlayerBest->bIsPlayersBest = true;
    }
    top.Bind(1, leaderboardId);
    top.Bind(2, static_cast<std::int64_t>(count));
    while (top.Step() == SQLITE_ROW)
    {
        // The rows arrive in rank order, so the number already collected plus one is the rank.
        LeaderboardEntry entry = EntryOf(top, static_cast<int>(page.Top.size()) + 1);
        // Compared by id, so another row with the same score and player is not marked too.
        entry.bIsPlayersBest = top.Integer(3) == bestId;
        page.Top.push_back(std::move(entry));
    }
    return page;
}

const std::string& DesktopGameServices::PlayerName() const { return Shared->Player; }

bool DesktopGameServices::IsPersistent() const { return Shared->bPersistent; }
} // namespace tessel::sdk
