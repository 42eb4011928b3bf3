/*
 * Saves byte files, JSON files and typed binary objects into a temporary folder, or registers text
 * resources, then loads them back and compares. The sample types differ in their type names,
 * because a binary object carries the name of its type and is refused for another one. A
 * LogCapture tells a quiet miss, such as an absent resource, from damage that is reported as an
 * error. Shared settings, such as the data folder, the current directory and the registered
 * resources, are put back once a test has used them.
 */
#include "game/framework/SaveLoadData.h"

#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/resources/Resources.h"
#include "game/GameVersion.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace tessel;
using namespace tessel::game;
using tessel::test::ReadFile;
using tessel::test::TempFolder;
using tessel::test::WriteFile;

namespace sample
{
// Equality is exact, for the floats too, so the test values are ones a float holds without
// rounding, such as 0.5 and -2.0.
struct Sample
{
    std::string Name;
    int Level = 0;
    std::vector<float> Values;
    bool operator==(const Sample&) const = default;
};
// The macro has to stand in the namespace of the type, where argument-dependent lookup finds the
// conversions it defines. The member names become the JSON keys, and reading throws if one of them
// is missing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Sample, Name, Level, Values)

// The same members, another type.
struct Lookalike
{
    std::string Name;
    int Level = 0;
    std::vector<float> Values;
};
// With the same keys, the JSON of a Sample would convert to a Lookalike without an error, so a
// refusal has to come from the stored type name.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Lookalike, Name, Level, Values)

struct Named
{
    // This name is stored in the binary form in place of the C++ type name.
    static constexpr std::string_view BinaryTypeName = "tessel.test.Named";
    int Value = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Named, Value)
} // namespace sample

using sample::Lookalike;
using sample::Named;
using sample::Sample;

namespace
{
const Sample First{"first", 3, {0.5f, -2.0f}};
const Sample Second{"second", 7, {}};

// A folder passed on to the save functions must end in a slash, because the file name is appended
// straight to it: "a/b/" with "slot" and ".bin" gives a/b/slot.bin.
std::string Folder(const TempFolder& temp, std::string_view sub = "") { return temp.Path().string() + "/" + std::string(sub); }

std::string Text(const SaveLoadData::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Takes its texts out of the shared resource registry when it goes out of scope, also when a
// failed ASSERT ends the test early.
struct ResourceTexts
{
    std::vector<std::string> Names;
    void Add(std::string name, std::string text)
    {
        // The name is copied from here before the next line moves it into the list; the other way
        // round it would be passed on emptied.
        Resources::AddText(name, std::move(text));
        Names.push_back(std::move(name));
    }
    ~ResourceTexts()
    {
        for (const std::string& name : Names)
        {
            Resources::RemoveText(name);
        }
    }
};
} // namespace

TEST(SaveLoadData, SaveConfigPathIsTheDataFolderWithAVersionFolder)
{
    TempFolder data;
    // The folder must be set before the path is first asked for, because the path is computed once
    // and then kept. It is copied into a local string, so resetting the folder does not touch the
    // comparison.
    DataFolder::SetExplicit(data.Path());
    const std::string path = SaveLoadData::SaveConfigPath();
    DataFolder::SetExplicit({});
    EXPECT_EQ(path, data.Path().string() + "/v" + std::string(GameVersion()) + "/");
    EXPECT_EQ(&SaveLoadData::SaveConfigPath(), &SaveLoadData::SaveConfigPath()); // computed once
}

TEST(SaveLoadData, BytesFilesAreWrittenIntoNewFoldersReplacedWholeAndReadBack)
{
    TempFolder temp;
    const std::string folder = Folder(temp, "a/b/");
    // The longer content is saved first: if the second save did not cut the file, five of the
    // eight old bytes would still follow the three new ones.
    const SaveLoadData::Bytes longer = {1, 2, 3, 4, 5, 6, 7, 8};
    const SaveLoadData::Bytes shorter = {9, 0, 9};

    EXPECT_FALSE(SaveLoadData::LoadBytesFromFile("slot", folder, ".bin").has_value());
    SaveLoadData::SaveBytesToFile("slot", folder, longer, ".bin");
    EXPECT_EQ(SaveLoadData::LoadBytesFromFile("slot", folder, ".bin"), longer);
    SaveLoadData::SaveBytesToFile("slot", folder, shorter, ".bin");
    EXPECT_EQ(SaveLoadData::LoadBytesFromFile("slot", folder, ".bin"), shorter);
    // The length is given because the content has a zero byte in the middle, where a plain C
    // string would end.
    EXPECT_EQ(ReadFile(temp.Path() / "a" / "b" / "slot.bin"), std::string("\x09\x00\x09", 3));
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path() / "a" / "b"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_FALSE(SaveLoadData::LoadBytesFromFile("slot", folder, ".other").has_value());
    EXPECT_FALSE(SaveLoadData::LoadBytesFromFile("a", Folder(temp), "").has_value()); // a folder is no file
}

TEST(SaveLoadData, AFailedWriteIsLoggedAndKeepsNothingHalfWritten)
{
    TempFolder temp;
    // A file of this name keeps a folder of the same name from being created, so both writers
    // below fail. Each adds one error to the log, and SaveAsJSON also returns false.
    WriteFile(temp.Path() / "blocker", "a file where a folder should be");
    LogCapture log;
    SaveLoadData::SaveBytesToFile("x", Folder(temp, "blocker/"), SaveLoadData::Bytes{1}, ".bin");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_FALSE(SaveLoadData::SaveAsJSON(First, Folder(temp, "blocker/"), "x"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    EXPECT_EQ(ReadFile(temp.Path() / "blocker"), "a file where a folder should be");
}

TEST(SaveLoadData, LoadTextFileJoinsTheLinesWithoutBreaks)
{
    TempFolder temp;
    // All three kinds of line break vanish, and so do runs of them and a UTF-8 byte order mark at
    // the start. Other multi-byte characters pass through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"ab\ncd", "abcd"},       {"ab\r\ncd\r\n", "abcd"}, {"ab\rcd", "abcd"},
        {"", ""},                 {"\n\n\n", ""},           {"\xEF\xBB\xBFone\ntwo", "onetwo"},
        {"no break", "no break"}, {"\xC3\xA9t\xC3\xA9\n!", "\xC3\xA9t\xC3\xA9!"},
    };
    for (const auto& [content, joined] : cases)
    {
        WriteFile(temp.Path() / "lines.txt", content);
        EXPECT_EQ(SaveLoadData::LoadTextFile((temp.Path() / "lines.txt").string()), joined) << content;
    }
    LogCapture log;
    // An absent file gives the same empty text as an empty file; the logged error is what tells
    // them apart.
    EXPECT_EQ(SaveLoadData::LoadTextFile(Folder(temp, "absent.txt")), "");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST(SaveLoadData, SaveAsJsonWritesCompactJsonNamedAfterTheFields)
{
    TempFolder temp;
    EXPECT_TRUE(SaveLoadData::SaveAsJSON(First, Folder(temp, "json/"), "first"));
    // The keys come out in alphabetical order, not in member order, because nlohmann::json keeps
    // its objects sorted. The whole number -2.0 keeps its decimal part.
    EXPECT_EQ(ReadFile(temp.Path() / "json" / "first.json"), R"({"Level":3,"Name":"first","Values":[0.5,-2.0]})");
    EXPECT_TRUE(SaveLoadData::SaveAsJSON(Second, Folder(temp, "json/"), "first"));
    EXPECT_EQ(ReadFile(temp.Path() / "json" / "first.json"), R"({"Level":7,"Name":"second","Values":[]})");
}

TEST(SaveLoadData, BinaryObjectsComeBackOnlyAsTheTypeTheyWereMadeFrom)
{
    const SaveLoadData::Bytes bytes = SaveLoadData::ToByteArray(First);
    // The checks below read fixed positions, so the bytes of the head must exist: a four-byte
    // mark, a version byte and two bytes for the length of the type name.
    ASSERT_GE(bytes.size(), 7u);
    EXPECT_EQ(Text(SaveLoadData::Bytes(bytes.begin(), bytes.begin() + 4)), "TSOB");
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(BinaryObject::TypeNameOf(bytes), "sample::Sample");
    EXPECT_EQ(BinaryObject::TypeNameOf(SaveLoadData::ToByteArray(Named{5})), "tessel.test.Named");

    EXPECT_EQ(SaveLoadData::FromByteArray<Sample>(bytes), First);
    LogCapture log;
    EXPECT_FALSE(SaveLoadData::FromByteArray<Lookalike>(bytes).has_value());
    EXPECT_FALSE(SaveLoadData::FromByteArray<Named>(bytes).has_value());
    EXPECT_FALSE(SaveLoadData::FromByteArray<int>(bytes).has_value());
    EXPECT_TRUE(log.Records().empty()); // another type is not damage
    // An empty optional is accepted as input, so the result of a load that found no file can be
    // passed on without a check in between.
    EXPECT_FALSE(SaveLoadData::FromByteArray<Sample>(std::optional<SaveLoadData::Bytes>{}).has_value());
    EXPECT_FALSE(SaveLoadData::FromByteArray<Sample>(SaveLoadData::Bytes{}).has_value());
    EXPECT_EQ(SaveLoadData::FromByteArray<std::vector<int>>(SaveLoadData::ToByteArray(std::vector<int>{4, 5})),
              (std::vector<int>{4, 5}));
}

TEST(SaveLoadData, DamagedBinaryObjectsGiveNothing)
{
    const SaveLoadData::Bytes good = SaveLoadData::ToByteArray(First);
    std::vector<SaveLoadData::Bytes> damaged;
    // Each length ends in another part: 1 inside the mark, 6 inside the name length, 8 after the
    // first letter of the name, and the last one just before the closing brace of the JSON.
    for (std::size_t size : {std::size_t{1}, std::size_t{6}, std::size_t{8}, good.size() - 1})
    {
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); // cut short
    }
    SaveLoadData::Bytes wrongMark = good;
    wrongMark[0] = 'X';
    SaveLoadData::Bytes laterVersion = good;
    laterVersion[4] = 2;
    SaveLoadData::Bytes hugeName = good;
    // Both length bytes are set, so the name claims 65535 bytes in either byte order, far more
    // than the data holds.
    hugeName[5] = 0xFF;
    hugeName[6] = 0xFF;
    // WriteJson supplies a valid head with the right type name, so reading gets as far as the
    // payload that is swapped in below.
    SaveLoadData::Bytes deepPayload = BinaryObject::WriteJson(BinaryTypeName<Sample>(), nullptr);
    deepPayload.resize(deepPayload.size() - 4); // drop "null"
    deepPayload.insert(deepPayload.end(), 100000, '['); // deeper than any stack would take
    damaged.insert(damaged.end(), {wrongMark, laterVersion, hugeName, deepPayload,
                                   BinaryObject::WriteJson(BinaryTypeName<Sample>(), {{"Name", 5}})});
    // Of the nine entries, six fail in the head without a log entry: lengths 1, 6 and 8, the mark,
    // the version and the name length.
    LogCapture log;
    for (const SaveLoadData::Bytes& bytes : damaged)
    {
        EXPECT_FALSE(SaveLoadData::FromByteArray<Sample>(bytes).has_value()) << bytes.size();
    }
    // A cut payload, the deep one and the wrong member kind are damage of a Sample and say
    // so; bytes that are not of the form at all are just not a Sample.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

TEST(SaveLoadData, ObjectFilesAndFolderListings)
{
    TempFolder temp;
    const std::string folder = Folder(temp, "objects/");
    // "b" is saved before "a", yet the listing below must return First before Second, so the order
    // follows the file names and not the order of saving.
    SaveLoadData::SaveBytesToFile("b", folder, SaveLoadData::ToByteArray(Second), ".bytes");
    SaveLoadData::SaveBytesToFile("a", folder, SaveLoadData::ToByteArray(First), ".bytes");
    SaveLoadData::SaveBytesToFile("c", folder, SaveLoadData::ToByteArray(First), ".txt");
    SaveLoadData::SaveBytesToFile("d", folder, SaveLoadData::ToByteArray(Named{1}), ".bytes");
    std::filesystem::create_directories(temp.Path() / "objects" / "e.bytes"); // a folder, not a file

    EXPECT_EQ(SaveLoadData::LoadObjectFromFile<Sample>(folder + "a.bytes"), First);
    EXPECT_FALSE(SaveLoadData::LoadObjectFromFile<Sample>(folder + "absent.bytes").has_value());

    LogCapture log;
    // One file of another type does not spoil the listing: "d.bytes" is skipped with a warning and
    // the two samples are still returned.
    const std::optional<std::vector<Sample>> loaded = SaveLoadData::LoadObjects<Sample>(folder, "*.bytes");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, (std::vector<Sample>{First, Second}));
    EXPECT_EQ(log.Count(LogLevel::Warning, folder + "d.bytes holds no sample::Sample; it is left out."), 1);
    EXPECT_EQ(SaveLoadData::LoadObjects<Sample>(folder, "?.txt"), (std::vector<Sample>{First}));
    // No matching file and no such folder both give an empty optional, not an empty list.
    EXPECT_FALSE(SaveLoadData::LoadObjects<Sample>(folder, "*.json").has_value());
    EXPECT_FALSE(SaveLoadData::LoadObjects<Sample>(Folder(temp, "absent/"), "*").has_value());
}

TEST(SaveLoadData, FileNamePatterns)
{
    // The whole name must match, upper and lower case differ, "*" may stand for nothing and "?"
    // for exactly one character. In "abcabd" against "*abd" the first "ab" is followed by "c", so
    // the star has to grow to "abc" before the rest fits.
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"a.bytes", "*.bytes", true},  {"a.bytes", "*", true},         {"a.bytes", "a.*", true},
        {"a.bytes", "?.bytes", true},  {"ab.bytes", "?.bytes", false}, {"a.bytes", "*.byte", false},
        {"a.bytes.bak", "*.bytes", false}, {"save_12.dat", "save_*.dat", true}, {"save_.dat", "save_*.dat", true},
        {"x", "", false},              {"", "*", true},                {"abcabd", "*abd", true},
        {"aXbXc", "a*b*c", true},      {"aXbXd", "a*b*c", false},      {"A.BYTES", "*.bytes", false},
    };
    for (const auto& [name, pattern, bMatches] : cases)
    {
        EXPECT_EQ(SaveLoadData::MatchesPattern(name, pattern), bMatches) << name << " ~ " << pattern;
    }
}

TEST(SaveLoadData, TextResourcesAsTextBytesAndObjects)
{
    ResourceTexts texts;
    // The text starts with a byte order mark of three bytes. The text and JSON loaders drop it,
    // while the byte loader keeps it, hence the difference of 3 below.
    texts.Add("SaveLoadDataTest/Sample", "\xEF\xBB\xBF" R"({"Name":"res","Level":2,"Values":[1.5]})");
    texts.Add("SaveLoadDataTest/Empty", "");
    texts.Add("SaveLoadDataTest/Broken", R"({"Name":)");
    texts.Add("SaveLoadDataTest/WrongKind", R"({"Name":1,"Level":2,"Values":[]})");
    const SaveLoadData::Bytes binary = SaveLoadData::ToByteArray(Second);
    texts.Add("SaveLoadDataTest/Binary", Text(binary));

    EXPECT_EQ(SaveLoadData::LoadTextFileFromRes("SaveLoadDataTest/Sample"), R"({"Name":"res","Level":2,"Values":[1.5]})");
    EXPECT_EQ(SaveLoadData::LoadBytesFromResourcesData("SaveLoadDataTest/Sample")->size(),
              SaveLoadData::LoadTextFileFromRes("SaveLoadDataTest/Sample")->size() + 3); // mark kept
    EXPECT_EQ(SaveLoadData::LoadObjectFromJSONRes<Sample>("SaveLoadDataTest/Sample"), (Sample{"res", 2, {1.5f}}));
    EXPECT_EQ(SaveLoadData::LoadObjectFromResourcesData<Sample>("SaveLoadDataTest/Binary"), Second);
    EXPECT_EQ(SaveLoadData::LoadBytesFromResourcesData("SaveLoadDataTest/Binary"), binary);

    LogCapture log;
    EXPECT_FALSE(SaveLoadData::LoadTextFileFromRes("SaveLoadDataTest/Absent").has_value());
    EXPECT_FALSE(SaveLoadData::LoadBytesFromResourcesData("SaveLoadDataTest/Absent").has_value());
    EXPECT_FALSE(SaveLoadData::LoadObjectFromJSONRes<Sample>("SaveLoadDataTest/Absent").has_value());
    EXPECT_FALSE(SaveLoadData::LoadObjectFromJSONRes<Sample>("SaveLoadDataTest/Empty").has_value());
    EXPECT_TRUE(log.Records().empty()); // missing and empty are not errors
    // "Broken" fails while it is parsed, "WrongKind" parses but has a number where a string
    // belongs. Each adds one error, so the count goes from 1 to 2.
    EXPECT_FALSE(SaveLoadData::LoadObjectFromJSONRes<Sample>("SaveLoadDataTest/Broken").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "[ERROR] SaveLoadDataTest/Broken is not valid JSON."), 1);
    EXPECT_FALSE(SaveLoadData::LoadObjectFromJSONRes<Sample>("SaveLoadDataTest/WrongKind").has_value());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST(SaveLoadData, SaveObjectToResourceFolderWritesABytesResource)
{
    TempFolder temp;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The object is written to game/resources below the current directory, so the test moves there
    // for the call. It moves back before the first ASSERT, which could otherwise leave later tests
    // in a folder that is gone.
    std::filesystem::current_path(temp.Path());
    SaveLoadData::SaveObjectToResourceFolder(First, "authored");
    std::filesystem::current_path(previous);

    const std::filesystem::path written = temp.Path() / "game" / "resources" / "authored.bytes";
    ASSERT_TRUE(std::filesystem::exists(written));
    // Once its folder is registered, the resource is found by its name without the extension. The
    // folder is taken out again because it is deleted with `temp`.
    Resources::AddFolder(temp.Path() / "game" / "resources");
    EXPECT_EQ(SaveLoadData::LoadObjectFromResourcesData<Sample>("authored"), First);
    Resources::RemoveFolder(temp.Path() / "game" / "resources");
}
