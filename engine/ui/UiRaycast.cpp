#include "engine/ui/UiRaycast.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace tessel
{
namespace
{
bool SubtreeBlocksRaycasts(const SceneObject& object)
{
    std::vector<CanvasGroup*> groups;
    object.GetComponents<CanvasGroup>(groups);
    return std::none_of(groups.begin(), groups.end(),
                        [](const CanvasGroup* group) { return group->IsEnabled() && !group->bBlocksRaycasts; });
}

// Appends the hits of `object`'s subtree in draw order (bottom first).
void CollectHits(const SceneObject& object, glm::vec2 canvasPoint, std::vector<Graphic*>& hits)
{
    if (!object.IsActiveInHierarchy() || !SubtreeBlocksRaycasts(object))
    {
        return;
    }
    std::vector<Graphic*> graphics;
    object.GetComponents<Graphic>(graphics);
    for (Graphic* graphic : graphics)
    {
        const RectTransform* rect = graphic->GetRectTransform();
        if (graphic->IsActiveAndEnabled() && graphic->bRaycastTarget && rect &&
            rect->GetCanvasRect().Contains(canvasPoint))
        {
            hits.push_back(graphic);
        }
    }
    for (const Transform* child : object.GetTransform().GetChildren())
    {
        CollectHits(child->GetSceneObject(), canvasPoint, hits);
    }
}
} // namespace

void UiRaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& out)
{
    std::vector<Canvas*> canvases;
    Canvas::GetRootCanvasesInDrawOrder(canvases);
    std::vector<Graphic*> hits;
    for (const Canvas* canvas : canvases)
    {
        const SceneObject& object = canvas->GetSceneObject();
        // Groups above the canvas count too; its own subtree is pruned as it is walked.
        if (CanvasGroup::BlocksRaycasts(object))
        {
            CollectHits(object, canvas->ScreenToCanvas(screenPoint), hits);
        }
    }
    out.insert(out.end(), hits.rbegin(), hits.rend());
}

Graphic* UiRaycast(glm::vec2 screenPoint)
{
    std::vector<Graphic*> hits;
    UiRaycastAll(screenPoint, hits);
    return hits.empty() ? nullptr : hits.front();
}
} // namespace tessel
