/*
 * Hands out cubes and perks from the object pool by prefab tag and stores the vibration setting in
 * the preferences; preparing an object for launch and listing it in a registry stay with the
 * caller.
 */
#include "game/core/CustomUtils.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/CubeCollider.h"
#include "game/core/Perk.h"
#include "game/framework/TheObjectPool.h"
#include "game/framework/Constants.h"

namespace tessel::game
{
namespace
{
// Null stands both for a pool that gave nothing and for a copy without a Perk, so callers need one
// check.
Perk* PerkFromPool(std::string_view tag)
{
    SceneObject* object = TheObjectPool::Get(tag, true);
    return object ? object->GetComponent<Perk>() : nullptr;
}
} // namespace

std::int32_t CustomUtils::GetVibration() { return Prefs::GetInt(Constants::PrefKeys::Vibration, 1); }

void CustomUtils::SetVibration(std::int32_t value) { Prefs::SetInt(Constants::PrefKeys::Vibration, value); }

SceneObject* CustomUtils::GetCubeFromPool(Transform* CCParent, std::int32_t Pow)
{
    SceneObject* cube = TheObjectPool::Get("CubePrefab", true);
    if (cube)
    {
        // The cube looks for its AllCubes registry on this parent first, before falling back to
        // the game mode's.
        cube->GetTransform().SetParent(CCParent, true);
        // Pow 3 makes the cube show 8; with 0 or less a reused copy keeps its earlier number.
        if (Pow > 0)
        {
            if (CubeCollider* collider = cube->GetComponent<CubeCollider>())
            {
                collider->SetNumber(Pow);
            }
        }
    }
    return cube;
}

Perk* CustomUtils::GetDoubler() { return PerkFromPool("DoublerPrefab"); }

Perk* CustomUtils::GetBomb() { return PerkFromPool("BombPrefab"); }
} // namespace tessel::game
