/*
 * Tops the field up by walking the slots of a fixed grid, row by row and then layer by layer.
 * Before each slot Fill recounts the cubes on the field; it skips slots already occupied and picks
 * a power that differs from the cubes nearby. Placed cubes go into the registry, which is also
 * what those checks read, so each placement shapes the next.
 */
#include "FieldFiller.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/AllCubes.h"
#include "game/core/CubeCollider.h"
#include "game/core/CustomUtils.h"
#include "game/scenes/FieldLook.h"

namespace tessel::test
{
namespace
{
// A grid over the lane's far part, a little apart so that no two cubes touch when laid.
constexpr float Spacing = 1.35f;
// This and Spacing lie just above the limits in IsTaken (1.25 over 1.2, 1.35 over 1.3), so a cube
// on its slot does not block the neighbouring ones.
constexpr float LayerHeight = 1.25f;
constexpr float FirstRowZ = 2.5f;
// Whole spacings that fit between the outermost cube centres, plus one for the first column: a
// span of 5.0 would hold 3 spacings and so 4 columns.
constexpr int Columns =
    static_cast<int>((2.0f * (game::FieldLayout::LaneHalfWidth - game::FieldLayout::CubeHalfSize) - 0.1f) / Spacing) + 1;
constexpr int Rows =
    static_cast<int>((game::FieldLayout::FarWallZ - game::FieldLayout::CubeHalfSize - FirstRowZ - 0.1f) / Spacing) + 1;
} // namespace

int FieldFiller::CubesOnField(const game::AllCubes& registry)
{
    int count = 0;
    for (const game::AllCubes::PowList& list : registry.Cubes)
    {
        for (const Handle<Transform>& entry : list.Transforms)
        {
            const Transform* cube = entry.Get();
            // A handle whose transform is gone counts as nothing.
            count += cube && cube->GetLocalPosition().z >= 1.0f && cube->GetLocalPosition().y > -1.0f ? 1 : 0;
        }
    }
    return count;
}

// Also returns true when the slots run out below the target; false means only that the pool gave
// nothing, and cubes laid before that stay.
bool FieldFiller::Fill(game::AllCubes& registry, int target, int layers)
{
    for (int slot = 0; slot < Columns * Rows * layers && CubesOnField(registry) < target; ++slot)
    {
        const int layer = slot / (Columns * Rows);
        // Columns are centred on x = 0. With 5 columns, slot 7 is column 2 of row 1, which gives x
        // = 0 and z = 2.5 + 1.35 = 3.85.
        const glm::vec3 spot{(static_cast<float>(slot % Columns) - 0.5f * static_cast<float>(Columns - 1)) * Spacing,
                             static_cast<float>(layer) * LayerHeight,
                             FirstRowZ + static_cast<float>((slot / Columns) % Rows) * Spacing};
        if (IsTaken(registry, spot))
        {
            continue;
        }
        const int pow = PowUnlikeNeighbours(registry, spot);
        SceneObject* object = game::CustomUtils::GetCubeFromPool(&registry.GetTransform(), pow);
        if (!object)
        {
            return false;
        }
        game::CubeCollider& cube = *object->GetComponent<game::CubeCollider>();
        cube.SetBasicParams();
        // Comes before the scale and pose are written, so that a tween left on a pooled cube
        // cannot go on to overwrite them.
        Tweens::Kill(cube.GetTransform());
        cube.GetTransform().SetLocalScale(glm::vec3(game::FieldLayout::CubeScale));
        cube.GetTransform().SetLocalPosition(spot);
        cube.GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
        cube.RB->SetUseGravity(true);
        // Without this the count would not rise and later slots would not see the cube.
        registry.Add(pow, cube.GetTransform());
    }
    return true;
}

int FieldFiller::PowUnlikeNeighbours(const game::AllCubes& registry, const glm::vec3& spot)
{
    const int first = Pows.Range(1, 7);
    for (int k = 0; k < 6; ++k)
    {
        // Tries all six powers once, starting at the random one and wrapping: 5, 6, 1, 2, 3, 4.
        const int pow = 1 + (first - 1 + k) % 6;
        bool bNear = false;
        for (const game::AllCubes::PowList& list : registry.Cubes)
        {
            for (const Handle<Transform>& entry : list.Transforms)
            {
                const Transform* cube = entry.Get();
                // The radius takes in the next slot (1.35) and the diagonal one (about 1.91), but
                // not the slot two away (2.7).
                bNear = bNear || (list.Pow == pow && cube && glm::distance(cube->GetLocalPosition(), spot) < 2.0f);
            }
        }
        if (!bNear)
        {
            return pow;
        }
    }
    // Every power has a neighbour of its kind, so the first choice is used despite the match.
    return first;
}

bool FieldFiller::IsTaken(const game::AllCubes& registry, const glm::vec3& spot)
{
    for (const game::AllCubes::PowList& list : registry.Cubes)
    {
        for (const Handle<Transform>& entry : list.Transforms)
        {
            const Transform* cube = entry.Get();
            const glm::vec3 gap = cube ? glm::abs(cube->GetLocalPosition() - spot) : glm::vec3(0.0f);
            // Occupied only when the gap is small on all three axes at once; clearance on a single
            // axis frees the spot.
            if (cube && gap.x < 1.3f && gap.y < 1.2f && gap.z < 1.3f)
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace tessel::test
