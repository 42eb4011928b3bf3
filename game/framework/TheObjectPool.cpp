/*
 * Hands out and takes back pooled scene objects by tag, through static calls that forward to one
 * instance. Init first catalogues the listed scene objects by name, then turns each record in
 * Pools into a GOPool stored in PoolDict under its tag. Get and PlayVFX look the pool up by the
 * tag given, while PutBack uses the tag carried by the object itself. Without an instance the
 * static calls do nothing or return null, and only PutBack logs that.
 */
#include "game/framework/TheObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

namespace tessel::game
{
tessel::SceneObject* TheObjectPool::Get(std::string_view tag, bool bSetPosAndRot)
{
    // The quaternion takes w first, so 1, 0, 0, 0 is the identity: no rotation.
    return Get(tag, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), bSetPosAndRot);
}

tessel::SceneObject* TheObjectPool::Get(std::string_view tag, const glm::vec3& position, const glm::quat& rotation,
                                        bool bSetPosAndRot)
{
    if (!Exist())
    {
        return nullptr;
    }
    return Instance->InternalGet(tag, position, rotation, bSetPosAndRot);
}

tessel::SceneObject* TheObjectPool::PlayVFX(std::string_view strID, const glm::vec3& position,
                                            const glm::quat& rotation)
{
    if (!Exist())
    {
        return nullptr;
    }
    // Without a live camera visibility cannot be judged, so no effect is taken from the pool.
    const tessel::Camera* camera = Instance->Cam.Get();
    if (!camera)
    {
        return nullptr;
    }
    const glm::vec3 screenPoint = camera->WorldToScreenPoint(position);
    // A point behind the camera projects through the eye to a mirrored spot that may fall
    // inside the screen rectangle; it is not visible, so it is refused as well.
    const bool bOnScreen = screenPoint.x > 0.0f && screenPoint.y > 0.0f &&
                           screenPoint.x < static_cast<float>(tessel::Screen::Width()) &&
                           screenPoint.y < static_cast<float>(tessel::Screen::Height()) && screenPoint.z > 0.0f;
    // Only the position itself is tested, and the edges count as outside: at a width of 1080, x =
    // 0 and x = 1080 are both refused. Callers must expect null for an effect that is out of view.
    if (!bOnScreen)
    {
        return nullptr;
    }
    return Instance->InternalGet(strID, position, rotation, true);
}

void TheObjectPool::SetActive(std::string_view tag, const PoolObject* pObject, bool bActive)
{
    if (Exist())
    {
        Instance->InternatSetActive(tag, pObject, bActive);
    }
}

void TheObjectPool::PutBack(const PoolObject* pObject)
{
    if (!Exist())
    {
        tessel::Log::Error("[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists.");
        return;
    }
    Instance->InternalPutBack(pObject);
}

std::shared_ptr<tessel::Material> TheObjectPool::GetMaterial(std::int32_t index)
{
    // The negative test has to come before the cast below, which would turn -1 into a huge
    // unsigned index.
    if (!Exist() || index < 0)
    {
        return nullptr;
    }
    const std::vector<std::shared_ptr<tessel::Material>>& materials = Instance->Materials;
    return static_cast<std::size_t>(index) < materials.size() ? materials[static_cast<std::size_t>(index)] : nullptr;
}

tessel::SceneObject* TheObjectPool::GetSceneObject(std::string_view tag)
{
    if (!Exist() || tag.empty())
    {
        return nullptr;
    }
    const auto& catalogue = Instance->SceneObjDic;
    auto found = catalogue.find(tag);
    return found != catalogue.end() ? found->second.Get() : nullptr;
}

tessel::Transform* TheObjectPool::GetTransform()
{
    // The qualified name reaches the component's own member, which the static function of the same
    // name hides in this class.
    return Exist() ? &Instance->Component::GetTransform() : nullptr;
}

void TheObjectPool::Init()
{
    // Entries that are missing (or already destroyed) are skipped.
    for (const tessel::Handle<tessel::SceneObject>& entry : SceneObjects)
    {
        if (const tessel::SceneObject* object = entry.Get())
        {
            // The first object of a name stays in the catalogue; later ones with the same name are
            // not reachable by it.
            SceneObjDic.try_emplace(object->GetObjectName(), entry);
        }
    }
    // By index and on a copy of each record: setting up a pool runs the copies' Awake,
    // which may reach this manager and add records.
    for (std::size_t i = 0; i < Pools.size(); ++i)
    {
        // Added records can reallocate Pools, which would leave a reference into it dangling. The
        // size is read again on each pass, so records added meanwhile are set up too.
        const Pool record = Pools[i];
        InitSinglePool(&record);
    }
}

void TheObjectPool::InitSinglePool(const Pool* record)
{
    if (!record)
    {
        return;
    }
    // Only the first template is checked. An empty list cannot be set up at all; an absent
    // one gives a pool without queue or array, still registered under its tag.
    if (record->Prefabs)
    {
        // The list is tested for emptiness first, because front() on an empty vector is undefined.
        const tessel::SceneObject* first = record->Prefabs->empty() ? nullptr : record->Prefabs->front().Get();
        if (!first || !first->GetComponent<PoolObject>())
        {
            tessel::Log::Error(fmt::format("[ERROR] Missing PoolObject component! {0}", record->ToString()),
                               &Component::GetSceneObject());
            return;
        }
    }
    // Tested before the pool is built, so a repeated tag creates no copies that would then be
    // thrown away.
    if (PoolDict.find(record->Tag) != PoolDict.end())
    {
        return; // the first record of a tag wins
    }
    auto pool = std::make_unique<GOPool>(record->Tag, record->Prefabs, record->Size, record->Resize,
                                         &Component::GetTransform());
    // Registered only after construction, so a lookup of this tag made while the pool is being
    // built does not find it yet.
    PoolDict.try_emplace(record->Tag, std::move(pool));
}

// Only records the pool under the prefab's object name; the pool itself is built when Init goes
// through Pools.
void TheObjectPool::Add(const tessel::Handle<tessel::SceneObject>& prefabToPool, std::int32_t amount,
                        ResizePolicy resizeToSet)
{
    const tessel::SceneObject* prefab = prefabToPool.Get();
    if (!prefab)
    {
        return;
    }
    for (const Pool& record : Pools)
    {
        // A prefab name already recorded keeps its first amount and resize policy; the new values
        // are dropped.
        if (record.Tag == prefab->GetObjectName())
        {
            return;
        }
    }
    Pools.push_back(Pool{prefab->GetObjectName(), MakePrefabList({prefabToPool}), amount, resizeToSet});
}

// Builds the pool at once and leaves no record in Pools. A repeated name is caught by the tag test
// in InitSinglePool.
void TheObjectPool::RuntimeAdd(const tessel::Handle<tessel::SceneObject>& prefabToPool, std::int32_t amount,
                               ResizePolicy resizeToSet)
{
    const tessel::SceneObject* prefab = prefabToPool.Get();
    if (!prefab)
    {
        return;
    }
    const Pool record{prefab->GetObjectName(), MakePrefabList({prefabToPool}), amount, resizeToSet};
    InitSinglePool(&record);
}

// The pointer returned is still owned by PoolDict, so callers must not delete it.
GOPool* TheObjectPool::FindPool(std::string_view tag) const
{
    auto found = PoolDict.find(tag);
    return found != PoolDict.end() ? found->second.get() : nullptr;
}

void TheObjectPool::LogMissingPool(std::string_view tag) const
{
    const tessel::SceneObject& self = Component::GetSceneObject();
    tessel::Log::Error(fmt::format("{0} [ERROR] Unable to Find Pool with TAG: {1}", self.GetName(), tag), &self);
}

tessel::SceneObject* TheObjectPool::InternalGet(std::string_view tag, const glm::vec3& position,
                                                const glm::quat& rotation, bool bSetPosAndRot)
{
    // An empty tag is passed over silently, whereas an unknown one is logged below.
    if (tag.empty())
    {
        return nullptr;
    }
    GOPool* pool = FindPool(tag);
    if (!pool)
    {
        LogMissingPool(tag);
        return nullptr;
    }
    return pool->Get(position, rotation, bSetPosAndRot);
}

void TheObjectPool::InternatSetActive(std::string_view tag, const PoolObject* pObject, bool bActive)
{
    if (tag.empty() || !pObject || !pObject->IsAlive())
    {
        return;
    }
    // An unknown tag is ignored here without the error that InternalGet and InternalPutBack log.
    if (GOPool* pool = FindPool(tag))
    {
        pool->SetActive(*pObject, bActive);
    }
}

void TheObjectPool::InternalPutBack(const PoolObject* pObject)
{
    // The null test must stand first, since the second test and the tag lookup both read through
    // the pointer.
    if (!pObject || !pObject->IsAlive())
    {
        tessel::Log::Error("[ERROR] Trying to return NULL Object to the pool!", &Component::GetSceneObject());
        return;
    }
    // The object returns to the pool named by its own PoolTag, so that must still equal the tag
    // the pool was registered under.
    GOPool* pool = FindPool(pObject->PoolTag);
    if (!pool)
    {
        LogMissingPool(pObject->PoolTag);
        return;
    }
    pool->SetBack(*pObject);
}
} // namespace tessel::game
