/*
 * Combines the canvas groups that govern an object into one alpha or one yes-or-no answer. The
 * three queries share ForEachEnabledGroup, which climbs from the object itself to the top of its
 * tree and passes each enabled group to a lambda that folds it into a local result. An object
 * without groups gets 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace tessel
{
namespace
{
// Read in place (no list of the groups): asked for every raycast and drawn element.
template <class Visit>
void ForEachEnabledGroup(const SceneObject& object, Visit visit)
{
    for (const Transform* transform = &object.GetTransform(); transform; transform = transform->GetParent())
    {
        const SceneObject& holder = transform->GetSceneObject();
        for (int i = 0; i < holder.GetComponentCount(); ++i)
        {
            const Component& component = holder.GetComponentAt(i);
            const auto* group = component.IsAlive() ? detail::CastComponent<CanvasGroup>(component) : nullptr;
            if (group && group->IsEnabled())
            {
                visit(*group);
            }
        }
    }
}
} // namespace

float CanvasGroup::CombinedAlpha(const SceneObject& object)
{
    float alpha = 1.0f;
    // Each alpha is clamped before it is multiplied in: 2 above 0.5 gives 0.5, not 1.
    ForEachEnabledGroup(object, [&alpha](const CanvasGroup& group) { alpha *= std::clamp(group.Alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::IsInteractable(const SceneObject& object)
{
    bool bResult = true;
    ForEachEnabledGroup(object, [&bResult](const CanvasGroup& group) { bResult = bResult && group.bInteractable; });
    return bResult;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object)
{
    bool bResult = true;
    ForEachEnabledGroup(object, [&bResult](const CanvasGroup& group) { bResult = bResult && group.bBlocksRaycasts; });
    return bResult;
}
} // namespace tessel
