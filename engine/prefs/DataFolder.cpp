/*
 * Resolves the per-user data folder and creates it on demand. Get() takes the explicit path if one
 * is set, otherwise works through Default(): environment values, then the account's home, then the
 * working directory. One function-local state holds the explicit path and the last folder
 * prepared, which keeps repeated calls from creating or reporting the same folder again.
 */
#include "engine/prefs/DataFolder.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace tessel
{
namespace
{
struct FolderState
{
    // Empty means no override; Get() then asks Default() on each call.
    std::filesystem::path Explicit;
    // The folder Get() last created (or tried to), so each choice is created and reported once.
    std::optional<std::filesystem::path> Prepared;
};

FolderState& State()
{
    static FolderState state;
    return state;
}

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::optional<std::filesystem::path> AccountHome()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system names no limit, hence the fallback size. The strings in
    // `entry` point into this buffer, so the path is built before it goes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        !IsSet(found->pw_dir))
    {
        return std::nullopt;
    }
    return std::filesystem::path(found->pw_dir);
}
} // namespace

void DataFolder::SetExplicit(const std::filesystem::path& folder)
{
    State().Explicit = folder;
    // Forgetting the prepared folder makes the next Get() create it again, even if the path is the
    // same.
    State().Prepared.reset();
}

std::optional<std::filesystem::path> DataFolder::DefaultFor(const char* xdgDataHome, const char* home)
{
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
    {
        return std::filesystem::path(xdgDataHome) / FolderName;
    }
    if (IsSet(home))
    {
        return std::filesystem::path(home) / ".local" / "share" / FolderName;
    }
    return std::nullopt;
}

std::filesystem::path DataFolder::Default()
{
    if (std::optional<std::filesystem::path> folder = DefaultFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")))
    {
        return *folder;
    }
    if (const std::optional<std::filesystem::path> home = AccountHome())
    {
        // AccountHome() yields only a non-empty path, so the home branch applies and the optional
        // holds a value.
        return *DefaultFor(nullptr, home->c_str());
    }
    std::error_code error;
    std::filesystem::path base = std::filesystem::current_path(error);
    const std::filesystem::path folder = (error ? std::filesystem::path(".") : base) / "tessel-data";
    Log::Warning(fmt::format("No home folder is known; the game keeps its data in {}.", folder.string()));
    return folder;
}

bool DataFolder::Create(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        Log::Error(fmt::format("The data folder {} cannot be created ({}).", folder.string(), error.message()));
        return false;
    }
    return true;
}

std::filesystem::path DataFolder::Get()
{
    FolderState& state = State();
    const std::filesystem::path folder = state.Explicit.empty() ? Default() : state.Explicit;
    if (state.Prepared != folder)
    {
        // Recorded before the attempt, so a failure is not retried or logged again on the next
        // call.
        state.Prepared = folder;
        Create(folder);
    }
    return folder;
}
} // namespace tessel
