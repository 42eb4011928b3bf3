#pragma once
// Built-in text resources, found by name. A name is a relative path without extension
// ("Locale_en", "levels/first"; '/' separates folders). Looked up first among the texts
// added in code (AddText: texts compiled into the program), then in the resource folders
// in the order they were added, as name + ".txt", ".json" or ".bytes", the first found.
// Names that are empty, absolute, or climb out of a folder ("..") find nothing.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel
{
class Resources
{
public:
    // The raw bytes of the resource `name`; nothing when there is none or it cannot be read.
    static std::optional<std::string> Load(std::string_view name);
    static bool Exists(std::string_view name);

    // A built-in text under `name` (replaces one added before under that name).
    static void AddText(std::string name, std::string text);
    static void RemoveText(std::string_view name);

    // A folder searched after the built-in texts; adding one twice keeps the first place.
    static void AddFolder(std::filesystem::path folder);
    static void RemoveFolder(const std::filesystem::path& folder);

    // True for names that may be looked up (see above).
    static bool IsValidName(std::string_view name);
};
} // namespace tessel
