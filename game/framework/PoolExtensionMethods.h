#pragma once
// Operations on any scene object that go through the object pool when the object is a
// pooled copy (it has a PoolObject) and fall back to plain activation or destruction
// when it is not. A destroyed object is recognised as such until the end of the frame in
// which it was destroyed; that is as long as a plain pointer to it may be held.
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace tessel::game
{
// TheObjectPool::Get(poolTag, position, rotation, true); `go` itself is not used.
tessel::SceneObject* PoolInstantiate(const tessel::SceneObject* go, std::string_view poolTag,
                                     const glm::vec3& position, const glm::quat& rotation);
// A pooled copy is (de)activated through its pool and stays in use; any other object
// directly.
void PoolSetActive(tessel::SceneObject* go, bool bActive);
// A pooled copy goes back to its pool; any other object is destroyed at the end of the frame.
void PoolDestroy(tessel::SceneObject* go);
} // namespace tessel::game
