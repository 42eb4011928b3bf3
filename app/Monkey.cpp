/*
 * Makes up random taps and drags for each free finger and queues a whole gesture with Input in a
 * single call. BusyFrames then holds the number of queued phases and loses one a frame, so a
 * finger starts nothing new until its count is back to zero.
 */
#include "app/Monkey.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace tessel
{
// Mixing in a constant gives draws that repeat with the seed yet differ from those of a generator
// started from the plain seed.
Monkey::Monkey(Input& input, std::uint64_t seed) : TheInput(input), Choices(seed ^ 0x6d6f6e6bull) {}

bool Monkey::IsBusy() const
{
    return std::any_of(BusyFrames.begin(), BusyFrames.end(), [](int frames) { return frames > 0; });
}

void Monkey::BeforeFrame()
{
    // Counted down even while paused, so that IsBusy turns false once the queued gestures have had
    // their frames. A tap sets 2 and frees its finger two calls later.
    for (int& frames : BusyFrames)
    {
        frames = std::max(0, frames - 1);
    }
    if (bIsPaused)
    {
        return;
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const auto anywhere = [&] { return glm::vec2(Choices.Range(0.0f, width), Choices.Range(0.0f, height)); };
    for (int finger = 0; finger < Fingers; ++finger)
    {
        if (BusyFrames[finger] > 0)
        {
            continue;
        }
        const int id = FirstTouchId + finger;
        const glm::vec2 from = anywhere();
        TheInput.InjectTouch(id, TouchPhase::Began, from);
        int phases = 1;
        glm::vec2 at = from;
        if (Choices.Value() < DragShare)
        {
            const int moves = Choices.Range(1, MostMoves + 1);
            for (int i = 0; i < moves; ++i)
            {
                // Mostly short slides from where the finger is, now and then a jump across.
                at = Choices.Value() < 0.7f
                         ? glm::clamp(at + glm::vec2(Choices.Range(-120.0f, 120.0f), Choices.Range(-120.0f, 120.0f)),
                                      glm::vec2(0.0f), glm::vec2(width, height))
                         : anywhere();
                TheInput.InjectTouch(id, TouchPhase::Moved, at);
                ++phases;
            }
        }
        // Lifts where the last move ended.
        TheInput.InjectTouch(id, TouchPhase::Ended, at);
        ++phases;
        BusyFrames[finger] = phases;
        EventCount += phases;
    }
    if (Choices.Value() < BackKeyShare)
    {
        TheInput.FeedBackKey();
        ++EventCount;
    }
}
} // namespace tessel
