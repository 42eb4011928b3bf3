/*
 * Resolves a resource name to its bytes from one program-wide state: a map of texts held in memory
 * and an ordered list of folders. Load and Exists first check the name, then try the map, then
 * every extension in one folder before moving to the next folder. Bytes read from disk are not
 * kept, so each Load that reaches a folder reads the file again.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

namespace tessel
{
namespace
{
// The order is the priority inside one folder only: name.bytes in the first folder wins over
// name.txt in the second.
constexpr const char* Extensions[] = {".txt", ".json", ".bytes"};

struct ResourceState
{
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> Texts;
    std::vector<std::filesystem::path> Folders;
};

ResourceState& State()
{
    // Built on first use, so AddText also works from static initialisers that run before this
    // file's own.
    static ResourceState state;
    return state;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    std::error_code error;
    // The error_code overload does not throw: a missing file or a directory simply yields nothing,
    // and the caller tries the next candidate.
    if (!std::filesystem::is_regular_file(file, error))
    {
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        Log::Error(fmt::format("The resource file {} cannot be read.", file.string()));
        return std::nullopt;
    }
    return bytes;
}
} // namespace

bool Resources::IsValidName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
    {
        return false;
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second pass starts
    // at 2, the size, and finds an empty part.
    while (start <= name.size())
    {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::Load(std::string_view name)
{
    if (!IsValidName(name))
    {
        return std::nullopt;
    }
    ResourceState& state = State();
    if (const auto text = state.Texts.find(name); text != state.Texts.end())
    {
        return text->second;
    }
    for (const std::filesystem::path& folder : state.Folders)
    {
        for (const char* extension : Extensions)
        {
            // The extension is appended rather than replaced, so "a.b" is looked up as "a.b.txt".
            if (std::optional<std::string> bytes = ReadWholeFile(folder / (std::string(name) + extension)))
            {
                return bytes;
            }
        }
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view name)
{
    if (!IsValidName(name))
    {
        return false;
    }
    ResourceState& state = State();
    if (state.Texts.find(name) != state.Texts.end())
    {
        return true;
    }
    std::error_code error;
    for (const std::filesystem::path& folder : state.Folders)
    {
        for (const char* extension : Extensions)
        {
            if (std::filesystem::is_regular_file(folder / (std::string(name) + extension), error))
            {
                return true;
            }
        }
    }
    return false;
}

void Resources::AddText(std::string name, std::string text)
{
    // Only names that pass IsValidName can be found again, since Load checks that before looking
    // here.
    State().Texts.insert_or_assign(std::move(name), std::move(text));
}

void Resources::RemoveText(std::string_view name)
{
    ResourceState& state = State();
    if (const auto text = state.Texts.find(name); text != state.Texts.end())
    {
        state.Texts.erase(text);
    }
}

void Resources::AddFolder(std::filesystem::path folder)
{
    std::vector<std::filesystem::path>& folders = State().Folders;
    // Paths are compared as written, without asking the file system, so "data" and "./data" count
    // as two folders.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
    {
        folders.push_back(std::move(folder));
    }
}

void Resources::RemoveFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path>& folders = State().Folders;
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
}
} // namespace tessel
