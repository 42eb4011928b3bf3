#pragma once
// Turns the finger into aim and launch calls on the game mode: a drag that begins in the
// lower half of the screen moves the loaded object sideways, clamped to +-BorderHalf, and
// lifting the finger launches it. The object goes to the lane point drawn under the
// finger: the finger's ray through Cam meets the level of the launch spot (the plane
// through the origin of the registry's transform, the parent of every launchable object),
// so a finger over a side wall, in any window, puts the object at that side's stop.
// Without a camera or a registry, the screen's width is spread over FieldWidth instead.
//
// Only the touch that began the drag moves and launches; a drag ends with its finger, also
// when the finger lifts while CanPlay is false. Touches that begin in the upper half, over
// the UI, or while CanPlay is false are ignored for their whole life; a cancelled touch
// never launches.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>

namespace tessel
{
class Transform;
}

namespace tessel::game
{
class GameMode;

class TouchControl : public tessel::Component
{
public:
    tessel::Handle<tessel::Camera> Cam;
    tessel::Handle<game::GameMode> GameMode;
    // Field units across the whole screen width, when there is no camera to project through.
    float FieldWidth = 8.0f;
    float BorderHalf = 3.2f;
    // Input is taken only while true; set by the game mode and the panels.
    bool CanPlay = false;

    void Update() override;

    // The loaded object's sideways position (field units, before the clamp to BorderHalf)
    // for a finger at `screen` (pixels, y from the bottom).
    float FingerToLaneX(const glm::vec2& screen) const;
    // A screen point at about height `screenY` where a finger puts the object at `laneX`:
    // FingerToLaneX of it gives `laneX` back.
    glm::vec2 LaneXToFinger(float laneX, float screenY) const;

private:
    // The frame of the launch spot (the registry's transform), or null.
    const tessel::Transform* LaneFrame() const;
    float ScreenWidthToLaneX(float screenX) const;

    bool bFingerDown = false;
    int DragTouchId = 0;
};
} // namespace tessel::game
