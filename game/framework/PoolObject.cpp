#include "game/framework/PoolObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/framework/PoolExtensionMethods.h"

#include <fmt/format.h>

namespace tessel::game
{
void PoolObject::Init(std::string tagToSet, std::int32_t idToSet)
{
    PoolTag = std::move(tagToSet);
    PoolID = idToSet;
}

std::string PoolObject::ToString() const { return fmt::format("{0} {1} Time: {2}", PoolTag, PoolID, ActivationTime); }

void PoolObject::OnEnable()
{
    ActivationTime = tessel::Time::TimeSinceLevelLoad();
    // Most copies (the cubes) have no lifetime: they stay off the frame's walk, where a field
    // of them would cost every frame for nothing.
    SetUpdateEnabled(Lifetime > 0.0f);
}

void PoolObject::Update()
{
    if (Lifetime <= 0.0f)
    {
        SetUpdateEnabled(false);
        return;
    }
    Timer += tessel::Time::DeltaTime();
    if (Timer >= Lifetime)
    {
        PoolDestroy(&GetSceneObject());
        Timer = 0.0f;
    }
}
} // namespace tessel::game
