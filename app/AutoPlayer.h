#pragma once
// The bot of --autoplay: plays through the same touch input a person uses. When a cube
// waits at the launch spot it presses in the lower half of the screen, drags to its aim
// and releases. How it aims depends on its skill:
//   Random  anywhere across the lane, uniformly, as soon as a cube is ready;
//   Casual  like a person: a pause of 0.4-1.5 s of game time, then at the nearest cube of
//           the waiting cube's power that it can hit (no other cube in the way), or where
//           the lane has the most room when there is none, with an aim error of about a
//           third of a cube's width; now and then anywhere, without aiming;
//   Expert  a careful player: waits for the field to settle, then weighs every aim across
//           the lane (a direct hit of an equal cube, the chain its merge starts, where an
//           unmatched cube comes to rest and what it covers) and throws the best, precisely.
// After a game over it taps the play-again button once the panel takes input; on a first
// run it accepts the terms panel the same way. Any other panel over the game it leaves by
// the panel's close control. The casual player opens the settings now and then (before
// about one throw in 25) and closes them a moment later. It reads game state only to decide; every
// action goes through Input. A rewarded video on screen it watches or closes as a person
// would (AdViewer.h), doing nothing else meanwhile.
#include "app/AdViewer.h"
#include "app/BotSkill.h"
#include "engine/core/Random.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tessel
{
class Engine;
class Input;
class RectTransform;

class AutoPlayer
{
public:
    AutoPlayer(Input& input, std::uint64_t seed, BotSkill skill = BotSkill::Expert);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Decides this frame's touches; call before each engine frame.
    void BeforeFrame();

private:
    enum class Step
    {
        Wait,     // for a cube to be ready, then for the thinking time
        Press,    // Began queued; next: drag
        Drag,     // Moved queued; next: release
        Released, // Ended queued; wait for the launch to be taken
    };

    // A cube resting on the floor beyond the launch line, in field coordinates.
    struct FieldCube
    {
        glm::vec3 Local{0.0f};
        int Pow = 0;
    };

    // The lane x to throw at; false when there is nothing to throw.
    bool PlanAim(float& aimX);
    // Fills Field with the cubes a throw can meet; false when no cube waits to be thrown.
    bool GatherField();
    // Index in Field of the cube a throw along lane x meets first; -1 when none.
    int FirstHit(float x) const;
    // The nearest cube of `pow` that a throw at its own x meets first; -1 when none.
    int NearestReachable(int pow) const;
    // The aim whose path is open farthest down the lane.
    float RoomiestAim() const;
    // How good a throw along lane x is for the expert (higher is better).
    float ScoreThrow(float x) const;
    // How many merges one after another a cube of `pow` at `at` can start.
    int ChainLength(int pow, const glm::vec3& at) const;
    bool IsFieldSettled() const;
    // Taps the centre of the named button when it takes input.
    bool TryTapButton(std::string_view name);
    void TapCentre(const RectTransform* rect);

    Input& TheInput;
    BotSkill Skill;
    Random Choices;
    // Its own draws, so that the settings visits leave the aims as they would be without.
    Random Visits;
    Step Phase = Step::Wait;
    glm::vec2 From{0.0f};
    glm::vec2 To{0.0f};
    int WaitFrames = 0;
    // Game time at which the waiting cube may be thrown; negative while not decided.
    double ThrowAt = -1.0;
    int TapCooldown = 0;
    // The waiting cube's power and the field as the last plan saw them (scratch, kept for
    // its capacity so that planning allocates nothing).
    int LoadedPow = 0;
    float AimLimit = 0.0f;
    std::vector<FieldCube> Field;
    AdViewer Videos;
};
} // namespace tessel
