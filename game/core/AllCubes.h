#pragma once
// The cube registry: every number cube on the field, grouped by power. It answers which
// cube of a power is nearest to a given cube (the target of a merge hop), clears the field
// on restart, and turns the field into saved records and back. Its own transform is the
// parent of every launchable object on the field.
//
// Powers are enumerated in the order they were first listed, and the cubes of a power in
// listing order. A power whose cubes are all gone keeps an empty list. The registry only
// refers to cubes; they belong to the object pool.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/core/AllSaveInfo.h"

#include <cstdint>
#include <vector>

namespace tessel::game
{
class AllCubes : public tessel::Component
{
public:
    struct PowList
    {
        std::int32_t Pow = 0;
        std::vector<tessel::Handle<tessel::Transform>> Transforms;
    };
    // The dictionary from power to listed cubes, in first-listed order of the powers.
    std::vector<PowList> Cubes;

    // Appends `T` to the list of `pow`.
    void Add(std::int32_t pow, tessel::Transform& T);
    // Removes the first occurrence of `T` from the list of `pow`; logs an error when the
    // power was never listed.
    void Remove(std::int32_t pow, tessel::Transform& T);
    // The nearest listed cube of `pow` lying beyond the launch line (local z >= 1) and not
    // fallen out (local y >= -20), by world distance to `Cube`; the earlier-listed one on a
    // tie; nullptr when there is none. Cubes of `pow` that fell out are removed on the way.
    tessel::Transform* GetClosest(std::int32_t pow, tessel::Transform* Cube);
    // Returns every listed cube to its pool without effect and empties the registry.
    void DestroyAll();
    // Records of the listed cubes on the field (local z >= 1 and local y >= -1).
    std::vector<CubeSaveInfo> SaveCubes() const;
    // The most cubes the lane can hold (a full lane is about forty); a saved field lists no more.
    static constexpr int MostCubesOnField = 48;
    // Rebuilds the field from the saved records, replacing the registry's content. Only the
    // first MostCubesOnField records are used, with a warning when there are more.
    void SetCubesOnLoad(const AllSaveInfo& saveInfo);

    // The number of listed cubes (all powers).
    int Count() const;

    void Awake() override;

private:
    PowList* Find(std::int32_t pow);
    // Empties `lists` into SpareLists, keeping their capacity.
    void RecycleLists(std::vector<PowList>& lists);
    std::vector<tessel::Transform*> Falling; // scratch of GetClosest, kept for its capacity
    // Lists with room made up front, taken by the first cube of a new power.
    std::vector<std::vector<tessel::Handle<tessel::Transform>>> SpareLists;
};
} // namespace tessel::game
