/*
 * Checks how a saved game becomes text and comes back. A record is written as JSON, whose exact
 * form is pinned down character by character, and that JSON is then scrambled with a key and
 * stored as Base64. Reading runs the same path backwards and stops at the first step that fails,
 * with a status naming that step; a record is handed out only when the status is Record. The JSON
 * tests work on plain text, while the stored-text tests also need a key, which their fixture makes
 * under in-memory preferences.
 */
#include "game/core/AllSaveInfo.h"

#include "engine/core/Log.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/session/CryptoKeys.h"
#include "game/framework/XOREncryption.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace tessel;
using namespace tessel::game;

namespace
{
// Leaves CubeSaveInfos unset, which is written as null and differs from a list without entries.
AllSaveInfo RecordWithoutField()
{
    AllSaveInfo info;
    info.BestScore = 96;
    info.UserBombs = 1;
    info.UserDoublers = 1;
    return info;
}

// The two cubes are chosen to reach the different vector forms: zero, unit length, and lengths
// whose unit vector does or does not change when normalised again.
AllSaveInfo RecordWithField()
{
    AllSaveInfo info;
    info.CubeSaveInfos = std::vector<CubeSaveInfo>{
        {glm::vec3(1.5f, 0.0f, -3.0f), glm::vec3(0.0f, 90.0f, 0.0f), glm::vec3(0.0f), 7},
        {glm::vec3(-0.25f, 0.5f, 4.75f), glm::vec3(10.0f, -20.0f, 30.0f), glm::vec3(0.0f, 0.0f, 1.0f), 1},
    };
    info.Score = 1234;
    info.BestScore = 5678;
    info.UserBombs = 2;
    info.UserDoublers = 0;
    info.MaxPow = 7;
    return info;
}

// Worked out apart from the code, with single-precision arithmetic: the position's unit
// vector changes once more when normalised again (its magnitude is 0.99999994), so it
// nests one level deeper; (0, 1, 0) normalises to itself, and a zero or unit vector to
// itself, so those have no "normalized" member.
constexpr std::string_view RecordWithFieldJson =
    R"({"CubeSaveInfos":[)"
    R"({"Pos":{"x":1.5,"y":0.0,"z":-3.0,"normalized":{"x":0.4472136,"y":0.0,"z":-0.8944272,)"
    R"("normalized":{"x":0.44721362,"y":0.0,"z":-0.89442724,"magnitude":1.0,"sqrMagnitude":1.0000001},)"
    R"("magnitude":0.99999994,"sqrMagnitude":0.99999994},"magnitude":3.354102,"sqrMagnitude":11.25},)"
    R"("Rot":{"x":0.0,"y":90.0,"z":0.0,"normalized":{"x":0.0,"y":1.0,"z":0.0,"magnitude":1.0,"sqrMagnitude":1.0},)"
    R"("magnitude":90.0,"sqrMagnitude":8100.0},)"
    R"("Velocity":{"x":0.0,"y":0.0,"z":0.0,"magnitude":0.0,"sqrMagnitude":0.0},"Pow":7},)"
    R"({"Pos":{"x":-0.25,"y":0.5,"z":4.75,"normalized":{"x":-0.052270837,"y":0.104541674,"z":0.99314594,)"
    R"("magnitude":1.0,"sqrMagnitude":1.0},"magnitude":4.7827816,"sqrMagnitude":22.875},)"
    R"("Rot":{"x":10.0,"y":-20.0,"z":30.0,"normalized":{"x":0.26726124,"y":-0.5345225,"z":0.80178374,)"
    R"("magnitude":1.0,"sqrMagnitude":1.0},"magnitude":37.416573,"sqrMagnitude":1400.0},)"
    R"("Velocity":{"x":0.0,"y":0.0,"z":1.0,"magnitude":1.0,"sqrMagnitude":1.0},"Pow":1}],)"
    R"("Score":1234,"BestScore":5678,"UserBombs":2,"UserDoublers":0,"MaxPow":7})";

class SavedGameTextTest : public testing::Test
{
protected:
    // Declared before the key, so that the in-memory preferences are in place while MakeCryptoKey
    // runs.
    ScopedInMemoryPrefs Prefs;
    std::string Key = CryptoKeys::MakeCryptoKey(CryptoKeys::SaveGameSuffixLength);
};
} // namespace

TEST(AllSaveInfoJson, RecordWithoutFieldIsWrittenExactlyAsStored)
{
    EXPECT_EQ(RecordWithoutField().ToJson(),
              R"({"CubeSaveInfos":null,"Score":0,"BestScore":96,"UserBombs":1,"UserDoublers":1,"MaxPow":0})");
}

TEST(AllSaveInfoJson, RecordWithFieldWritesVectorsWithTheirReadOnlyMembers)
{
    // Compares the whole text, so the order of the members and the digits of every float are fixed
    // along with the values.
    EXPECT_EQ(RecordWithField().ToJson(), RecordWithFieldJson);
}

TEST(AllSaveInfoJson, EmptyFieldIsAnEmptyListNotNull)
{
    AllSaveInfo info;
    // Creates the list without entries; leaving this out would write null.
    info.CubeSaveInfos.emplace();
    info.Score = 40;
    EXPECT_EQ(info.ToJson(), R"({"CubeSaveInfos":[],"Score":40,"BestScore":0,"UserBombs":0,"UserDoublers":0,"MaxPow":0})");
    const SaveInfoRead read = AllSaveInfo::FromJson(info.ToJson());
    ASSERT_EQ(read.Status, SaveInfoReadStatus::Record);
    ASSERT_TRUE(read.Info->CubeSaveInfos.has_value());
    EXPECT_TRUE(read.Info->CubeSaveInfos->empty());
    EXPECT_EQ(read.Info->Score, 40);
}

TEST(AllSaveInfoJson, RecordsReadBackEqual)
{
    // The default record is included, so the case where nothing was ever set must also survive the
    // round trip.
    for (const AllSaveInfo& info : {AllSaveInfo{}, RecordWithoutField(), RecordWithField()})
    {
        const SaveInfoRead read = AllSaveInfo::FromJson(info.ToJson());
        ASSERT_EQ(read.Status, SaveInfoReadStatus::Record) << info.ToJson();
        EXPECT_EQ(*read.Info, info) << info.ToJson();
    }
}

TEST(AllSaveInfoJson, VectorsReadOnlyXyzIgnoringUnknownAndMissingMembers)
{
    // "normalized" and "magnitude" that disagree with x, y, z (and one of the wrong kind)
    // are ignored; a missing component is 0; unknown members anywhere are skipped.
    const std::string text = R"({"Version":3,"CubeSaveInfos":[{"Pos":{"x":1,"z":2.5,"w":9,)"
                             R"("normalized":{"x":100,"y":100,"z":100},"magnitude":"big","sqrMagnitude":null},)"
                             R"("Rot":{"y":45.5,"extra":{"deep":[1,2,3]}},"Pow":3,"Colour":"red"}],"MaxPow":3})";
    // The made-up lengths and unit vectors must not matter, because x, y and z alone define a
    // vector and the rest is derived from them when writing. Pow has to be present: a cube without
    // it would make the record out of range.
    const SaveInfoRead read = AllSaveInfo::FromJson(text);
    ASSERT_EQ(read.Status, SaveInfoReadStatus::Record);
    ASSERT_TRUE(read.Info->CubeSaveInfos.has_value());
    ASSERT_EQ(read.Info->CubeSaveInfos->size(), 1u);
    const CubeSaveInfo& cube = read.Info->CubeSaveInfos->front();
    EXPECT_EQ(cube.Pos, glm::vec3(1.0f, 0.0f, 2.5f));
    EXPECT_EQ(cube.Rot, glm::vec3(0.0f, 45.5f, 0.0f));
    EXPECT_EQ(cube.Velocity, glm::vec3(0.0f)); // absent: the default
    EXPECT_EQ(cube.Pow, 3);
    EXPECT_EQ(read.Info->MaxPow, 3);
    EXPECT_EQ(read.Info->Score, 0);
}

TEST(AllSaveInfoJson, ValuesOfTheWrongKindMakeTheRecordUnreadable)
{
    // Each text is valid JSON with one value of the wrong kind. 4294967296 is 2^32 and does not
    // fit a 32-bit integer, 1.5 is not a whole number, and 1e39 is beyond the largest float, about
    // 3.4e38. One bad cube or component is enough to reject the whole record.
    const std::string_view texts[] = {
        R"([1,2,3])",
        R"("a record")",
        R"({"Score":"high"})",
        R"({"Score":4294967296})",
        R"({"Score":1.5})",
        R"({"CubeSaveInfos":{}})",
        R"({"CubeSaveInfos":[null]})",
        R"({"CubeSaveInfos":[{"Pos":[1,2,3]}]})",
        R"({"CubeSaveInfos":[{"Pos":{"x":"1"}}]})",
        R"({"CubeSaveInfos":[{"Pos":{"x":1e39}}]})",
    };
    for (std::string_view text : texts)
    {
        const SaveInfoRead read = AllSaveInfo::FromJson(text);
        EXPECT_EQ(read.Status, SaveInfoReadStatus::NotRecord) << text;
        EXPECT_FALSE(read.Info.has_value()) << text;
    }
    // Written with a decimal point but whole in value, so it is accepted, unlike 1.5 above.
    EXPECT_EQ(AllSaveInfo::FromJson(R"({"Score":7.0})").Info->Score, 7);
}

TEST(AllSaveInfoJson, ValuesNoGameMakesMakeTheRecordOutOfRange)
{
    struct Case
    {
        std::string_view Text;
        SaveInfoReadStatus Status;
    };
    // Counts and scores must not be negative, MaxPow runs from 0 to 40 and the Pow of a cube from
    // 1 to 40. One cube outside that range rejects the record even when the cube before it is
    // fine. The fields are not checked against each other: MaxPow 1 beside a cube of 40 still
    // reads as a record.
    const Case cases[] = {
        {R"({"Score":-1})", SaveInfoReadStatus::OutOfRange},
        {R"({"BestScore":-2147483648})", SaveInfoReadStatus::OutOfRange},
        {R"({"UserBombs":-1})", SaveInfoReadStatus::OutOfRange},
        {R"({"UserDoublers":-3})", SaveInfoReadStatus::OutOfRange},
        {R"({"MaxPow":-1})", SaveInfoReadStatus::OutOfRange},
        {R"({"MaxPow":41})", SaveInfoReadStatus::OutOfRange},
        {R"({"CubeSaveInfos":[{"Pow":0}]})", SaveInfoReadStatus::OutOfRange},
        {R"({"CubeSaveInfos":[{"Pow":3},{"Pow":41}]})", SaveInfoReadStatus::OutOfRange},
        {R"({"CubeSaveInfos":[{"Pos":{"x":1}}]})", SaveInfoReadStatus::OutOfRange}, // Pow missing: 0
        // The ends of the ranges are fine: the arithmetic saturates there.
        {R"({"Score":2147483647,"BestScore":2147483647,"UserBombs":2147483647,"UserDoublers":0,"MaxPow":40})",
         SaveInfoReadStatus::Record},
        {R"({"CubeSaveInfos":[{"Pow":1},{"Pow":40}],"MaxPow":1})", SaveInfoReadStatus::Record},
        {R"({"MaxPow":0})", SaveInfoReadStatus::Record},
    };
    for (const Case& c : cases)
    {
        const SaveInfoRead read = AllSaveInfo::FromJson(c.Text);
        EXPECT_EQ(read.Status, c.Status) << c.Text;
        // The status and the presence of a record must agree, so a caller may rely on either.
        EXPECT_EQ(read.Info.has_value(), c.Status == SaveInfoReadStatus::Record) << c.Text;
    }
}

TEST(AllSaveInfoJson, ComponentsThatAreNotFiniteAreWrittenAsZero)
{
    AllSaveInfo info;
    // One NaN and one infinity, next to a normal 2 that must come through unchanged.
    info.CubeSaveInfos = std::vector<CubeSaveInfo>{
        {glm::vec3(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 2.0f),
         glm::vec3(0.0f), glm::vec3(0.0f), 2}};
    const std::string json = info.ToJson();
    // The field list is set in this record, so it has no null of its own, and a match could only
    // come from a component.
    EXPECT_EQ(json.find("null"), std::string::npos) << json; // JSON null is no number
    const SaveInfoRead read = AllSaveInfo::FromJson(json);
    ASSERT_EQ(read.Status, SaveInfoReadStatus::Record) << json;
    EXPECT_EQ(read.Info->CubeSaveInfos->front().Pos, glm::vec3(0.0f, 0.0f, 2.0f));
}

TEST_F(SavedGameTextTest, StoredTextIsBase64OfTheJsonScrambledWithTheSaveKey)
{
    ASSERT_EQ(Key.size(), 48u);
    for (const AllSaveInfo& info : {RecordWithoutField(), RecordWithField()})
    {
        const std::string stored = info.ToStoredText(Key);
        // Undoes the storage step separately, so that a fault in the scrambling is told apart from
        // one in reading the JSON.
        EXPECT_EQ(XOREncryption::Decrypt(stored, Key), info.ToJson());
        const SaveInfoRead read = AllSaveInfo::FromStoredText(stored, Key);
        ASSERT_EQ(read.Status, SaveInfoReadStatus::Record);
        EXPECT_EQ(*read.Info, info);
    }
}

TEST_F(SavedGameTextTest, ReadingTellsTheFailuresApart)
{
    // As long as the real key, 36 + 12 = 48 characters, so that the contents of the key make the
    // difference and not its length.
    const std::string otherKey = "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0" "t3Ss#lQ9vXk2";
    ASSERT_NE(otherKey, Key);
    struct Case
    {
        std::string Text;
        SaveInfoReadStatus Status;
        std::string_view Warning; // "" when nothing is logged
    };
    // The rows follow the steps of reading. Braces and quotes are not in the Base64 alphabet, so
    // plain JSON fails at the first step. Text made with another key decodes but gives no JSON,
    // and a cut-off object ends with the same status, since the two cannot be told apart. A
    // missing text and a stored null are normal states and log nothing.
    const Case cases[] = {
        {"", SaveInfoReadStatus::Missing, ""},
        {"{\"Score\":1}", SaveInfoReadStatus::NotBase64, "The saved game is not Base64 text and cannot be read."},
        {RecordWithField().ToStoredText(otherKey), SaveInfoReadStatus::NotJson,
         "The saved game does not unscramble to JSON (damaged, or made with another key)."},
        {XOREncryption::Encrypt("{\"Score\":", Key), SaveInfoReadStatus::NotJson,
         "The saved game does not unscramble to JSON (damaged, or made with another key)."},
        {XOREncryption::Encrypt("null", Key), SaveInfoReadStatus::Null, ""},
        {XOREncryption::Encrypt("[]", Key), SaveInfoReadStatus::NotRecord,
         "The saved game is JSON but not a saved-game record."},
    };
    for (const Case& c : cases)
    {
        // Made anew in every round, so that it holds only what this one read logged.
        LogCapture log;
        const SaveInfoRead read = AllSaveInfo::FromStoredText(c.Text, Key);
        EXPECT_EQ(read.Status, c.Status) << c.Text << " read as " << ToString(read.Status);
        EXPECT_FALSE(read.Info.has_value());
        if (c.Warning.empty())
        {
            EXPECT_TRUE(log.Records().empty()) << c.Text;
        }
        else
        {
            EXPECT_EQ(log.Count(LogLevel::Warning, c.Warning), 1) << c.Text;
            // Together with the count above this means that the expected warning is the only thing
            // logged: one failure gives one message.
            EXPECT_EQ(log.Records().size(), 1u);
        }
    }
}
