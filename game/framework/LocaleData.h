#pragma once
// A language file: {"LanguageCode": "ru", "Data": [{"SID": "PLAY AGAIN", "LString": "..."}]}.
// A missing "Data" reads as an empty list; null elements are kept as missing entries and an
// entry without "SID" has an empty one (both are skipped when a dictionary is built).
// A new LocaleData has no language code; an empty code after a load means it failed.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
struct LocaleEntry
{
    std::string SID;
    std::string LString;
};

struct LocaleData
{
    std::string LanguageCode;
    std::vector<std::optional<LocaleEntry>> Data;

    // "Locale_" + code + ".json", or + ".bytes" when `json` is false.
    static std::string GetFileName(std::string_view languageCode, bool json);
    // The resource a language is loaded from: "Locale_" + its name, without extension.
    static std::string ResourceName(std::string_view languageName);
};

void from_json(const nlohmann::json& json, LocaleEntry& entry);
void to_json(nlohmann::json& json, const LocaleEntry& entry);
void from_json(const nlohmann::json& json, LocaleData& data);
void to_json(nlohmann::json& json, const LocaleData& data);
} // namespace tessel::game
