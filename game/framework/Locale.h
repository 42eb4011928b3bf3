#pragma once
// Turns string identifiers (SIDs) into texts of the current language, English or Russian.
// The language comes from the preference "Lang" or, on the first start, from the device
// (the POSIX locale of the process: LC_ALL, else LC_MESSAGES, else LANG; "ru..." is
// Russian, anything else English). Each language has one JSON resource, "Locale_" + its
// name (LocaleData.h). LocaleText components localise labels with it.
//
// The instance I() is set only when Init's routine has finished; until then every lookup
// returns its SID unchanged. Nothing in the game calls Init or ChangeLanguage: a normal run
// keeps the labels' authored texts and the timer format's default postfixes.
//
// A translation is always shown upper-cased (TextCase), whatever the file holds. Loading a
// file takes at least one frame. Failures are logged as errors:
//   "[ERROR] Can't load Language Data with Lang = " + name   a resource absent, empty, not
//                                                            JSON, or naming no language
//   "Can't load locale " + name + ". Try to load English"    Init falls back to English
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/framework/Lang.h"
#include "game/framework/LocaleData.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessel::game
{
class Locale : public Component
{
public:
    // SID → text of the current language; absent until a file was loaded.
    std::optional<std::unordered_map<std::string, std::string>> CurrentLocaleDictionary;
    // Set only here.
    Lang CurrentLanguage = Lang::en;
    // Raised once when Init's routine ends: true when a language file was loaded.
    Event<bool> OnInitDone;
    // Raised after a successful ChangeLanguage.
    Event<> OnLanguageChangedEvent;

    // The instance set at the end of Init's routine, or nullptr.
    static Locale* I() { return Instance.Get(); }
    static Locale* Get() { return Instance.Get(); }
    // I()->Get(sid) when there is an instance, else `sid` unchanged.
    static std::string GetText(std::string_view sid);

    // An empty SID unchanged; otherwise the SID trimmed of white space, then its text
    // upper-cased when the dictionary holds it, else the trimmed SID as it is.
    std::string Get(std::string_view sid) const;

    // Starts the initialisation routine on this component.
    void Init();
    // Starts the language change routine; a language whose file cannot be loaded changes
    // nothing.
    void ChangeLanguage(Lang lang);
    // Hands the parts of "SID_TIME_FORMAT", split at every comma, to TimerFormat.
    void SetTimePostfixes();

    // "en", "ru"; nothing for NUM or a value out of range.
    static std::optional<std::string_view> LanguageName(Lang lang);
    static std::optional<Lang> LanguageFromName(std::string_view name);
    // The language of a POSIX locale name ("ru_RU.UTF-8" is ru; "C", "" and others are en).
    static Lang LanguageOfLocaleName(std::string_view localeName);
    // The device language: the first set and non-empty of LC_ALL, LC_MESSAGES and LANG.
    static Lang DeviceLanguage();

    void OnDestroy() override;

private:
    Routine InitRoutine();
    Routine ChangeLanguageRoutine(Lang lang);
    // Waits one frame, then fills `into` from the resource of `languageName`; leaves it as
    // it was (and logs) when there is no usable data.
    Routine LoadLanguage(std::string languageName, LocaleData& into);
    // Keeps the current dictionary when `data` has no entries.
    void BuildDictionary(const LocaleData& data);
    // Every LocaleText under the panel manager's main canvas, inactive ones included.
    void UpdateLabels();

    static inline Handle<Locale> Instance;
};
} // namespace tessel::game
