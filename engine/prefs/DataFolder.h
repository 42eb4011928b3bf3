#pragma once
// The per-user folder where the game keeps its files (the preference store, ...): a folder
// given on the command line (--data-dir), or by default $XDG_DATA_HOME/tessel, which is
// ~/.local/share/tessel when XDG_DATA_HOME is unset, empty or not absolute.
#include <filesystem>
#include <optional>

namespace tessel
{
class DataFolder
{
public:
    static constexpr const char* FolderName = "tessel";

    // Uses `folder` instead of the default location; an empty path returns to the default.
    static void SetExplicit(const std::filesystem::path& folder);

    // The folder in use, created (with its parents) the first time it is asked for. When it
    // cannot be created the error is logged once and the path is still returned: whoever
    // writes there meets the failure and falls back on its own.
    static std::filesystem::path Get();

    // The default location for the given environment values (null or empty means unset);
    // nothing when neither gives a usable base folder.
    static std::optional<std::filesystem::path> DefaultFor(const char* xdgDataHome, const char* home);
    // The default location for this process: the environment, then the home folder of the
    // user's account entry, and as a last resort a folder under the working directory.
    static std::filesystem::path Default();

    // Creates `folder` and its parents; logs an error and answers false when it cannot.
    static bool Create(const std::filesystem::path& folder);
};
} // namespace tessel
