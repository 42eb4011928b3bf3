/*
 * Routes activation and destruction of a scene object by whether it carries a PoolObject: pooled
 * copies go to TheObjectPool, others to the engine directly. Null and destroyed objects are logged
 * and left alone before any component lookup.
 */
#include "game/framework/PoolExtensionMethods.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/PoolObject.h"
#include "game/framework/TheObjectPool.h"

#include <fmt/format.h>

namespace tessel::game
{
tessel::SceneObject* PoolInstantiate(const tessel::SceneObject* go, std::string_view poolTag,
                                     const glm::vec3& position, const glm::quat& rotation)
{
    (void)go;
    return TheObjectPool::Get(poolTag, position, rotation, true);
}

void PoolSetActive(tessel::SceneObject* go, bool bActive)
{
    if (!go || !go->IsAlive())
    {
        tessel::Log::Error("[ERROR] Custom Destroy on Destroed Game Object");
        return;
    }
    if (const PoolObject* pooled = go->GetComponent<PoolObject>())
    {
        // PoolTag selects the pool, and the pool then finds the slot from PoolID.
        TheObjectPool::SetActive(pooled->PoolTag, pooled, bActive);
        return;
    }
    go->SetActive(bActive);
}

void PoolDestroy(tessel::SceneObject* go)
{
    if (!go || !go->IsAlive())
    {
        // A destroyed object still has its name until the end of its frame.
        tessel::Log::Error(fmt::format("[ERROR] Custom Destroy on Destroed Game Object {0}",
                                       go ? go->GetName() : std::string_view("null")));
        return;
    }
    if (const PoolObject* pooled = go->GetComponent<PoolObject>())
    {
        // Returning the copy keeps the object alive for reuse, so callers must not treat their
        // pointer as dead afterwards.
        TheObjectPool::PutBack(pooled);
        return;
    }
    tessel::Destroy(*go);
}
} // namespace tessel::game
