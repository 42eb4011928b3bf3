#pragma once
// The saved-game record: the field (cubes with their placement and velocity), the score,
// best score, perk stock and largest power. A record whose CubeSaveInfos is absent holds
// no game to continue; a present list, even an empty one, means the game continues.
//
// Stored form (the preference "SI"): Base64 of the compact JSON text XOR the save key.
// The JSON has the members in field order, named like the fields; an absent cube list is
// null; a vector is {"x":..,"y":..,"z":..,"normalized":{..},"magnitude":..,"sqrMagnitude":..}
// where "normalized" is the unit vector in the same form and is left out when it equals
// a vector already being written (itself or an enclosing one). Only x, y and z are read
// back; unknown members are ignored and missing ones keep their defaults.
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
struct SaveInfoRead;

// The powers a cube can have (2 to 2^40); a record's largest power is one of them, or 0.
constexpr std::int32_t MinStoredPow = 1;
constexpr std::int32_t MaxStoredPow = 40;

struct CubeSaveInfo
{
    glm::vec3 Pos{0.0f};      // world position
    glm::vec3 Rot{0.0f};      // world Euler angles, degrees
    glm::vec3 Velocity{0.0f}; // physics body velocity
    std::int32_t Pow = 0;

    bool operator==(const CubeSaveInfo&) const = default;
};

struct AllSaveInfo
{
    std::optional<std::vector<CubeSaveInfo>> CubeSaveInfos;
    std::int32_t Score = 0;
    std::int32_t BestScore = 0;
    std::int32_t UserBombs = 0;
    std::int32_t UserDoublers = 0;
    std::int32_t MaxPow = 0;

    bool operator==(const AllSaveInfo&) const = default;

    // The JSON text of the record, no white space. A vector component that is not finite
    // is written as 0 (JSON has no such numbers, and a restored cube must stay placeable).
    std::string ToJson() const;
    // Status Record with the record, or why there is none (never Missing or NotBase64).
    static SaveInfoRead FromJson(std::string_view text);

    // The stored form: Base64 of ToJson() XOR `key` (the save key, 48 characters).
    std::string ToStoredText(std::string_view key) const;
    // Reads a stored form. Empty text is Missing; the failures NotBase64, NotJson,
    // NotRecord and OutOfRange are logged as warnings; Null (the JSON text null) is not logged.
    static SaveInfoRead FromStoredText(std::string_view text, std::string_view key);
};

enum class SaveInfoReadStatus
{
    Record,    // a good record
    Missing,   // no text, or an empty one
    NotBase64, // the text is not Base64
    NotJson,   // the unscrambled text is not JSON (a damaged entry, or another key)
    NotRecord, // JSON, but not an object of the record's shape
    OutOfRange, // a record whose score, perks or powers no game makes (negative, a power outside 1-40)
    Null,      // the JSON value null
};

struct SaveInfoRead
{
    SaveInfoReadStatus Status = SaveInfoReadStatus::Missing;
    std::optional<AllSaveInfo> Info; // present exactly when Status is Record
};

const char* ToString(SaveInfoReadStatus status);
} // namespace tessel::game
