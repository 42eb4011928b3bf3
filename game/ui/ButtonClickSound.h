#pragma once
// Plays the UI click sound (a random clip of UI_CLICK) on every click of the button on
// its own object, when the sound manager exists.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace tessel::game
{
class ButtonClickSound : public Component
{
public:
    Handle<tessel::Button> Button; // found before the first frame

    void RemapReferences(const CloneMap& map) override { map.Remap(Button); }
    void Start() override;
    void OnDestroy() override;
    void OnClick();
};
} // namespace tessel::game
