#pragma once
// Plays named sounds (through Audio) when its object is enabled, disabled or, when it
// carries a button, clicked. With bOnScreenOnly a sound plays only while the object's
// position is on the main camera's screen (when there is a camera). The button, when
// there is one, must come before this component on the object.
#include "engine/core/Component.h"

#include <string>

namespace tessel
{
class Button;
}

namespace tessel::game
{
class PlayAudio : public Component
{
public:
    std::string OnEnableSound;  // sound type names; empty plays nothing
    std::string OnDisableSound;
    std::string OnClickSound;
    bool bOnScreenOnly = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnClick();

private:
    void Play(const std::string& name) const;
    // The object's position is strictly inside the main camera's screen; true without a camera.
    bool IsOnScreen() const;
};
} // namespace tessel::game
