#pragma once
// One finger (or the mouse) on the screen during one frame.
#include <glm/glm.hpp>

namespace tessel
{
enum class TouchPhase
{
    Began,      // first frame of the touch
    Moved,      // moved since the previous frame
    Stationary, // down and not moved since the previous frame
    Ended,      // lifted: the touch's last frame
    Cancelled   // taken away by the system: the touch's last frame, no release
};

struct Touch
{
    int Id = 0;
    glm::vec2 Position{0.0f};      // pixels from the bottom-left corner, y up
    glm::vec2 DeltaPosition{0.0f}; // since the previous frame
    glm::vec2 StartPosition{0.0f}; // where it began
    TouchPhase Phase = TouchPhase::Began;
    bool bClaimedByUi = false; // began over a UI element that takes input
};

const char* ToString(TouchPhase phase);
} // namespace tessel
