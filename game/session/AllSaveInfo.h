#pragma once
// The saved-game record: the field (cubes with their placement and velocity), the score,
// best score, perk stock and largest power. A record whose CubeSaveInfos is absent holds
// no game to continue; a present list, even an empty one, means the game continues.
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessel::game
{
struct CubeSaveInfo
{
    glm::vec3 Pos{0.0f};      // world position
    glm::vec3 Rot{0.0f};      // world Euler angles, degrees
    glm::vec3 Velocity{0.0f}; // physics body velocity
    std::int32_t Pow = 0;
};

struct AllSaveInfo
{
    std::optional<std::vector<CubeSaveInfo>> CubeSaveInfos;
    std::int32_t Score = 0;
    std::int32_t BestScore = 0;
    std::int32_t UserBombs = 0;
    std::int32_t UserDoublers = 0;
    std::int32_t MaxPow = 0;
};
} // namespace tessel::game
