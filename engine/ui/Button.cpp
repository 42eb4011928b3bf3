/*
 * Turns a pointer click into Clicked, working out whether the button is interactable at the moment
 * of the click.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace tessel
{
bool Button::IsInteractable() const
{
    return bInteractable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(GetSceneObject());
}

void Button::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable())
    {
        Clicked.Raise();
    }
}
} // namespace tessel
