/*
 * Works out UI rects from anchors, pivots and scales each time they are asked for. FrameOf and
 * ParentFrameOf call each other up the tree until a root canvas, or the top, supplies the starting
 * frame; FrameIn then lays out one level at a time on the way back down. The public getters
 * convert the resulting frame to own units, canvas units or pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace tessel
{
namespace
{
using Frame = UiFrame;

Canvas* RootCanvasOn(const SceneObject& object)
{
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

Frame FrameOf(const RectTransform& rect);

// The frame that the children of `transform` lay out in: the nearest rect at or above
// it, or an empty rect at the origin when there is none.
Frame ParentFrameOf(const Transform* transform)
{
    // Objects with neither a root canvas nor a RectTransform are stepped over, and their local
    // scale is not applied.
    for (; transform; transform = transform->GetParent())
    {
        const SceneObject& object = transform->GetSceneObject();
        if (const Canvas* canvas = RootCanvasOn(object))
        {
            return Frame{canvas->GetRect()};
        }
        if (const RectTransform* rect = object.GetComponent<RectTransform>())
        {
            return FrameOf(*rect);
        }
    }
    return Frame{};
}

Frame FrameOf(const RectTransform& rect)
{
    if (const Canvas* canvas = RootCanvasOn(rect.GetSceneObject()))
    {
        return Frame{canvas->GetRect()};
    }
    return rect.FrameIn(ParentFrameOf(rect.GetTransform().GetParent()));
}
} // namespace

UiRect UiFrame::CanvasRect() const
{
    const glm::vec2 a = Origin + Scale * Local.Min;
    const glm::vec2 b = Origin + Scale * Local.Max;
    // A negative scale swaps the corners, so they are sorted again to keep Min below Max.
    return UiRect{glm::min(a, b), glm::max(a, b)};
}

UiFrame RectTransform::FrameIn(const UiFrame& parent) const
{
    // On one axis, with a parent from 0 to 1000, anchors 0 and 1, SizeDelta -40, Pivot 0.5 and
    // AnchoredPosition 10: the size is 960, the pivot point 510 and Local -480 to 480, which at
    // scale 1 covers 30 to 990.
    const glm::vec2 anchorMin = parent.Local.Min + AnchorMin * parent.Local.Size();
    const glm::vec2 anchorMax = parent.Local.Min + AnchorMax * parent.Local.Size();
    const glm::vec2 size = anchorMax - anchorMin + SizeDelta;
    const glm::vec2 pivotPoint = anchorMin + Pivot * (anchorMax - anchorMin) + AnchoredPosition;
    const glm::vec2 localScale(GetTransform().GetLocalScale());

    UiFrame frame;
    frame.Local = UiRect{-Pivot * size, (glm::vec2(1.0f) - Pivot) * size};
    // The pivot point is in the parent's units, so only the parent's scale applies to it; the own
    // scale then leaves the pivot where it is.
    frame.Origin = parent.Origin + parent.Scale * pivotPoint;
    frame.Scale = parent.Scale * localScale;
    return frame;
}

void RectTransform::FillParent()
{
    AnchorMin = glm::vec2(0.0f);
    AnchorMax = glm::vec2(1.0f);
    AnchoredPosition = glm::vec2(0.0f);
    SizeDelta = glm::vec2(0.0f);
}

UiRect RectTransform::GetRect() const
{
    return FrameOf(*this).Local;
}

UiRect RectTransform::GetCanvasRect() const
{
    return FrameOf(*this).CanvasRect();
}

UiRect RectTransform::GetScreenRect() const
{
    const Canvas* canvas = GetCanvas();
    if (!canvas)
    {
        return UiRect{};
    }
    const UiRect rect = GetCanvasRect();
    return UiRect{canvas->CanvasToScreen(rect.Min), canvas->CanvasToScreen(rect.Max)};
}

Canvas* RectTransform::GetCanvas() const
{
    Canvas* found = nullptr;
    for (const Transform* transform = &GetTransform(); transform; transform = transform->GetParent())
    {
        if (Canvas* canvas = transform->GetSceneObject().GetComponent<Canvas>())
        {
            // Overwritten on the way up, so the outermost canvas wins over nested ones.
            found = canvas;
        }
    }
    return found;
}
} // namespace tessel
