#pragma once
// Small game-wide helpers: the vibration setting and the pooled getters of launchable
// objects.
#include <cstdint>

namespace tessel
{
class SceneObject;
class Transform;
} // namespace tessel

namespace tessel::game
{
class Perk;

class CustomUtils
{
public:
    // "VibrOnOff": 1 on (the default), 0 off.
    static std::int32_t GetVibration();
    static void SetVibration(std::int32_t value);

    // A cube from the "CubePrefab" pool, made a child of `CCParent` keeping its world
    // placement, showing 2^Pow when Pow > 0; nullptr when the pool gives none.
    static tessel::SceneObject* GetCubeFromPool(tessel::Transform* CCParent, std::int32_t Pow);
    // The Perk of a copy from the "DoublerPrefab" / "BombPrefab" pool, or nullptr.
    static Perk* GetDoubler();
    static Perk* GetBomb();
};
} // namespace tessel::game
