/*
 * Converts the saved-game record to stored text and back. ToStoredText writes JSON and scrambles
 * it with a key; FromStoredText undoes both steps, checks the shape and then the value ranges, and
 * returns a status naming the first stage that failed. A record is handed out only with the status
 * Record. A missing member keeps its default, while one of the wrong kind rejects the whole
 * record.
 */
#include "game/core/AllSaveInfo.h"

#include "engine/core/Log.h"
#include "game/framework/XOREncryption.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessel::game
{
namespace
{
// Members in insertion order, and floats printed as the shortest text that reads back as
// the same float (a double would spell 0.1f as 0.10000000149011612).
using WriteJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

// Normalisation nests at most this deep; in practice it settles on a fixed point after one
// or two levels, this only bounds a pathological float sequence.
constexpr int MaxNormalizedDepth = 8;
constexpr float NormalizeEpsilon = 1e-5f;

float SqrMagnitude(glm::vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Magnitude(glm::vec3 v) { return std::sqrt(SqrMagnitude(v)); }

glm::vec3 Normalized(glm::vec3 v)
{
    const float magnitude = Magnitude(v);
    // A vector of length 1e-5 or less becomes zero instead of being divided by a tiny number: (0,
    // 0, 0.000005) gives (0, 0, 0).
    if (magnitude > NormalizeEpsilon)
    {
        return glm::vec3(v.x / magnitude, v.y / magnitude, v.z / magnitude);
    }
    return glm::vec3(0.0f);
}

// JSON has no NaN or infinity; the library would print them as null, which ReadFloat refuses, so
// one bad component would cost the whole record. Writing 0 instead keeps it readable.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// beingWritten is the path from the outermost vector down to this one, and it ends the recursion.
// For (0, 0, 2) the normalised (0, 0, 1) is not on the path and is nested; normalising that gives
// itself, so the inner object has no such member. The outer object gets magnitude 2 and
// sqrMagnitude 4.
WriteJson VectorJson(glm::vec3 v, std::vector<glm::vec3>& beingWritten)
{
    WriteJson json = WriteJson::object();
    json["x"] = v.x;
    json["y"] = v.y;
    json["z"] = v.z;
    beingWritten.push_back(v);
    const glm::vec3 normalized = Normalized(v);
    // Equal values count as the same vector: a unit or zero vector has no "normalized"
    // member, and a normalised one none below it once it no longer changes.
    if (std::find(beingWritten.begin(), beingWritten.end(), normalized) == beingWritten.end() &&
        static_cast<int>(beingWritten.size()) <= MaxNormalizedDepth)
    {
        json["normalized"] = VectorJson(normalized, beingWritten);
    }
    json["magnitude"] = Magnitude(v);
    json["sqrMagnitude"] = SqrMagnitude(v);
    // Restores the path to what the caller passed in; every push above needs this pop.
    beingWritten.pop_back();
    return json;
}

WriteJson VectorJson(glm::vec3 v)
{
    std::vector<glm::vec3> beingWritten;
    return VectorJson(glm::vec3(Finite(v.x), Finite(v.y), Finite(v.z)), beingWritten);
}

// Reading: the text comes from the device's storage, so every member is checked; a value of
// the wrong kind makes the whole record unreadable rather than half-applied.
bool ReadInt(const nlohmann::json& object, const char* name, std::int32_t& out)
{
    const auto member = object.find(name);
    // True means that nothing is wrong, not that the member was found: out keeps its former value.
    // The other readers follow the same rule.
    if (member == object.end())
    {
        return true;
    }
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    if (member->is_number_integer())
    {
        // The parser keeps non-negative integers as unsigned. Read as a signed 64-bit value,
        // 18446744073709551615 would turn into -1 and pass the range test, so this case is
        // compared in its own type.
        if (member->is_number_unsigned())
        {
            const auto value = member->get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(Max))
            {
                return false;
            }
            out = static_cast<std::int32_t>(value);
            return true;
        }
        const auto value = member->get<std::int64_t>();
        if (value < Min || value > Max)
        {
            return false;
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }
    if (member->is_number_float())
    {
        const double value = member->get<double>();
        // Whole floats are accepted: 12.0 gives 12, while 12.5 is refused. The range is tested
        // before the cast because converting a double that does not fit the integer is undefined;
        // the negated form would turn away NaN as well.
        if (!(value >= Min && value <= Max) || std::trunc(value) != value)
        {
            return false;
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }
    return false;
}

bool ReadFloat(const nlohmann::json& object, const char* name, float& out)
{
    const auto member = object.find(name);
    if (member == object.end())
    {
        return true;
    }
    if (!member->is_number())
    {
        return false;
    }
    const float value = static_cast<float>(member->get<double>());
    // Tested after the narrowing: 1e300 is finite as a double but not as a float.
    if (!std::isfinite(value))
    {
        return false;
    }
    out = value;
    return true;
}

bool ReadVector(const nlohmann::json& object, const char* name, glm::vec3& out)
{
    const auto member = object.find(name);
    if (member == object.end())
    {
        return true;
    }
    if (!member->is_object())
    {
        return false;
    }
    // Filled apart from out, so a bad z cannot leave out with a new x and y. A component that is
    // absent reads as 0, not as the former value. The normalized and magnitude members that
    // VectorJson writes are derived values and are not read back.
    glm::vec3 value(0.0f);
    if (!ReadFloat(*member, "x", value.x) || !ReadFloat(*member, "y", value.y) || !ReadFloat(*member, "z", value.z))
    {
        return false;
    }
    out = value;
    return true;
}

bool ReadCube(const nlohmann::json& json, CubeSaveInfo& cube)
{
    return json.is_object() && ReadVector(json, "Pos", cube.Pos) && ReadVector(json, "Rot", cube.Rot) &&
           ReadVector(json, "Velocity", cube.Velocity) && ReadInt(json, "Pow", cube.Pow);
}

bool ReadRecord(const nlohmann::json& json, AllSaveInfo& info)
{
    const auto cubes = json.find("CubeSaveInfos");
    // An absent member and null, which is what ToJson writes for an unset list, both leave the
    // list unset. An empty array is different: it gives a list that is set and has no cubes.
    if (cubes != json.end() && !cubes->is_null())
    {
        if (!cubes->is_array())
        {
            return false;
        }
        std::vector<CubeSaveInfo> list;
        list.reserve(cubes->size());
        for (const nlohmann::json& element : *cubes)
        {
            CubeSaveInfo cube;
            if (!ReadCube(element, cube))
            {
                return false;
            }
            list.push_back(cube);
        }
        info.CubeSaveInfos = std::move(list);
    }
    // The && chain stops at the first bad member, leaving info partly filled; FromJson then
    // returns without handing it out.
    return ReadInt(json, "Score", info.Score) && ReadInt(json, "BestScore", info.BestScore) &&
           ReadInt(json, "UserBombs", info.UserBombs) && ReadInt(json, "UserDoublers", info.UserDoublers) &&
           ReadInt(json, "MaxPow", info.MaxPow);
}

// The values play can make: a score near the top of int32 would overflow at the next merge,
// a negative stock would show and spend perks that are not there, and a power outside 1-40
// has no colour, no label and no pool copy.
bool IsInRange(const AllSaveInfo& info)
{
    const auto isPow = [](std::int32_t pow) { return pow >= MinStoredPow && pow <= MaxStoredPow; };
    // MaxPow may also be 0, but a listed cube's Pow may not: a single cube of power 0 rejects the
    // whole record.
    if (info.Score < 0 || info.BestScore < 0 || info.UserBombs < 0 || info.UserDoublers < 0 ||
        (info.MaxPow != 0 && !isPow(info.MaxPow)))
    {
        return false;
    }
    if (info.CubeSaveInfos)
    {
        for (const CubeSaveInfo& cube : *info.CubeSaveInfos)
        {
            if (!isPow(cube.Pow))
            {
                return false;
            }
        }
    }
    return true;
}
} // namespace

const char* ToString(SaveInfoReadStatus status)
{
    // Without a default label the compiler can warn about an enumerator that has no case; a value
    // that matches none gets the "?" below.
    switch (status)
    {
    case SaveInfoReadStatus::Record: return "Record";
    case SaveInfoReadStatus::Missing: return "Missing";
    case SaveInfoReadStatus::NotBase64: return "NotBase64";
    case SaveInfoReadStatus::NotJson: return "NotJson";
    case SaveInfoReadStatus::NotRecord: return "NotRecord";
    case SaveInfoReadStatus::OutOfRange: return "OutOfRange";
    case SaveInfoReadStatus::Null: return "Null";
    }
    return "?";
}

std::string AllSaveInfo::ToJson() const
{
    // The members are printed in the order they are set here, whereas reading finds them by name
    // and does not depend on it.
    WriteJson json = WriteJson::object();
    if (CubeSaveInfos)
    {
        WriteJson cubes = WriteJson::array();
        for (const CubeSaveInfo& cube : *CubeSaveInfos)
        {
            WriteJson item = WriteJson::object();
            item["Pos"] = VectorJson(cube.Pos);
            item["Rot"] = VectorJson(cube.Rot);
            item["Velocity"] = VectorJson(cube.Velocity);
            item["Pow"] = cube.Pow;
            cubes.push_back(std::move(item));
        }
        json["CubeSaveInfos"] = std::move(cubes);
    }
    else
    {
        json["CubeSaveInfos"] = nullptr;
    }
    json["Score"] = Score;
    json["BestScore"] = BestScore;
    json["UserBombs"] = UserBombs;
    json["UserDoublers"] = UserDoublers;
    json["MaxPow"] = MaxPow;
    return json.dump();
}

SaveInfoRead AllSaveInfo::FromJson(std::string_view text)
{
    // No exceptions: a damaged text is an expected outcome here, not an error to unwind.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        return {SaveInfoReadStatus::NotJson, std::nullopt};
    }
    // The bare text null is valid JSON; it is picked out before the object test, which would
    // otherwise report it as NotRecord.
    if (json.is_null())
    {
        return {SaveInfoReadStatus::Null, std::nullopt};
    }
    AllSaveInfo info;
    if (!json.is_object() || !ReadRecord(json, info))
    {
        return {SaveInfoReadStatus::NotRecord, std::nullopt};
    }
    if (!IsInRange(info))
    {
        return {SaveInfoReadStatus::OutOfRange, std::nullopt};
    }
    return {SaveInfoReadStatus::Record, std::move(info)};
}

// FromStoredText needs the same key to get the JSON back.
std::string AllSaveInfo::ToStoredText(std::string_view key) const { return XOREncryption::Encrypt(ToJson(), key); }

SaveInfoRead AllSaveInfo::FromStoredText(std::string_view text, std::string_view key)
{
    // Empty text is settled before decoding, so having no saved game is not mistaken for a damaged
    // one and logs nothing.
    if (text.empty())
    {
        return {SaveInfoReadStatus::Missing, std::nullopt};
    }
    const std::optional<std::string> json = XOREncryption::Decrypt(text, key);
    if (!json)
    {
        Log::Warning("The saved game is not Base64 text and cannot be read.");
        return {SaveInfoReadStatus::NotBase64, std::nullopt};
    }
    SaveInfoRead read = FromJson(*json);
    // Each kind of unreadable text gets its own warning. The status Null passes through without
    // one, so the caller learns of it only from the returned status.
    if (read.Status == SaveInfoReadStatus::NotJson)
    {
        Log::Warning("The saved game does not unscramble to JSON (damaged, or made with another key).");
    }
    else if (read.Status == SaveInfoReadStatus::NotRecord)
    {
        Log::Warning("The saved game is JSON but not a saved-game record.");
    }
    else if (read.Status == SaveInfoReadStatus::OutOfRange)
    {
        Log::Warning("The saved game holds a negative score or perk count, or a power outside 1-40.");
    }
    return read;
}
} // namespace tessel::game
