/*
 * Answers drawing and hit-test questions by combining the graphic's own fields with the canvas
 * groups on and above its object, looked up anew on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace tessel
{
float Graphic::GetEffectiveAlpha() const
{
    return Color.a * CanvasGroup::CombinedAlpha(GetSceneObject());
}

RectTransform* Graphic::GetRectTransform() const
{
    return GetComponent<RectTransform>();
}

bool Graphic::TakesInput() const
{
    return IsActiveAndEnabled() && bRaycastTarget && GetRectTransform() &&
           CanvasGroup::BlocksRaycasts(GetSceneObject());
}
} // namespace tessel
