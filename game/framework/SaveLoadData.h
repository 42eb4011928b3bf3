#pragma once
// Reading and writing objects and texts: built-in text resources (engine/resources), files
// in the data folder or any path, as JSON (types with nlohmann to_json / from_json, whose
// member names are the type's field names) or in the binary object form of BinaryObject.
//
// Paths are plain concatenations, nothing is inserted: a folder argument ends with "/".
// Missing resources and files give nothing without a message. Failures of the file system,
// of JSON reading and of binary reading are logged as errors ("[ERROR] ...") and give
// nothing or false; nothing is thrown to the caller. Main thread only.
#include "game/framework/BinaryObject.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
class SaveLoadData
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // The authoring project's resource folder (relative to the working directory) that
    // SaveObjectToResourceFolder writes to.
    static constexpr std::string_view ProjectResourcesFolder = "game/resources/";

    // The data folder, then "/v", the game version and "/" (one folder per version);
    // computed on first use.
    static const std::string& SaveConfigPath();

    // The text of the resource `name` (a UTF-8 byte-order mark dropped); nothing when absent.
    static std::optional<std::string> LoadTextFileFromRes(std::string_view name);
    // The raw bytes of the resource `name`; nothing when absent.
    static std::optional<Bytes> LoadBytesFromResourcesData(std::string_view name);

    // Nothing for an absent or empty text (not parsed), or one that does not read as a T.
    template <class T>
    static std::optional<T> LoadObjectFromJSONRes(std::string_view name)
    {
        const std::optional<std::string> text = LoadTextFileFromRes(name);
        if (!text || text->empty())
        {
            return std::nullopt;
        }
        return FromJsonText<T>(*text, name);
    }

    template <class T>
    static std::optional<T> LoadObjectFromResourcesData(std::string_view name)
    {
        return FromByteArray<T>(LoadBytesFromResourcesData(name));
    }

    // Creates `folder` when needed, then writes folder + name + postfix, replacing any file
    // there (through a temporary file, so a reader never sees half of it).
    static void SaveBytesToFile(std::string_view name, std::string_view folder, std::span<const std::uint8_t> bytes,
                                std::string_view postfix);
    // The bytes of folder + name + postfix; nothing when that file does not exist.
    static std::optional<Bytes> LoadBytesFromFile(std::string_view name, std::string_view folder,
                                                  std::string_view postfix);
    // The lines of the text file joined with nothing between them (CR and LF dropped, a
    // UTF-8 byte-order mark too); "" for an empty or unreadable file.
    static std::string LoadTextFile(std::string_view path);

    // Writes the object's compact JSON to folder + fileName + ".json" (creating the folder,
    // replacing any file). True when written.
    template <class T>
    static bool SaveAsJSON(const T& object, std::string_view folder, std::string_view fileName)
    {
        return WriteText(std::string(folder) + std::string(fileName) + ".json", ToJsonText(nlohmann::json(object)));
    }

    template <class T>
    static Bytes ToByteArray(const T& object)
    {
        return BinaryObject::Write(object);
    }
    // Nothing for missing or empty bytes, bytes of another type, or damaged ones.
    template <class T>
    static std::optional<T> FromByteArray(std::span<const std::uint8_t> bytes)
    {
        if (bytes.empty())
        {
            return std::nullopt;
        }
        return BinaryObject::Read<T>(bytes);
    }
    template <class T>
    static std::optional<T> FromByteArray(const Bytes& bytes)
    {
        return FromByteArray<T>(std::span<const std::uint8_t>(bytes));
    }
    template <class T>
    static std::optional<T> FromByteArray(const std::optional<Bytes>& bytes)
    {
        return bytes ? FromByteArray<T>(std::span<const std::uint8_t>(*bytes)) : std::nullopt;
    }

    // FromByteArray of the whole file; nothing when it does not exist.
    template <class T>
    static std::optional<T> LoadObjectFromFile(std::string_view path)
    {
        return FromByteArray<T>(ReadWholeFile(path));
    }

    // The regular files of `folder` whose names match `pattern` ('*' any run of characters,
    // '?' one), in name order, each read whole through FromByteArray; files that do not
    // hold a T are left out with a warning. Nothing when no file matches.
    template <class T>
    static std::optional<std::vector<T>> LoadObjects(std::string_view folder, std::string_view pattern)
    {
        const std::vector<std::string> files = MatchingFiles(folder, pattern);
        if (files.empty())
        {
            return std::nullopt;
        }
        std::vector<T> objects;
        objects.reserve(files.size());
        for (const std::string& file : files)
        {
            if (std::optional<T> object = FromByteArray<T>(ReadWholeFile(file)))
            {
                objects.push_back(std::move(*object));
            }
            else
            {
                LogSkipped(file, BinaryTypeName<T>());
            }
        }
        return objects;
    }

    // Authoring helper: SaveBytesToFile(fileName, ProjectResourcesFolder, ToByteArray(object), ".bytes").
    template <class T>
    static void SaveObjectToResourceFolder(const T& object, std::string_view fileName)
    {
        SaveBytesToFile(fileName, ProjectResourcesFolder, ToByteArray(object), ".bytes");
    }

    // True when `name` matches `pattern` ('*' and '?' as above; everything else literal).
    static bool MatchesPattern(std::string_view name, std::string_view pattern);

    // The T in a JSON text; nothing (logged, naming `source`) when it does not read as one.
    template <class T>
    static std::optional<T> FromJsonText(std::string_view text, std::string_view source)
    {
        std::optional<nlohmann::json> json = ParseJson(text, source);
        if (!json)
        {
            return std::nullopt;
        }
        try
        {
            return json->template get<T>();
        }
        catch (const nlohmann::json::exception& error)
        {
            LogJsonConversion(source, error.what());
            return std::nullopt;
        }
    }

private:
    static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source);
    static std::string ToJsonText(const nlohmann::json& json);
    static bool WriteText(const std::string& path, std::string_view text);
    static std::optional<Bytes> ReadWholeFile(std::string_view path);
    static std::vector<std::string> MatchingFiles(std::string_view folder, std::string_view pattern);
    static void LogJsonConversion(std::string_view source, const char* what);
    static void LogSkipped(std::string_view file, std::string_view typeName);
};
} // namespace tessel::game
