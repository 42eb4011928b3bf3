#pragma once
// The input of --monkey: seeded random taps, drags and back-key presses anywhere on the
// screen (panels included), as many as the frame loop takes. Three fingers work at once;
// each, when free, starts a tap (pressed and released in the next frame) or a drag (a
// press, one to eight moves to random points, a release, one phase per frame), and one
// frame in about seventy also presses the back key. Every queued phase and key press counts as
// one input event.
#include "engine/core/Random.h"

#include <array>
#include <cstdint>

namespace tessel
{
class Input;

class Monkey
{
public:
    Monkey(Input& input, std::uint64_t seed);

    // Queues this frame's input; call before each engine frame.
    void BeforeFrame();
    // Queues nothing new; the fingers' queued phases still play out (within nine frames).
    void SetPaused(bool bPaused) { bIsPaused = bPaused; }
    // Whether any finger still has queued phases.
    bool IsBusy() const;
    long long Events() const { return EventCount; }

    static constexpr int Fingers = 3;
    static constexpr int FirstTouchId = 40;
    static constexpr int MostMoves = 8;
    static constexpr float BackKeyShare = 0.015f;
    static constexpr float DragShare = 0.35f;

private:
    Input& TheInput;
    Random Choices;
    // Frames left before each finger's queued phases have all been seen.
    std::array<int, Fingers> BusyFrames{};
    long long EventCount = 0;
    bool bIsPaused = false;
};
} // namespace tessel
