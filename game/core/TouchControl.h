#pragma once
// Turns the finger into aim and launch calls on the game mode: a drag that begins in the
// lower half of the screen moves the loaded object sideways (the screen width maps to
// FieldWidth field units, clamped to +-BorderHalf), and lifting the finger launches it.
// Touches that begin in the upper half, or over the UI, are ignored; a cancelled touch
// never launches.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

namespace tessel::game
{
class GameMode;

class TouchControl : public tessel::Component
{
public:
    tessel::Handle<tessel::Camera> Cam;
    tessel::Handle<game::GameMode> GameMode;
    float FieldWidth = 8.0f;
    float BorderHalf = 3.2f;
    // Input is taken only while true; set by the game mode and the panels.
    bool CanPlay = false;

    void Update() override;

private:
    bool bFingerDown = false;
};
} // namespace tessel::game
