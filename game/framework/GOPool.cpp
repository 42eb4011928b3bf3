/*
 * Cycles copies of templates between a queue of waiting copies and an array of slots indexed by
 * PoolID, so most requests reuse an object instead of cloning one. The constructor fills the queue
 * through InitNewObject; Get takes from the head and records the copy in its slot, and SetBack
 * empties the slot and appends the copy to the tail. When the queue runs dry, Get lets the resize
 * policy refill it before trying again. Both containers hold handles that read as null once their
 * object is destroyed, so entries are tested before use.
 */
#include "game/framework/GOPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/framework/IPoolObject.h"

#include <fmt/format.h>

#include <algorithm>

namespace tessel::game
{
GOPool::GOPool(std::string tagToSet, std::shared_ptr<PrefabList> prefabsToSet, std::int32_t size,
               ResizePolicy resizePolicyToSet, tessel::Transform* parentToSet)
{
    // Leaving here keeps ObjectsInUse empty, which is what HasStorage tests, so a later Get
    // returns nullptr before it looks at the queue or the policy.
    if (!prefabsToSet || prefabsToSet->empty() || size < 1 || tagToSet.empty())
    {
        return;
    }
    Prefabs = std::move(prefabsToSet);
    Tag = std::move(tagToSet);
    AvailableObjects.Reserve(static_cast<std::size_t>(size));
    ObjectsInUse.resize(static_cast<std::size_t>(size));
    Parent = parentToSet;
    Resize = resizePolicyToSet;

    // The holder must exist before the loop below, because InitNewObject parents each clone
    // through PoolTransformn.
    tessel::SceneObject& holder = tessel::Engine::Current().CreateObject(Tag);
    if (parentToSet)
    {
        holder.GetTransform().SetParent(parentToSet);
    }
    PoolTransformn = &holder.GetTransform();

    for (std::int32_t id = 0; id < size; ++id)
    {
        InitNewObject(id);
    }
}

// Makes one inactive copy for slot `id` and queues it. On failure nothing is queued and the id
// stays without a copy, while the caller carries on with its remaining work.
void GOPool::InitNewObject(std::int32_t id)
{
    tessel::SceneObject* clone = nullptr;
    const int prefabCount = Prefabs ? static_cast<int>(Prefabs->size()) : 0;
    if (prefabCount > 0)
    {
        // The cursor wraps over the list: with 3 templates a cursor of 3 gives index 0 and is
        // stored as 1. A negative remainder is lifted into range, so -1 gives index 2.
        int index = LastInstantiatedPrefabIndex % prefabCount;
        if (index < 0)
        {
            index += prefabCount;
        }
        // Advanced before the template is checked, so a destroyed template costs one turn and the
        // next call tries the one after it.
        LastInstantiatedPrefabIndex = index + 1;
        if (tessel::SceneObject* prefab = (*Prefabs)[static_cast<std::size_t>(index)].Get())
        {
            clone = tessel::Instantiate(*prefab);
            if (clone)
            {
                clone->SetName(prefab->GetObjectName());
            }
        }
    }
    if (!clone)
    {
        tessel::Log::Error("[ERROR] Error while adding objects to the pool!");
        return;
    }
    PoolObject* copy = clone->GetComponent<PoolObject>();
    if (!copy)
    {
        // A template without PoolObject: its clone stays in the scene as made, unpooled.
        return;
    }
    // The id must equal the slot index, since Get, SetActive and SetBack all derive the slot from
    // PoolID.
    copy->Init(Tag, id);
    if (tessel::Transform* holder = PoolTransformn.Get())
    {
        clone->GetTransform().SetParent(holder, true);
    }
    // Copies wait inactive so that activation in Get enables them afresh, which is when
    // PoolObject::OnEnable stamps ActivationTime.
    clone->SetActive(false);
    AvailableObjects.Push(copy);
}

void GOPool::DropDestroyedHeads()
{
    // Only the head is cleaned; a dead entry further back stays until the entries before it are
    // gone.
    while (!AvailableObjects.Empty() && !AvailableObjects.Front())
    {
        AvailableObjects.Pop();
    }
}

tessel::SceneObject* GOPool::Get(const glm::vec3& position, const glm::quat& rotation, bool bSetPosAndRot)
{
    if (!HasStorage())
    {
        return nullptr;
    }
    DropDestroyedHeads();
    if (AvailableObjects.Empty())
    {
        switch (Resize)
        {
        case ResizePolicy::REUSE:
            ReuseTheOldestObject();
            break;
        case ResizePolicy::GROW:
        {
            // The new id is the current slot count: with 3 slots the copy gets id 3 and the array
            // then grows to 4. Queue room is reserved first because InitNewObject pushes the copy.
            const int id = static_cast<int>(ObjectsInUse.size());
            AvailableObjects.Reserve(static_cast<std::size_t>(id) + 1);
            InitNewObject(id);
            ResizeObjectsInGameArray(id + 1);
            break;
        }
        case ResizePolicy::LIMIT:
            break;
        }
        DropDestroyedHeads();
    }
    // The policy may have added nothing: LIMIT never does, cloning can fail, and REUSE may find no
    // live copy.
    if (AvailableObjects.Empty())
    {
        return nullptr;
    }

    const tessel::Handle<PoolObject> copy = AvailableObjects.Pop();
    const std::int32_t id = copy->PoolID;
    tessel::SceneObject& object = copy->GetSceneObject();
    if (bSetPosAndRot)
    {
        object.GetTransform().SetPositionAndRotation(position, rotation);
    }
    object.SetActive(true);
    if (id >= 0 && id < static_cast<std::int32_t>(ObjectsInUse.size()))
    {
        // The slot is filled before PoolBeginPlay runs, so a copy that returns itself from that
        // call is found by SetBack.
        ObjectsInUse[static_cast<std::size_t>(id)] = copy;
    }
    if (IPoolObject* player = object.GetComponent<IPoolObject>())
    {
        player->PoolBeginPlay();
    }
    return &object;
}

void GOPool::ReuseTheOldestObject()
{
    // Despite the name, the copy taken back is the one enabled most recently: it has
    // been on screen the shortest time. On equal times the lowest slot wins.
    int chosen = -1;
    float newest = 0.0f;
    for (std::size_t slot = 0; slot < ObjectsInUse.size(); ++slot)
    {
        const PoolObject* copy = ObjectsInUse[slot].Get();
        if (!copy)
        {
            continue;
        }
        // The strict comparison keeps the first of equal times: activation times 2, 5 and 5 choose
        // slot 1.
        if (chosen < 0 || copy->ActivationTime > newest)
        {
            chosen = static_cast<int>(slot);
            newest = copy->ActivationTime;
        }
    }
    // With no live copy in use the index is still -1, which ends in an error log there and a null
    // result from Get.
    ForceRemoveObjectFromUse(chosen);
}

// Moves a copy in use back to the queue for REUSE. Get found that queue empty, so the same call
// hands this copy out again; it therefore sees PoolEndPlay, deactivation, activation and
// PoolBeginPlay in that order.
void GOPool::ForceRemoveObjectFromUse(int index)
{
    PoolObject* copy = index >= 0 && index < static_cast<int>(ObjectsInUse.size())
                           ? ObjectsInUse[static_cast<std::size_t>(index)].Get()
                           : nullptr;
    if (!copy)
    {
        tessel::Log::Error(fmt::format("[ERROR] RemoveObjectFromUse:( {0} {1}", Tag, index));
        return;
    }
    if (IPoolObject* player = copy->GetComponent<IPoolObject>())
    {
        player->PoolEndPlay();
    }
    ObjectsInUse[static_cast<std::size_t>(index)].Reset();
    // It keeps the parent it was given while in use.
    copy->GetSceneObject().SetActive(false);
    AvailableObjects.Push(copy);
}

void GOPool::ResizeObjectsInGameArray(int newSize)
{
    if (static_cast<int>(ObjectsInUse.size()) >= newSize)
    {
        tessel::Log::Error("[ERROR] Unable to shrink Array! You may implement it if you want!");
        return;
    }
    // Slots past the old length start as empty handles; Get fills them when it hands out the
    // matching copy.
    std::vector<tessel::Handle<PoolObject>> grown(static_cast<std::size_t>(newSize));
    std::copy(ObjectsInUse.begin(), ObjectsInUse.end(), grown.begin());
    ObjectsInUse.swap(grown);
}

PoolObject* GOPool::RemoveObjectFromUse(const PoolObject& pObject)
{
    const std::int32_t id = pObject.PoolID;
    if (id < 0 || id >= static_cast<std::int32_t>(ObjectsInUse.size()))
    {
        tessel::Log::Error(fmt::format("[ERROR] ObjectsInUse Capacity is nit proper! PoolID: {0} Capacity: {1}", id,
                                       ObjectsInUse.size()),
                           &pObject);
        return nullptr;
    }
    // The lookup goes by PoolID alone, so `pObject` must be a copy of this pool.
    tessel::Handle<PoolObject>& slot = ObjectsInUse[static_cast<std::size_t>(id)];
    PoolObject* held = slot.Get();
    // An empty slot: the copy was already returned.
    slot.Reset();
    return held;
}

void GOPool::SetBack(const PoolObject& pObject)
{
    // The slot is emptied before PoolEndPlay runs, so a nested return of the same copy from that
    // call finds nothing and stops instead of queuing it twice.
    PoolObject* copy = RemoveObjectFromUse(pObject);
    if (!copy)
    {
        return;
    }
    if (IPoolObject* player = copy->GetComponent<IPoolObject>())
    {
        player->PoolEndPlay();
    }
    if (!copy->IsAlive())
    {
        return; // its end-of-play destroyed it
    }
    tessel::SceneObject& object = copy->GetSceneObject();
    if (tessel::Transform* holder = PoolTransformn.Get())
    {
        object.GetTransform().SetParent(holder, false);
    }
    object.SetActive(false);
    AvailableObjects.Push(copy);
}

void GOPool::SetActive(const PoolObject& pObject, bool bActive)
{
    const std::int32_t id = pObject.PoolID;
    if (id < 0 || id >= static_cast<std::int32_t>(ObjectsInUse.size()))
    {
        return;
    }
    if (PoolObject* held = ObjectsInUse[static_cast<std::size_t>(id)].Get())
    {
        // Neither IPoolObject call is made here, and the slot stays filled.
        held->GetSceneObject().SetActive(bActive);
    }
}

void GOPool::Clear()
{
    // The queue and the slots together cover the copies in both states. Entries are read in place
    // and not removed, and the holder object itself is not destroyed here.
    for (std::size_t i = 0; i < AvailableObjects.Size(); ++i)
    {
        if (PoolObject* copy = AvailableObjects[i].Get())
        {
            tessel::Destroy(copy->GetSceneObject());
        }
    }
    for (const tessel::Handle<PoolObject>& slot : ObjectsInUse)
    {
        if (PoolObject* copy = slot.Get())
        {
            tessel::Destroy(copy->GetSceneObject());
        }
    }
}

int GOPool::Count() const
{
    const tessel::Transform* holder = PoolTransformn.Get();
    return holder ? holder->GetChildCount() : 0;
}
} // namespace tessel::game
