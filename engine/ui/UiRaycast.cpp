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
// Raycasts run for every touch of every frame: the walks below read the components in
// place rather than collecting them into lists, so that they allocate nothing.
bool SubtreeBlocksRaycasts(const SceneObject& object)
{
    for (int i = 0; i < object.GetComponentCount(); ++i)
    {
        const Component& component = object.GetComponentAt(i);
        const auto* group = component.IsAlive() ? detail::CastComponent<CanvasGroup>(component) : nullptr;
        if (group && group->IsEnabled() && !group->bBlocksRaycasts)
        {
            return false;
        }
    }
    return true;
}

// Appends the hits of `object`'s subtree in draw order (bottom first).
void CollectHits(const SceneObject& object, glm::vec2 canvasPoint, std::vector<Graphic*>& hits)
{
    if (!object.IsActiveInHierarchy() || !SubtreeBlocksRaycasts(object))
    {
        return;
    }
    for (int i = 0; i < object.GetComponentCount(); ++i)
    {
        Component& component = object.GetComponentAt(i);
        auto* graphic = component.IsAlive() ? detail::CastComponent<Graphic>(component) : nullptr;
        const RectTransform* rect = graphic ? graphic->GetRectTransform() : nullptr;
        if (graphic && graphic->IsActiveAndEnabled() && graphic->bRaycastTarget && rect &&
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
    // Scratch kept for its capacity (raycasts run on the main thread and never nest).
    static std::vector<Canvas*> canvases;
    canvases.clear();
    Canvas::GetRootCanvasesInDrawOrder(canvases);
    const std::size_t first = out.size();
    for (const Canvas* canvas : canvases)
    {
        const SceneObject& object = canvas->GetSceneObject();
        // Groups above the canvas count too; its own subtree is pruned as it is walked.
        if (CanvasGroup::BlocksRaycasts(object))
        {
            CollectHits(object, canvas->ScreenToCanvas(screenPoint), out);
        }
    }
    // Collected bottom first; the caller gets the top-most first.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

Graphic* UiRaycast(glm::vec2 screenPoint)
{
    static std::vector<Graphic*> hits;
    hits.clear();
    UiRaycastAll(screenPoint, hits);
    return hits.empty() ? nullptr : hits.front();
}
} // namespace tessel
