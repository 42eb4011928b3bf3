#pragma once
// Switches a button's attention animation (a looping animation that invites a press, an
// animation component that plays while enabled) off while the button is pressed and on
// again once the release animation has had time to play. Its own pointer callbacks stand
// for the pointer-down and pointer-up triggers of the button.
#include "engine/core/Component.h"
#include "engine/ui/IPointerHandler.h"
#include "game/ui/ButtonAnimation.h"

namespace tessel::game
{
class NeedClickButton : public Component, public IPointerHandler
{
public:
    Handle<Component> ButtonAnimator;
    // Its releaseDurationSec is the delay before the attention animation resumes
    // (0.3 s, the animation's default, when none is set).
    Handle<tessel::game::ButtonAnimation> ButtonAnimation;

    void RemapReferences(const CloneMap& map) override
    {
        map.Remap(ButtonAnimator);
        map.Remap(ButtonAnimation);
    }

    void TurnOn();
    // Stops a pending resume, then switches the animation off (a later press and release
    // switches it on again).
    void TurnOffForever();
    void OnButtonDown(const PointerEventData& data);
    void OnButtonUp(const PointerEventData& data);

    void OnPointerDown(const PointerEventData& data) override { OnButtonDown(data); }
    void OnPointerUp(const PointerEventData& data) override { OnButtonUp(data); }

private:
    void SetAnimatorEnabled(bool bEnabled);
};
} // namespace tessel::game
