/*
 * Follows a language from its choice to the text on screen. The stored "Lang" preference decides
 * first, then the device's locale variables; Init then loads the language file over some frames,
 * and only when that ends does Locale become the registered instance that static lookups and
 * labels use. The fixture swaps in small language files and in-memory preferences, so a test sets
 * its preferences, files and variables before calling Init, then runs frames. The last test leaves
 * the fixture aside and compares the game's own two language files.
 */
#include "game/framework/Locale.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/render/text/TextLabel3D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/GameResources.h"
#include "game/framework/LocaleText.h"
#include "game/framework/SaveLoadData.h"
#include "game/framework/TimerFormat.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// Sets (or, with nullptr, unsets) an environment variable and restores it afterwards.
class ScopedEnv
{
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as the string
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : Name(name)
    {
        if (const char* old = std::getenv(name))
        {
            // Copied because the buffer getenv returns may be changed by the setenv or unsetenv
            // that follows.
            Previous = old;
        }
        Set(value);
    }
    // An empty optional means the variable was unset before, and it is unset again rather than
    // left as an empty string.
    ~ScopedEnv() { Set(Previous ? Previous->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value)
    {
        if (value)
        {
            setenv(Name, value, 1);
        }
        else
        {
            unsetenv(Name);
        }
    }
    const char* Name;
    std::optional<std::string> Previous;
};

// The device locale as the three variables say it.
struct DeviceLocale
{
    // Takes the variables in their order of precedence; a null argument unsets that variable, so
    // the machine running the tests cannot influence the result.
    DeviceLocale(const char* all, const char* messages, const char* lang)
        : All("LC_ALL", all), Messages("LC_MESSAGES", messages), Lang("LANG", lang)
    {
    }
    ScopedEnv All;
    ScopedEnv Messages;
    ScopedEnv Lang;
};

// Seven entries of which three are usable: the first PLAY, multi and the time format. In this raw
// string the doubled backslash is a JSON escape, so the loaded text holds one backslash followed
// by N.
constexpr const char* TestEnglish = R"({"LanguageCode": "en", "Data": [
    {"SID": "PLAY", "LString": "Play"},
    {"SID": "PLAY", "LString": "second entry of a SID"},
    {"SID": "", "LString": "no SID"},
    null,
    {"LString": "missing SID"},
    {"SID": "multi", "LString": "one\\Ntwo"},
    {"SID": "SID_TIME_FORMAT", "LString": "d,h,m,s"}]})";
// Has no entry for "multi" or "LEVEL", so under Russian those identifiers come back as they are.
constexpr const char* TestRussian = R"({"LanguageCode": "ru", "Data": [
    {"SID": "PLAY", "LString": "Играть"},
    {"SID": "SID_TIME_FORMAT", "LString": "дн,ч,мин,с"}]})";

struct LocaleTest : ::testing::Test
{
    void SetUp() override
    {
        Resources::AddText("Locale_en", TestEnglish);
        Resources::AddText("Locale_ru", TestRussian);
    }
    // Language files and time postfixes are static and outlive the fixture's engine, so they are
    // put back here for the tests that run afterwards.
    void TearDown() override
    {
        TimerFormat::ResetTimePostfixes();
        RegisterGameResources(); // the game's own files back in place
    }

    // Only creates the component. The test calls Init itself, which leaves room to subscribe to
    // its events or add labels first.
    Locale& MakeLocale()
    {
        SceneObject& object = TheEngine.CreateObject("Locale");
        return *object.AddComponent<Locale>();
    }
    // Runs frames until `locale` is the instance (its Init finished), at most a few.
    void FinishInit(Locale& locale)
    {
        // Registration marks the end of loading, whether or not a file could be used, so the loop
        // also ends in the tests with broken files. Five frames is the upper limit.
        for (int i = 0; i < 5 && Locale::I() != &locale; ++i)
        {
            TheEngine.Step(1.0f / 60.0f);
        }
        ASSERT_EQ(Locale::I(), &locale);
    }
    TextLabel& AddLabel(Transform& parent, const char* name, const char* text)
    {
        SceneObject& object = TheEngine.CreateObject(name);
        object.GetTransform().SetParent(&parent, false);
        TextLabel* label = object.AddComponent<TextLabel>();
        // The text is set before the LocaleText is added because that component takes the label's
        // text as its identifier when it starts.
        label->Text = text;
        object.AddComponent<LocaleText>();
        return *label;
    }

    // Declared before the engine, so the in-memory preferences are in place when the engine is
    // built and are still there while it is destroyed.
    ScopedInMemoryPrefs Prefs;
    Engine TheEngine;
    LogCapture Logs;
};
} // namespace

TEST(LocaleLanguage, DeviceLanguageComesFromTheFirstSetLocaleVariable)
{
    struct Case
    {
        const char* All;
        const char* Messages;
        const char* Lang;
        // Qualified in full because the member named Lang just above hides the enum of the same
        // name inside this struct.
        tessel::game::Lang Expected;
    };
    // The first non-empty variable decides alone, so an English LC_ALL beats two Russian values
    // below it. The code is what stands before the region, encoding or modifier: "ru_UA@euro"
    // gives "ru", while "rus" is a different code and falls to English.
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", Lang::ru},
        {nullptr, nullptr, "ru", Lang::ru},
        {nullptr, nullptr, "ru_UA@euro", Lang::ru},
        {nullptr, nullptr, "en_US.UTF-8", Lang::en},
        {nullptr, nullptr, "de_DE", Lang::en},
        {nullptr, nullptr, "C.UTF-8", Lang::en},
        {nullptr, nullptr, "rus", Lang::en},
        {nullptr, nullptr, nullptr, Lang::en},
        {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", Lang::ru},
        {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", Lang::en},
        {"", "", "ru_RU.UTF-8", Lang::ru}, // empty values count as unset
        {"ru_RU", nullptr, "C", Lang::ru},
    };
    for (const Case& c : cases)
    {
        DeviceLocale device(c.All, c.Messages, c.Lang);
        EXPECT_EQ(Locale::DeviceLanguage(), c.Expected)
            << (c.All ? c.All : "-") << " " << (c.Messages ? c.Messages : "-") << " " << (c.Lang ? c.Lang : "-");
    }
    EXPECT_EQ(Locale::LanguageName(Lang::ru), "ru");
    // NUM marks the end of the enum and is no language, so it has no name.
    EXPECT_FALSE(Locale::LanguageName(Lang::NUM).has_value());
    EXPECT_EQ(Locale::LanguageFromName("en"), Lang::en);
    EXPECT_FALSE(Locale::LanguageFromName("de").has_value());
    // The flag chooses between the JSON and the bytes extension; the base name is the same.
    EXPECT_EQ(LocaleData::GetFileName("ru", true), "Locale_ru.json");
    EXPECT_EQ(LocaleData::GetFileName("ru", false), "Locale_ru.bytes");
}

TEST_F(LocaleTest, FirstStartOnARussianDeviceStoresAndLoadsRussian)
{
    // No preference is stored yet, so the device's language is used.
    DeviceLocale device(nullptr, nullptr, "ru_RU.UTF-8");
    Locale& locale = MakeLocale();
    std::vector<bool> outcomes;
    bool bInstanceSetWhenRaised = true;
    locale.OnInitDone.Subscribe(this, 1, [&](bool bLoaded) {
        outcomes.push_back(bLoaded);
        bInstanceSetWhenRaised = Locale::I() != nullptr;
    });
    // Asked before Init so that the fallback without an instance is covered too.
    EXPECT_EQ(Locale::GetText("PLAY"), "PLAY"); // no instance yet: the SID itself

    locale.Init();
    // The choice is stored by Init itself, before any file has been loaded; 1 stands for Russian
    // and 0 for English.
    EXPECT_EQ(Prefs::GetInt("Lang", -1), 1);
    EXPECT_EQ(Locale::I(), nullptr); // loading takes at least one frame
    FinishInit(locale);
    // Comparing the whole vector checks both the result and that the event was raised exactly
    // once.
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(bInstanceSetWhenRaised); // the instance is set after the event
    EXPECT_EQ(locale.CurrentLanguage, Lang::ru);
    // Upper-casing covers Cyrillic letters as well as ASCII: the file has only the first letter in
    // upper case.
    EXPECT_EQ(Locale::GetText("PLAY"), "ИГРАТЬ");
    // The postfixes arrive upper-cased like every translation.
    EXPECT_EQ(TimerFormat::TimeIds(), (std::vector<std::string>{"ДН", "Ч", "МИН", "С"}));
    EXPECT_EQ(Logs.CountLevel(LogLevel::Error), 0);
}

TEST_F(LocaleTest, AStoredLanguageWinsOverTheDeviceAndAnotherDeviceGivesEnglish)
{
    {
        // Lives in an inner block so that its variables are restored before the second device
        // locale is set.
        DeviceLocale device(nullptr, nullptr, "fr_FR.UTF-8");
        Locale& locale = MakeLocale();
        locale.Init();
        FinishInit(locale);
        EXPECT_EQ(Prefs::GetInt("Lang", -1), 0);
        EXPECT_EQ(locale.CurrentLanguage, Lang::en);
        // Removed at once, since a second Locale beside a registered one would count as a
        // duplicate and could not become the instance.
        TheEngine.DestroyImmediate(locale.GetSceneObject());
    }
    DeviceLocale device(nullptr, nullptr, "ru_RU.UTF-8");
    Locale& again = MakeLocale();
    again.Init();
    FinishInit(again);
    // The device now says Russian, so English here can only come from the preference stored by the
    // first run.
    EXPECT_EQ(again.CurrentLanguage, Lang::en); // "Lang" exists now
    EXPECT_EQ(Locale::GetText("PLAY"), "PLAY");
}

TEST_F(LocaleTest, AMissingRussianFileFallsBackToEnglishAndKeepsThePreference)
{
    Resources::RemoveText("Locale_ru");
    // Stored up front, so Russian is requested whatever the device's language is.
    Prefs::SetInt("Lang", 1);
    Locale& locale = MakeLocale();
    std::vector<bool> outcomes;
    locale.OnInitDone.Subscribe(this, 1, [&](bool bLoaded) { outcomes.push_back(bLoaded); });
    locale.Init();
    FinishInit(locale);
    EXPECT_TRUE(Logs.Has(LogLevel::Error, "[ERROR] Can't load Language Data with Lang = ru"));
    EXPECT_TRUE(Logs.Has(LogLevel::Error, "Can't load locale ru. Try to load English"));
    // One event for the whole load: the failed Russian attempt is not reported separately, and the
    // result is true because English loaded.
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(locale.CurrentLanguage, Lang::en);
    // The fallback does not overwrite the player's choice, so the next Init would ask for Russian
    // again.
    EXPECT_EQ(Prefs::GetInt("Lang", -1), 1);
    EXPECT_EQ(Locale::GetText("PLAY"), "PLAY");
}

TEST_F(LocaleTest, WithNoUsableFileInitStillEndsAndLookupsGiveTheirSids)
{
    // Each text fails at a different stage: nothing to read, text that does not parse, a language
    // code the game does not know, and a Data value that is not a list.
    const std::pair<const char*, const char*> broken[] = {
        {"Locale_en", ""},                                        // empty
        {"Locale_en", "{not json"},                               // not JSON
        {"Locale_en", R"({"LanguageCode": "de", "Data": []})"},   // names no language
        {"Locale_en", R"({"LanguageCode": "en", "Data": 5})"},    // not a language file
    };
    for (const auto& [name, text] : broken)
    {
        SCOPED_TRACE(text);
        Resources::AddText(name, text);
        // English is requested directly, so there is no other language left to fall back to.
        Prefs::SetInt("Lang", 0);
        // Errors of the previous round would otherwise satisfy the log check of this one.
        Logs.Clear();
        Locale& locale = MakeLocale();
        std::vector<bool> outcomes;
        locale.OnInitDone.Subscribe(this, 1, [&](bool bLoaded) { outcomes.push_back(bLoaded); });
        locale.Init();
        FinishInit(locale);
        // Init still finishes and raises its event once, with false, so whatever waits for it is
        // not left hanging.
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        EXPECT_TRUE(Logs.Has(LogLevel::Error, "[ERROR] Can't load Language Data with Lang = en"));
        EXPECT_FALSE(locale.CurrentLocaleDictionary.has_value());
        // Identifiers are trimmed even when there is no dictionary to search.
        EXPECT_EQ(Locale::GetText("  PLAY "), "PLAY");
        // With no translation the lookup returns the identifier, which has no commas to split at.
        // One part instead of four is not accepted, so the default postfixes stay.
        EXPECT_EQ(TimerFormat::TimeIds().front(), "d"); // "SID_TIME_FORMAT" is one part
        // Frees the instance slot for the next round's Locale.
        TheEngine.DestroyImmediate(locale.GetSceneObject());
    }
}

TEST_F(LocaleTest, LookupTrimsUpperCasesTranslationsAndTakesTheFirstEntry)
{
    Prefs::SetInt("Lang", 0);
    Locale& locale = MakeLocale();
    locale.Init();
    FinishInit(locale);
    EXPECT_EQ(locale.Get("PLAY"), "PLAY");
    EXPECT_EQ(locale.Get(" \tPLAY\n"), "PLAY");
    EXPECT_EQ(locale.Get("  not here  "), "not here"); // trimmed, case kept
    // Lookup changes the case but leaves the backslash and N in place; turning them into a line
    // break is up to the label.
    EXPECT_EQ(locale.Get("multi"), "ONE\\NTWO");
    EXPECT_EQ(locale.Get(""), "");
    EXPECT_EQ(locale.CurrentLocaleDictionary->size(), 3u); // PLAY, multi, SID_TIME_FORMAT
    // The dictionary keeps the text as written in the file, so upper-casing happens at each
    // lookup, not at load.
    EXPECT_EQ(locale.CurrentLocaleDictionary->at("PLAY"), "Play");
}

TEST_F(LocaleTest, ThreeTimePartsLeaveTheFormatterAsItWas)
{
    // "a,b,c" splits into three parts where the formatter takes four: days, hours, minutes and
    // seconds.
    Resources::AddText("Locale_ru", R"({"LanguageCode": "ru", "Data": [{"SID": "SID_TIME_FORMAT", "LString": "a,b,c"}]})");
    // Distinct values set beforehand show that the postfixes were left alone, not reset to the
    // defaults.
    TimerFormat::SetTimePostfixes({"w", "x", "y", "z"});
    Prefs::SetInt("Lang", 1);
    Locale& locale = MakeLocale();
    locale.Init();
    FinishInit(locale);
    EXPECT_EQ(TimerFormat::TimeIds(), (std::vector<std::string>{"w", "x", "y", "z"}));
}

TEST_F(LocaleTest, LabelsAreLocalisedOnlyWhenTheyStartAfterInit)
{
    Prefs::SetInt("Lang", 1);
    SceneObject& canvas = TheEngine.CreateObject("Canvas");
    // Starts during the frames that FinishInit runs, while no instance is registered, so it finds
    // no translation.
    TextLabel& early = AddLabel(canvas.GetTransform(), "Early", "PLAY");
    Locale& locale = MakeLocale();
    locale.Init();
    // Added after Init is called but before loading ends, which is still too early.
    TextLabel& sameFrame = AddLabel(canvas.GetTransform(), "SameFrame", "PLAY");
    FinishInit(locale);
    TextLabel& later = AddLabel(canvas.GetTransform(), "Later", " PLAY ");
    TextLabel& unknown = AddLabel(canvas.GetTransform(), "Unknown", "Hello");
    TextLabel& newline = AddLabel(canvas.GetTransform(), "Lines", "one\\Ntwo\\N");
    // Must be set before the next frame, because the text is processed when the component starts.
    newline.GetSceneObject().GetComponent<LocaleText>()->IsCheckForNewline = true;
    TextLabel& plain = AddLabel(canvas.GetTransform(), "Plain", "one\\Ntwo");
    TheEngine.Step(1.0f / 60.0f);

    // Labels that started too early are not revisited when loading ends; they keep their authored
    // text.
    EXPECT_EQ(early.Text, "PLAY");
    EXPECT_EQ(sameFrame.Text, "PLAY");
    EXPECT_EQ(later.Text, "ИГРАТЬ");
    // The identifier is stored with its spaces, and the lookup trims it.
    EXPECT_EQ(later.GetSceneObject().GetComponent<LocaleText>()->Sid, " PLAY ");
    EXPECT_EQ(unknown.Text, "Hello");
    // Both marks become line breaks, and the case is kept because this text has no dictionary
    // entry.
    EXPECT_EQ(newline.Text, "one\ntwo\n");
    EXPECT_EQ(plain.Text, "one\\Ntwo");

    // A 3D label is translated; an object without a label gets an error naming it.
    SceneObject& cube = TheEngine.CreateObject("CubeText");
    TextLabel3D* label3d = cube.AddComponent<TextLabel3D>();
    label3d->Text = "PLAY";
    cube.AddComponent<LocaleText>();
    SceneObject& bare = TheEngine.CreateObject("Bare");
    bare.AddComponent<LocaleText>();
    TheEngine.Step(1.0f / 60.0f);
    EXPECT_EQ(label3d->Text, "ИГРАТЬ");
    EXPECT_TRUE(Logs.Has(LogLevel::Error, "[ERROR] LocaleText on Bare must be on an object with a text label"));
}

TEST_F(LocaleTest, ChangeLanguageRefreshesCanvasLabelsOrChangesNothing)
{
    Prefs::SetInt("Lang", 0);
    SceneObject& canvas = TheEngine.CreateObject("MainCanvas");
    canvas.SetTag("MainCanvas");
    canvas.AddComponent<Canvas>();
    Locale& locale = MakeLocale();
    locale.Init();
    FinishInit(locale);
    TextLabel& shown = AddLabel(canvas.GetTransform(), "Shown", "PLAY");
    SceneObject& hiddenPanel = TheEngine.CreateObject("Hidden");
    hiddenPanel.GetTransform().SetParent(&canvas.GetTransform(), false);
    TextLabel& hidden = AddLabel(hiddenPanel.GetTransform(), "HiddenLabel", "PLAY");
    TextLabel& fixed = AddLabel(canvas.GetTransform(), "Fixed", "PLAY");
    // Lets the labels start and record their identifiers before one is hidden and another is given
    // a new text.
    TheEngine.Step(1.0f / 60.0f);
    hiddenPanel.SetActive(false);
    // Shows the first argument as it is and records the second as the identifier, which matters
    // only at the next refresh.
    fixed.GetSceneObject().GetComponent<LocaleText>()->SetText("Level 3", "LEVEL");
    EXPECT_EQ(fixed.Text, "Level 3");
    int changes = 0;
    locale.OnLanguageChangedEvent.Subscribe(this, 2, [&] { ++changes; });

    // No file: nothing changes and no event.
    Resources::RemoveText("Locale_ru");
    locale.ChangeLanguage(Lang::ru);
    // Gives the load time to finish, so the unchanged values below are the final result and not a
    // request still pending.
    TheEngine.RunFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(locale.CurrentLanguage, Lang::en);
    // Unlike Init, a change of language stores the preference only after its file has loaded.
    EXPECT_EQ(Prefs::GetInt("Lang", -1), 0);
    EXPECT_EQ(shown.Text, "PLAY");

    Resources::AddText("Locale_ru", TestRussian);
    locale.ChangeLanguage(Lang::ru);
    TheEngine.RunFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(locale.CurrentLanguage, Lang::ru);
    EXPECT_EQ(Prefs::GetInt("Lang", -1), 1);
    EXPECT_EQ(shown.Text, "ИГРАТЬ");
    EXPECT_EQ(hidden.Text, "ИГРАТЬ"); // inactive labels too
    // The Russian test file has no LEVEL entry, so the refresh replaces "Level 3" with the
    // identifier itself.
    EXPECT_EQ(fixed.Text, "LEVEL");   // its SID is looked up from now on
    EXPECT_EQ(TimerFormat::TimeIds().front(), "ДН");
    UIManager::Destroy(true);
}

TEST(GameLanguageFiles, BothLanguagesHaveATextForEveryIdentifier)
{
    // Registers the real language files, as this test runs without the fixture that replaces them.
    RegisterGameResources();
    const std::optional<LocaleData> english = SaveLoadData::LoadObjectFromJSONRes<LocaleData>("Locale_en");
    const std::optional<LocaleData> russian = SaveLoadData::LoadObjectFromJSONRes<LocaleData>("Locale_ru");
    ASSERT_TRUE(english.has_value());
    ASSERT_TRUE(russian.has_value());
    EXPECT_EQ(english->LanguageCode, "en");
    EXPECT_EQ(russian->LanguageCode, "ru");
    const auto texts = [](const LocaleData& data) {
        std::map<std::string, std::string> byId;
        for (const std::optional<LocaleEntry>& entry : data.Data)
        {
            EXPECT_TRUE(entry.has_value());
            EXPECT_FALSE(entry->SID.empty());
            EXPECT_FALSE(entry->LString.empty()) << entry->SID;
            // emplace reports false for a key already present, which catches an identifier listed
            // twice in one file.
            EXPECT_TRUE(byId.emplace(entry->SID, entry->LString).second) << "twice: " << entry->SID;
        }
        return byId;
    };
    const std::map<std::string, std::string> en = texts(*english);
    const std::map<std::string, std::string> ru = texts(*russian);
    std::vector<std::string> enIds, ruIds;
    for (const auto& [id, text] : en)
    {
        enIds.push_back(id);
        // The authored English is the identifier itself, so a started English changes only the case.
        if (id != "SID_TIME_FORMAT")
        {
            EXPECT_EQ(text, id);
        }
    }
    for (const auto& [id, text] : ru)
    {
        ruIds.push_back(id);
    }
    // Maps iterate in key order, so the two lists match whenever the identifiers do, however the
    // files order their entries.
    EXPECT_EQ(enIds, ruIds);
    for (const auto* language : {&en, &ru})
    {
        const std::string& format = language->at("SID_TIME_FORMAT");
        // Three commas make four parts, the number the formatter needs to accept the translated
        // postfixes.
        EXPECT_EQ(std::count(format.begin(), format.end(), ','), 3) << format;
    }
}
