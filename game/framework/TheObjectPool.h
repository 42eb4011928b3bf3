#pragma once
// The scene's object pool manager: makes copies of object templates up front and hands
// them out by tag, so that cubes, perks and effects are recycled rather than created and
// destroyed during play. Besides the pools it keeps two small catalogues of the scene:
// objects found by name and materials found by index.
//
// The static operations never create the manager: with none in the scene they hand out
// nothing and do nothing (PutBack also logs an error). The scene sets Cam, Pools,
// SceneObjects and Materials; Init builds the pools and the name catalogue once, when the
// manager registers. Handing a copy out and taking it back allocates nothing.
#include "engine/core/Handle.h"
#include "engine/core/StringHash.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/framework/AManager.h"
#include "game/framework/GOPool.h"
#include "game/framework/Pool.h"
#include "game/framework/PoolObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tessel::game
{
class TheObjectPool : public AManager<TheObjectPool>
{
public:
    TheObjectPool() = default;
    // Live pools cannot be copied: a scene object holding the manager is not cloneable.
    TheObjectPool(const TheObjectPool&) = delete;
    TheObjectPool& operator=(const TheObjectPool&) = delete;

    // Camera that decides whether an effect's position is on screen.
    tessel::Handle<tessel::Camera> Cam;
    std::vector<Pool> Pools;
    // Live pools by tag.
    tessel::StringMap<std::unique_ptr<GOPool>> PoolDict;
    // Objects to be found by name; the first object of a name wins.
    std::vector<tessel::Handle<tessel::SceneObject>> SceneObjects;
    tessel::StringMap<tessel::Handle<tessel::SceneObject>> SceneObjDic;
    std::vector<std::shared_ptr<tessel::Material>> Materials;

    // A copy from the pool of `tag`, at the origin with no rotation when `bSetPosAndRot`.
    static tessel::SceneObject* Get(std::string_view tag, bool bSetPosAndRot);
    // A copy from the pool of `tag`, at `position` and `rotation` when `bSetPosAndRot`,
    // otherwise where it was last left; nullptr when the pool has none to give.
    static tessel::SceneObject* Get(std::string_view tag, const glm::vec3& position, const glm::quat& rotation,
                                    bool bSetPosAndRot);
    // A copy from the pool `strID` placed at `position` and `rotation`, only when Cam is
    // set and `position` is on its screen (strictly inside it, and in front of the camera).
    static tessel::SceneObject* PlayVFX(std::string_view strID, const glm::vec3& position,
                                        const glm::quat& rotation);
    // Activates or deactivates a handed-out copy of the pool `tag`; it stays in use.
    static void SetActive(std::string_view tag, const PoolObject* pObject, bool bActive);
    // Returns a handed-out copy to its pool; returning a waiting copy does nothing.
    static void PutBack(const PoolObject* pObject);
    // The material at `index` of Materials, or nullptr.
    static std::shared_ptr<tessel::Material> GetMaterial(std::int32_t index);
    // The catalogued object of that name, or nullptr.
    static tessel::SceneObject* GetSceneObject(std::string_view tag);
    // The manager's transform, or nullptr. (Hides Component::GetTransform; the
    // manager's own code calls Component::GetTransform() for its transform.)
    static tessel::Transform* GetTransform();

    using tessel::Component::GetSceneObject;

    // Appends a record for `prefabToPool` (tagged with its name) to Pools unless one of
    // that tag is there. Only configuration: it becomes a pool when Init walks Pools.
    void Add(const tessel::Handle<tessel::SceneObject>& prefabToPool, std::int32_t amount, ResizePolicy resizeToSet);
    // Sets up a pool for `prefabToPool` (tagged with its name) at once, without a record in Pools.
    void RuntimeAdd(const tessel::Handle<tessel::SceneObject>& prefabToPool, std::int32_t amount,
                    ResizePolicy resizeToSet);

    // The live pool of `tag`, or nullptr.
    GOPool* FindPool(std::string_view tag) const;

protected:
    void Init() override;

private:
    tessel::SceneObject* InternalGet(std::string_view tag, const glm::vec3& position, const glm::quat& rotation,
                                     bool bSetPosAndRot);
    void InternatSetActive(std::string_view tag, const PoolObject* pObject, bool bActive);
    void InternalPutBack(const PoolObject* pObject);
    void InitSinglePool(const Pool* record);
    void LogMissingPool(std::string_view tag) const;
};
} // namespace tessel::game
