#pragma once
// The bot of --autoplay: plays through the same touch input a person uses. When a cube
// waits at the launch spot it presses in the lower half of the screen, drags to the aim
// and releases: at the nearest cube of the waiting cube's power when there is one, else
// at a random spot. After a game over it taps the play-again button once the panel takes
// input; on a first run it accepts the terms panel the same way. It reads game state only to decide; every action goes through Input.
// A rewarded video on screen it watches or closes as a person would (AdViewer.h), doing
// nothing else meanwhile.
#include "app/AdViewer.h"
#include "engine/core/Random.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

namespace tessel
{
class Engine;
class Input;

class AutoPlayer
{
public:
    AutoPlayer(Input& input, std::uint64_t seed);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Decides this frame's touches; call before each engine frame.
    void BeforeFrame();

private:
    enum class Step
    {
        Wait,     // for a cube to be ready
        Press,    // Began queued; next: drag
        Drag,     // Moved queued; next: release
        Released, // Ended queued; wait for the launch to be taken
    };

    bool PlanAim(float& aimX);
    // Taps the centre of the named button when it takes input.
    bool TryTapButton(std::string_view name);

    Input& TheInput;
    Random Choices;
    Step Phase = Step::Wait;
    glm::vec2 From{0.0f};
    glm::vec2 To{0.0f};
    int WaitFrames = 0;
    int TapCooldown = 0;
    AdViewer Videos;
};
} // namespace tessel
