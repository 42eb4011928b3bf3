/*
 * Names language files and converts their contents to and from JSON. The JSON library finds the
 * from_json and to_json functions by argument-dependent lookup, so they must stay in the namespace
 * of their types; the LocaleData pair relies on the LocaleEntry pair for its elements.
 */
#include "game/framework/LocaleData.h"

namespace tessel::game
{
std::string LocaleData::GetFileName(std::string_view languageCode, bool json)
{
    return "Locale_" + std::string(languageCode) + (json ? ".json" : ".bytes");
}

std::string LocaleData::ResourceName(std::string_view languageName) { return "Locale_" + std::string(languageName); }

void from_json(const nlohmann::json& json, LocaleEntry& entry)
{
    entry.SID = json.value("SID", std::string());
    entry.LString = json.value("LString", std::string());
}

void to_json(nlohmann::json& json, const LocaleEntry& entry)
{
    json = nlohmann::json{{"SID", entry.SID}, {"LString", entry.LString}};
}

void from_json(const nlohmann::json& json, LocaleData& data)
{
    data.LanguageCode = json.value("LanguageCode", std::string());
    // Without this, reading into a used object would append to its old entries.
    data.Data.clear();
    const auto list = json.find("Data");
    if (list == json.end() || list->is_null())
    {
        return;
    }
    // get_ref throws when "Data" is not an array, where iterating the value directly would also
    // accept an object or a number.
    for (const nlohmann::json& element : list->get_ref<const nlohmann::json::array_t&>())
    {
        if (element.is_null())
        {
            data.Data.emplace_back(std::nullopt);
        }
        else
        {
            data.Data.emplace_back(element.get<LocaleEntry>());
        }
    }
}

void to_json(nlohmann::json& json, const LocaleData& data)
{
    nlohmann::json list = nlohmann::json::array();
    for (const std::optional<LocaleEntry>& entry : data.Data)
    {
        list.push_back(entry ? nlohmann::json(*entry) : nlohmann::json());
    }
    json = nlohmann::json{{"LanguageCode", data.LanguageCode}, {"Data", std::move(list)}};
}
} // namespace tessel::game
