#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <vector>

namespace tessel
{
namespace
{
template <class Visit>
void ForEachEnabledGroup(const SceneObject& object, Visit visit)
{
    std::vector<CanvasGroup*> groups;
    for (const Transform* transform = &object.GetTransform(); transform; transform = transform->GetParent())
    {
        groups.clear();
        transform->GetSceneObject().GetComponents<CanvasGroup>(groups);
        for (const CanvasGroup* group : groups)
        {
            if (group->IsEnabled())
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
