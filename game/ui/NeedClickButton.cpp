/*
 * Passes each change of the attention animation through one setter that does nothing without an
 * animator: a press switches it off at once, a release schedules it on.
 */
#include "game/ui/NeedClickButton.h"

#include "engine/routine/Routine.h"

namespace tessel::game
{
void NeedClickButton::SetAnimatorEnabled(bool bEnabled)
{
    if (Component* animator = ButtonAnimator.Get())
    {
        animator->SetEnabled(bEnabled);
    }
}

void NeedClickButton::TurnOn() { SetAnimatorEnabled(true); }

void NeedClickButton::TurnOffForever()
{
    StopAllRoutines();
    SetAnimatorEnabled(false);
}

void NeedClickButton::OnButtonDown(const PointerEventData&) { SetAnimatorEnabled(false); }

void NeedClickButton::OnButtonUp(const PointerEventData&)
{
    // The type is written with its namespace because the member ButtonAnimation hides the class
    // name here.
    const tessel::game::ButtonAnimation* animation = ButtonAnimation.Get();
    const float delay = animation ? animation->releaseDurationSec : tessel::game::ButtonAnimation().releaseDurationSec;
    CallAfter(delay, [this] { SetAnimatorEnabled(true); });
}
} // namespace tessel::game
