/*
 * Keeps the field's cubes in lists by power and moves them between play, the object pool and saved
 * records. Entries are handles, so one can outlive its object; GetClosest, DestroyAll and
 * SaveCubes skip those that resolve to null. The vectors circulate to keep their room: Awake fills
 * SpareLists, Add takes one for a new power, and DestroyAll and SetCubesOnLoad hand them back
 * emptied.
 */
#include "game/core/AllCubes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CubeCollider.h"
#include "game/core/CustomUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace tessel::game
{
namespace
{
// These limits are compared with local positions, so they follow the registry's transform. The two
// height limits differ: a cube at local y -5 can still be a merge target, yet it is not saved.
constexpr float LaunchLineZ = 1.0f;
constexpr float FallenOutY = -20.0f;
constexpr float SavedFieldMinY = -1.0f;
constexpr float RestoredScale = 1.2f;
// Room made up front for the powers and for the cubes of each power, so that listing a
// cube during play (a merge, a launch, the first cube of a new power) does not allocate;
// the lists still grow past it.
constexpr std::size_t RoomForPowers = 24;
constexpr std::size_t RoomPerPower = 128;
} // namespace

void AllCubes::Awake()
{
    Cubes.clear();
    Cubes.reserve(RoomForPowers);
    SpareLists.reserve(RoomForPowers);
    // The first run makes 24 empty vectors with room for 128 handles each, 3072 in all; a repeated
    // Awake only tops up what is missing.
    while (SpareLists.size() < RoomForPowers)
    {
        SpareLists.emplace_back().reserve(RoomPerPower);
    }
    Falling.reserve(RoomPerPower);
}

// Clearing before the move drops the handles but keeps the allocated room, which then travels with
// the vector into SpareLists.
void AllCubes::RecycleLists(std::vector<PowList>& lists)
{
    for (PowList& list : lists)
    {
        list.Transforms.clear();
        SpareLists.push_back(std::move(list.Transforms));
    }
    lists.clear();
}

// The result points into Cubes and goes stale when that vector reallocates or is emptied, so it
// must not be kept across an Add of a new power.
AllCubes::PowList* AllCubes::Find(std::int32_t pow)
{
    for (PowList& list : Cubes)
    {
        if (list.Pow == pow)
        {
            return &list;
        }
    }
    return nullptr;
}

void AllCubes::Add(std::int32_t pow, Transform& T)
{
    PowList* list = Find(pow);
    if (!list)
    {
        // Does nothing while the room is still there; it matters after DestroyAll, whose move
        // takes the storage of Cubes away.
        Cubes.reserve(RoomForPowers);
        list = &Cubes.emplace_back();
        list->Pow = pow;
        if (!SpareLists.empty())
        {
            list->Transforms = std::move(SpareLists.back());
            SpareLists.pop_back();
        }
        list->Transforms.reserve(RoomPerPower);
    }
    // Duplicates are not checked for: a transform added twice is listed twice and takes two calls
    // of Remove to disappear.
    list->Transforms.emplace_back(&T);
}

void AllCubes::Remove(std::int32_t pow, Transform& T)
{
    PowList* list = Find(pow);
    if (!list)
    {
        Log::Error(fmt::format("AllCubes doesnt contain {}", pow));
        return;
    }
    for (auto it = list->Transforms.begin(); it != list->Transforms.end(); ++it)
    {
        if (it->GetId() == T.GetId())
        {
            // Erasing shifts the later entries down and keeps their order, which decides ties in
            // GetClosest. It also invalidates the iterator, so the loop must end here.
            list->Transforms.erase(it);
            return;
        }
    }
}

Transform* AllCubes::GetClosest(std::int32_t pow, Transform* Cube)
{
    PowList* list = Find(pow);
    if (!list)
    {
        return nullptr;
    }
    float bestDistance = std::numeric_limits<float>::max();
    Transform* best = nullptr;
    Falling.clear();
    for (const Handle<Transform>& entry : list->Transforms)
    {
        Transform* T = entry.Get();
        if (!T)
        {
            Log::Info(fmt::format("T is null, pow = {}", pow));
            continue;
        }
        const glm::vec3 local = T->GetLocalPosition();
        // Tested before the launch line, so a cube that fell out on the near side of the line is
        // collected too. Collected cubes are destroyed only after the walk, so that nothing their
        // destruction does to the registry can disturb the list being read.
        if (local.y < FallenOutY)
        {
            Falling.push_back(T);
            continue;
        }
        if (local.z < LaunchLineZ)
        {
            continue;
        }
        // Even without a cube to measure from, the walk goes on to collect fallen cubes; the
        // answer is then nullptr.
        if (!Cube)
        {
            Log::Info("WTF? Cube is a null!");
            continue;
        }
        // A merged cube stays listed while it looks for its next partner; it is never its own.
        if (T == Cube)
        {
            continue;
        }
        const float distance = glm::distance(T->GetPosition(), Cube->GetPosition());
        // Strictly less keeps the earlier entry: distances 3, 2, 2 choose the second cube.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = T;
        }
    }
    for (Transform* T : Falling)
    {
        Log::Warning("Cube is falling too low!");
        if (CubeCollider* cube = T->GetSceneObject().GetComponent<CubeCollider>())
        {
            cube->DestroyThisObject(false);
        }
    }
    Falling.clear();
    return best;
}

void AllCubes::DestroyAll()
{
    // Walks a moved-out copy: returning a cube must not edit the lists being walked.
    std::vector<PowList> listed = std::move(Cubes);
    // Gives the moved-from member a definite empty state, so a Find or Add that happens while the
    // cubes are being returned works on an empty registry.
    Cubes = {};
    for (const PowList& list : listed)
    {
        for (const Handle<Transform>& entry : list.Transforms)
        {
            Transform* T = entry.Get();
            if (!T)
            {
                continue;
            }
            if (CubeCollider* cube = T->GetSceneObject().GetComponent<CubeCollider>())
            {
                cube->DestroyThisObjectOnRestart();
            }
            else
            {
                Log::Error("Somethings wrong!");
                Engine::Current().Destroy(T->GetSceneObject());
            }
        }
    }
    RecycleLists(listed);
}

std::vector<CubeSaveInfo> AllCubes::SaveCubes() const
{
    std::vector<CubeSaveInfo> records;
    for (const PowList& list : Cubes)
    {
        for (const Handle<Transform>& entry : list.Transforms)
        {
            const Transform* T = entry.Get();
            if (!T)
            {
                continue;
            }
            const glm::vec3 local = T->GetLocalPosition();
            if (local.z < LaunchLineZ || local.y < SavedFieldMinY)
            {
                continue;
            }
            CubeSaveInfo record;
            record.Pow = list.Pow;
            // The world position is stored although the filter above is local. SetCubesOnLoad puts
            // it back with SetPosition, so both sides must stay in the same space.
            record.Pos = T->GetPosition();
            record.Rot = T->GetEulerAngles();
            if (const Rigidbody* body = T->GetSceneObject().GetComponent<Rigidbody>())
            {
                record.Velocity = body->GetVelocity();
            }
            records.push_back(record);
        }
    }
    return records;
}

void AllCubes::SetCubesOnLoad(const AllSaveInfo& saveInfo)
{
    // Only the lists are emptied; the cubes they named are not returned to the pool, which is what
    // DestroyAll does. It comes before the check below, so a record without a cube list leaves an
    // empty registry.
    RecycleLists(Cubes);
    if (!saveInfo.CubeSaveInfos)
    {
        return;
    }
    const std::vector<CubeSaveInfo>& records = *saveInfo.CubeSaveInfos;
    // More cubes than the lane holds come only from a damaged or edited record, and would
    // pile into one physics island that takes seconds a frame to solve.
    const std::size_t count = std::min(records.size(), static_cast<std::size_t>(MostCubesOnField));
    if (count < records.size())
    {
        Log::Warning(fmt::format("The saved field lists {} cubes, more than the lane holds; the first {} are restored",
                                 records.size(), count));
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const CubeSaveInfo& record = records[i];
        SceneObject* object = CustomUtils::GetCubeFromPool(&GetTransform(), record.Pow);
        Rigidbody* body = object ? object->GetComponent<Rigidbody>() : nullptr;
        // A missing object and a missing body end in the same test; that record is skipped and not
        // listed, and the later ones are still restored.
        if (!body)
        {
            continue;
        }
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetVelocity(record.Velocity);
        Transform& transform = object->GetTransform();
        transform.SetEulerAngles(record.Rot);
        transform.SetPosition(record.Pos);
        transform.SetLocalScale(glm::vec3(RestoredScale));
        if (CubeCollider* cube = object->GetComponent<CubeCollider>())
        {
            // The collider and the Add below take the power from the same record, so a cube's own
            // number agrees with the list it is found in.
            cube->Pow = record.Pow;
            // A copy that went back to the pool stopped tracking contacts; restored, it must
            // merge again.
            cube->bTrackCollisions = true;
        }
        Add(record.Pow, transform);
    }
}

int AllCubes::Count() const
{
    int count = 0;
    for (const PowList& list : Cubes)
    {
        // Counts entries, including cubes short of the launch line and handles whose object is
        // gone, so the sum can exceed the number of records SaveCubes makes.
        count += static_cast<int>(list.Transforms.size());
    }
    return count;
}
} // namespace tessel::game
