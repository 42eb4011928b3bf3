/*
 * Moves bytes and text between memory and storage for the header's load and save templates, which
 * add the conversion to and from objects. Writes meet in WriteFileReplacing and file reads in
 * ReadWholeFile, so those two hold the file system's error handling. Folder loads get their file
 * list from MatchingFiles, which filters with MatchesPattern. The one state kept between calls is
 * the path cached by SaveConfigPath.
 */
#include "game/framework/SaveLoadData.h"

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "engine/resources/Resources.h"
#include "game/GameVersion.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tessel::game
{
namespace
{
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The result is a view into the caller's storage, which must outlive it. A text shorter than the
// mark, even an empty one, comes back unchanged.
std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
    {
        text.remove_prefix(ByteOrderMark.size());
    }
    return text;
}

// Replaces `path` as a whole: a crash or a full disk leaves the old file or the new one,
// never a truncated mix.
bool WriteFileReplacing(const std::string& path, const char* data, std::size_t size)
{
    std::string error;
    if (!AtomicFile::Replace(std::filesystem::path(path), std::string_view(data, size), error))
    {
        Log::Error("[ERROR] " + error);
        return false;
    }
    return true;
}
} // namespace

const std::string& SaveLoadData::SaveConfigPath()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and a data folder changed later is not picked up.
    static const std::string path = DataFolder::Get().string() + "/v" + std::string(GameVersion()) + "/";
    return path;
}

std::optional<std::string> SaveLoadData::LoadTextFileFromRes(std::string_view name)
{
    std::optional<std::string> bytes = Resources::Load(name);
    if (!bytes)
    {
        return std::nullopt;
    }
    // Copies, since the view points into bytes, which is gone after the return.
    return std::string(WithoutByteOrderMark(*bytes));
}

std::optional<SaveLoadData::Bytes> SaveLoadData::LoadBytesFromResourcesData(std::string_view name)
{
    const std::optional<std::string> bytes = Resources::Load(name);
    if (!bytes)
    {
        return std::nullopt;
    }
    return Bytes(bytes->begin(), bytes->end());
}

void SaveLoadData::SaveBytesToFile(std::string_view name, std::string_view folder, std::span<const std::uint8_t> bytes,
                                   std::string_view postfix)
{
    const std::string path = std::string(folder) + std::string(name) + std::string(postfix);
    WriteFileReplacing(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<SaveLoadData::Bytes> SaveLoadData::LoadBytesFromFile(std::string_view name, std::string_view folder,
                                                                   std::string_view postfix)
{
    return ReadWholeFile(std::string(folder) + std::string(name) + std::string(postfix));
}

std::string SaveLoadData::LoadTextFile(std::string_view path)
{
    // An empty file yields an empty vector here, not nothing, so it gives "" without the error
    // below; an absent one is logged.
    const std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes)
    {
        Log::Error(fmt::format("[ERROR] The text file {} cannot be read.", path));
        return {};
    }
    const std::string_view text =
        WithoutByteOrderMark(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // A line ends at LF, CR or CR LF; joining the lines drops exactly those characters.
    std::string joined;
    joined.reserve(text.size());
    // Nothing replaces the line ends: "ab\r\ncd" becomes "abcd".
    std::copy_if(text.begin(), text.end(), std::back_inserter(joined), [](char c) { return c != '\n' && c != '\r'; });
    return joined;
}

// Example: "aab" against "*ab". The star first covers nothing and 'a' matches, then the second 'a'
// fails against 'b'. The star takes over one character, matching resumes at the second 'a', and
// both strings end together: true.
bool SaveLoadData::MatchesPattern(std::string_view name, std::string_view pattern)
{
    // Greedy matching with one back-track point for the last '*': linear in practice.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n]))
        {
            ++n;
            ++p;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            // Remembers the star and lets it cover no characters yet; a later star overwrites an
            // earlier one.
            starPattern = p++;
            starName = n;
        }
        else if (starPattern != std::string_view::npos)
        {
            // On a mismatch the last star takes one more character and the pattern restarts just
            // behind it. starName only grows, so the loop ends.
            p = starPattern + 1;
            n = ++starName;
        }
        else
        {
            return false;
        }
    }
    // The name is used up: leftover stars may match nothing, but anything else left over means no
    // match.
    while (p < pattern.size() && pattern[p] == '*')
    {
        ++p;
    }
    return p == pattern.size();
}

std::optional<nlohmann::json> SaveLoadData::ParseJson(std::string_view text, std::string_view source)
{
    nlohmann::json json;
    try
    {
        // With exceptions turned off, a syntax error comes back as a discarded value; the catch
        // below produces the same value, so one test covers both.
        json = nlohmann::json::parse(text, nullptr, false);
    }
    catch (const nlohmann::json::exception&)
    {
        json = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (json.is_discarded())
    {
        Log::Error(fmt::format("[ERROR] {} is not valid JSON.", source));
        return std::nullopt;
    }
    return json;
}

std::string SaveLoadData::ToJsonText(const nlohmann::json& json)
{
    // Indent -1 gives a single line. The replace handler puts U+FFFD for invalid UTF-8, where the
    // default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool SaveLoadData::WriteText(const std::string& path, std::string_view text)
{
    return WriteFileReplacing(path, text.data(), text.size());
}

std::optional<SaveLoadData::Bytes> SaveLoadData::ReadWholeFile(std::string_view path)
{
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error))
    {
        return std::nullopt; // absent (or a folder): no file of that name
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        Log::Error(fmt::format("[ERROR] The file {} cannot be opened.", path));
        return std::nullopt;
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        Log::Error(fmt::format("[ERROR] The file {} cannot be read.", path));
        return std::nullopt;
    }
    return bytes;
}

std::vector<std::string> SaveLoadData::MatchingFiles(std::string_view folder, std::string_view pattern)
{
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path directory = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    std::filesystem::directory_iterator entries(directory, error);
    if (error)
    {
        return names; // a missing folder matches nothing
    }
    // Stepped with error codes: a folder changing under the listing must not throw.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error))
    {
        std::error_code entryError;
        const std::string name = entries->path().filename().string();
        // An entry whose type cannot be queried counts as not regular and is skipped.
        if (entries->is_regular_file(entryError) && MatchesPattern(name, pattern))
        {
            names.push_back(name);
        }
    }
    // Directory listings come in no fixed order; name order makes the result repeatable.
    std::sort(names.begin(), names.end());
    // The folder is added after sorting, as a plain prefix: "saves/" and "a.bytes" give
    // "saves/a.bytes". Sorting compares characters, so "s10" comes before "s2".
    for (std::string& name : names)
    {
        name = std::string(folder) + name;
    }
    return names;
}

void SaveLoadData::LogJsonConversion(std::string_view source, const char* what)
{
    Log::Error(fmt::format("[ERROR] {} does not convert to the asked type: {}", source, what));
}

// A warning, not an error: LoadObjects carries on with the remaining files.
void SaveLoadData::LogSkipped(std::string_view file, std::string_view typeName)
{
    Log::Warning(fmt::format("{} holds no {}; it is left out.", file, typeName));
}
} // namespace tessel::game
