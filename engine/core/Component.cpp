/*
 * Forwards name, tag and transform queries to the owning scene object, and passes changes of the
 * two switches on to the engine only when they matter at once.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace tessel
{
Component::~Component() = default;

Transform& Component::GetTransform() const { return GetSceneObject().GetTransform(); }

std::string_view Component::GetName() const { return Owner ? Owner->GetName() : std::string_view(); }

const std::string& Component::GetTag() const { return GetSceneObject().GetTag(); }

bool Component::CompareTag(std::string_view tag) const { return GetSceneObject().CompareTag(tag); }

void Component::SetUpdateEnabled(bool bUpdating)
{
    // The flag is stored inverted, so unequal means no change: bUpdateOff false with bUpdating
    // true is already updating.
    if (bUpdateOff != bUpdating)
    {
        return;
    }
    bUpdateOff = !bUpdating;
    if (bLive && (Type->Callbacks & CallsUpdate))
    {
        Owner->GetEngine().SetUpdating(*this, bUpdating);
    }
}

void Component::SetEnabled(bool enabled)
{
    if (bEnabled == enabled)
    {
        return;
    }
    bEnabled = enabled;
    // The new value is kept even when the engine is not told, as on an inactive object.
    if (!Owner || !IsAlive() || !Owner->IsActiveInHierarchy())
    {
        return;
    }
    Engine& engine = Owner->GetEngine();
    if (enabled)
    {
        engine.GoLive(*this);
    }
    else
    {
        engine.GoDormant(*this);
    }
}
} // namespace tessel
