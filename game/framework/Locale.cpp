/*
 * Loads a language's text resource in a coroutine, turns it into a dictionary and looks
 * identifiers up in it. Init and ChangeLanguage both start routines that wait on LoadLanguage,
 * which fills a LocaleData owned by the waiting routine; a language code still empty afterwards
 * means the load failed. A language change replaces the dictionary first, then updates the
 * preference, the labels and the time postfixes, and raises its event last, so that listeners find
 * the new state in place.
 */
#include "game/framework/Locale.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/LangPreference.h"
#include "game/framework/LocaleText.h"
#include "game/framework/SaveLoadData.h"
#include "game/framework/TextCase.h"
#include "game/framework/TimerFormat.h"

#include <cstdlib>
#include <vector>

namespace tessel::game
{
namespace
{
constexpr std::string_view TimeFormatSid = "SID_TIME_FORMAT";
// Indexed by the numeric value of Lang, so the order must match the enum, with one name for each
// value below NUM.
constexpr std::string_view Names[] = {"en", "ru"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text)
{
    // The emptiness test must come before front(); a text of blanks alone is used up here and
    // comes back empty.
    while (!text.empty() && IsBlank(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}
} // namespace

std::optional<std::string_view> Locale::LanguageName(Lang lang)
{
    const auto index = static_cast<std::int32_t>(lang);
    if (index < 0 || index >= static_cast<std::int32_t>(Lang::NUM))
    {
        return std::nullopt;
    }
    return Names[index];
}

std::optional<Lang> Locale::LanguageFromName(std::string_view name)
{
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(Lang::NUM); ++i)
    {
        if (Names[i] == name)
        {
            return static_cast<Lang>(i);
        }
    }
    return std::nullopt;
}

Lang Locale::LanguageOfLocaleName(std::string_view localeName)
{
    // "ru", "ru_RU", "ru_RU.UTF-8", "ru_UA@euro": the language is what comes before the
    // territory, code set and modifier.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    // Without a separator find_first_of gives npos and substr keeps the entire name, so plain "ru"
    // matches as "ru_RU.UTF-8" does.
    return language == "ru" ? Lang::ru : Lang::en;
}

Lang Locale::DeviceLanguage()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides, even when a later one names another language:
        // LC_ALL "C" with LANG "ru_RU" gives en.
        if (value && *value)
        {
            return LanguageOfLocaleName(value);
        }
    }
    return Lang::en;
}

std::string Locale::GetText(std::string_view sid)
{
    if (const Locale* instance = I())
    {
        return instance->Get(sid);
    }
    return std::string(sid);
}

std::string Locale::Get(std::string_view sid) const
{
    if (sid.empty())
    {
        return {};
    }
    // Only the lookup key is trimmed. The dictionary's keys stay as the file has them, so a SID in
    // a file must carry no outer blanks to be found.
    const std::string trimmed(Trim(sid));
    if (CurrentLocaleDictionary)
    {
        if (const auto found = CurrentLocaleDictionary->find(trimmed); found != CurrentLocaleDictionary->end())
        {
            return TextCase::ToUpper(found->second);
        }
    }
    return trimmed;
}

void Locale::Init() { StartRoutine(InitRoutine()); }

void Locale::ChangeLanguage(Lang lang) { StartRoutine(ChangeLanguageRoutine(lang)); }

void Locale::SetTimePostfixes()
{
    // Goes through Get, so translated postfixes arrive upper-cased; without a translation the
    // identifier itself becomes the single part.
    const std::string text = Get(TimeFormatSid);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = text.find(',', start);
        // Empty parts are kept so that the later ones hold their positions: "H,,S" gives "H", ""
        // and "S".
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
        {
            break;
        }
        start = comma + 1;
    }
    TimerFormat::SetTimePostfixes(parts);
}

void Locale::OnDestroy()
{
    // Destroying a Locale that is not the published instance must leave the handle alone.
    if (Instance.Get() == this)
    {
        Instance.Reset();
    }
}

// The name is taken by value so that it lives in the coroutine frame across the wait. `into` is a
// reference, so the awaiting routine must keep its object alive until this one ends.
Routine Locale::LoadLanguage(std::string languageName, LocaleData& into)
{
    co_await WaitForNextFrame();
    std::optional<LocaleData> data = SaveLoadData::LoadObjectFromJSONRes<LocaleData>(LocaleData::ResourceName(languageName));
    // A file whose code names no language could not be shown as one: it counts as no data.
    if (data && LanguageFromName(data->LanguageCode))
    {
        into.Data = std::move(data->Data);
        into.LanguageCode = std::move(data->LanguageCode);
        co_return;
    }
    Log::Error("[ERROR] Can't load Language Data with Lang = " + languageName);
}

Routine Locale::InitRoutine()
{
    if (!LangPreference::IsSaved())
    {
        // Written before the read below, which would otherwise fall back to en instead of the
        // device's language.
        LangPreference::Set(DeviceLanguage());
    }
    // Get returns only values below NUM, so the optional from LanguageName can be dereferenced in
    // this routine.
    CurrentLanguage = LangPreference::Get();

    LocaleData data;
    co_await LoadLanguage(std::string(*LanguageName(CurrentLanguage)), data);
    if (data.LanguageCode.empty() && CurrentLanguage != Lang::en)
    {
        Log::Error("Can't load locale " + std::string(*LanguageName(CurrentLanguage)) + ". Try to load English");
        co_await LoadLanguage("en", data);
        if (!data.LanguageCode.empty())
        {
            CurrentLanguage = Lang::en; // the preference keeps the language asked for
        }
    }
    bool bLoaded = false;
    if (!data.LanguageCode.empty())
    {
        BuildDictionary(data);
        // The code inside the file decides, not the language asked for. LoadLanguage accepted it
        // only because it names a language, so the optional holds a value.
        CurrentLanguage = *LanguageFromName(data.LanguageCode);
        bLoaded = true;
    }
    // Raised before the instance is set, so a handler run during Raise cannot yet count on I() or
    // GetText.
    OnInitDone.Raise(bLoaded);
    // Set even when no file was loaded; lookups through Get then return the trimmed SID.
    Instance = this;
    SetTimePostfixes();
}

Routine Locale::ChangeLanguageRoutine(Lang lang)
{
    const std::optional<std::string_view> name = LanguageName(lang);
    if (!name)
    {
        Log::Error("[ERROR] Can't load Language Data with Lang = " + std::to_string(static_cast<std::int32_t>(lang)));
        co_return;
    }
    LocaleData data;
    co_await LoadLanguage(std::string(*name), data);
    if (data.LanguageCode.empty())
    {
        co_return;
    }
    BuildDictionary(data);
    CurrentLanguage = *LanguageFromName(data.LanguageCode);
    // Saved only after a successful load, so a failed change keeps the earlier preference.
    LangPreference::Set(CurrentLanguage);
    UpdateLabels();
    SetTimePostfixes();
    OnLanguageChangedEvent.Raise();
}

void Locale::BuildDictionary(const LocaleData& data)
{
    if (data.Data.empty())
    {
        return;
    }
    std::unordered_map<std::string, std::string> dictionary;
    for (const std::optional<LocaleEntry>& entry : data.Data)
    {
        if (entry && !entry->SID.empty())
        {
            dictionary.emplace(entry->SID, entry->LString); // the first entry of a SID wins
        }
    }
    // Built aside and assigned whole, so no entry of the previous language stays behind.
    CurrentLocaleDictionary = std::move(dictionary);
}

void Locale::UpdateLabels()
{
    // Every label of the scene, hidden panels included, so a panel opened later shows the
    // language already.
    std::vector<LocaleText*> labels;
    Engine::Current().FindObjectsOfType(labels, true);
    for (LocaleText* label : labels)
    {
        label->UpdateText(*this);
    }
}
} // namespace tessel::game
