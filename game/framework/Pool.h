#pragma once
// Configuration of one object pool, as set on the pool manager in the scene (or built by
// TheObjectPool::Add / RuntimeAdd): the tag it is found by, the templates it copies in
// turn, how many copies it makes up front and what it does when it runs dry.
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
// What a pool does when asked for a copy while none is waiting.
enum class ResizePolicy : std::int32_t
{
    LIMIT = 0, // hand out nothing
    REUSE = 1, // take back the copy handed out most recently and hand it out again
    GROW = 2,  // make one more copy and hand it out
};

std::string_view ToString(ResizePolicy policy);

// Object templates, normally made with Scene::CreateTemplate.
using PrefabList = std::vector<tessel::Handle<tessel::SceneObject>>;

struct Pool
{
    using ResizePolicy = game::ResizePolicy;

    // Key the pool is found by; must be non-empty.
    std::string Tag;
    // Templates copied in turn; at least one. The live pool shares this list (it is not
    // copied); a null list is an absent one.
    std::shared_ptr<PrefabList> Prefabs;
    // Copies made when the pool is set up; at least 1.
    std::int32_t Size = 0;
    ResizePolicy Resize = ResizePolicy::LIMIT;

    // "Pool 'CubePrefab' Size: 3 Resize: LIMIT", for logs.
    std::string ToString() const;
};

std::shared_ptr<PrefabList> MakePrefabList(std::initializer_list<tessel::Handle<tessel::SceneObject>> prefabs);
} // namespace tessel::game
