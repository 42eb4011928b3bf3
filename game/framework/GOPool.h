#pragma once
// The live pool of one tag: copies of its templates made up front, a queue of the copies
// waiting to be handed out (inactive, children of the pool's holder object) and an array
// of the copies handed out, where slot i holds the copy whose PoolID is i.
//
// Handing a copy out and taking it back allocates nothing: the queue is a ring buffer
// sized to the pool and the array is fixed until GROW enlarges it.
//
// Behaviour where the pool's contract is otherwise silent:
//   - A pool set up without templates (an absent or empty list), with a size below 1 or
//     with an empty tag has no queue, no array and no holder: Get hands out nothing,
//     SetActive does nothing, SetBack logs the capacity error (capacity 0), Count is 0.
//   - SetActive on a copy that is waiting (its slot is empty) does nothing.
//   - Copies destroyed behind the pool's back are never handed out: a dead entry at the
//     head of the queue is dropped, and a dead entry in the array counts as an empty slot.
#include "engine/core/Handle.h"
#include "engine/core/RingQueue.h"
#include "engine/core/SceneObject.h"
#include "game/framework/Pool.h"
#include "game/framework/PoolObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::game
{
class GOPool
{
public:
    // Makes the holder object (named like the tag, a child of `parentToSet`) and `size`
    // copies with ids 0 to size - 1, the templates taken in turn.
    GOPool(std::string tagToSet, std::shared_ptr<PrefabList> prefabsToSet, std::int32_t size,
           ResizePolicy resizePolicyToSet, tessel::Transform* parentToSet);
    GOPool(const GOPool&) = delete;
    GOPool& operator=(const GOPool&) = delete;

    // Hands out the copy at the head of the queue (applying the resize policy when none is
    // waiting), placed at the given world position and rotation when `bSetPosAndRot`.
    tessel::SceneObject* Get(const glm::vec3& position, const glm::quat& rotation, bool bSetPosAndRot);
    // Activates or deactivates the handed-out copy in slot `pObject.PoolID`; it stays in use.
    void SetActive(const PoolObject& pObject, bool bActive);
    // Takes back the copy in slot `pObject.PoolID`: it goes under the holder with its local
    // placement values kept, inactive, to the back of the queue.
    void SetBack(const PoolObject& pObject);
    // Destroys every copy, waiting or handed out, at the end of the frame. A cleared pool
    // is not used again.
    void Clear();
    // Number of children of the holder: the waiting copies plus handed-out copies still
    // parented to it and anything else put under it.
    int Count() const;

    // Grows the in-use array to `newSize` slots, keeping every slot at its index. Refuses
    // (with an error log) a size that is not above the current length.
    void ResizeObjectsInGameArray(int newSize);

    // The list shared with the configuration record.
    std::shared_ptr<PrefabList> Prefabs;
    // Cursor that cycles over Prefabs.
    std::int32_t LastInstantiatedPrefabIndex = 0;
    std::string Tag;
    tessel::RingQueue<tessel::Handle<PoolObject>> AvailableObjects;
    std::vector<tessel::Handle<PoolObject>> ObjectsInUse;
    ResizePolicy Resize = ResizePolicy::LIMIT;
    // The pool manager's transform.
    tessel::Handle<tessel::Transform> Parent;
    // The holder: an empty object named like the tag, child of Parent; waiting copies are its children.
    tessel::Handle<tessel::Transform> PoolTransformn;

private:
    bool HasStorage() const { return !ObjectsInUse.empty(); }
    void InitNewObject(std::int32_t id);
    void DropDestroyedHeads();
    void ReuseTheOldestObject();
    void ForceRemoveObjectFromUse(int index);
    // Empties the copy's slot and gives the copy that was in it, or nullptr.
    PoolObject* RemoveObjectFromUse(const PoolObject& pObject);
};
} // namespace tessel::game
