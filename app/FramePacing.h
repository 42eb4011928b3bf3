#pragma once
// How the windowed frame loop spends the time between frames. With vsync the swap waits for
// the display; without it frames are paced to the display's refresh rate (FramePacer's
// fallback when the display does not say); --fps N paces to N instead, 0 meaning as fast
// as possible. With vsync the loop still keeps to a little above the display's rate, which
// never holds a frame back while the swap waits, and keeps a swap that does not (an
// offscreen or hidden surface on some drivers) from spinning flat out. A game in the background runs no frames: the loop blocks on the window's
// events, waking only now and then so that a signal still ends the run.
#include "engine/platform/FramePacer.h"

#include <chrono>
#include <optional>

namespace tessel
{
// Frames per second to pace to: 0 for none (as fast as asked).
double ChooseFrameRate(std::optional<double> requested, bool bVsync, int displayHz);

// Over the display's rate, the pace kept behind vsync.
inline constexpr double VsyncBackstop = 1.1;

struct LoopWait
{
    enum class Kind
    {
        None,  // the next frame is due
        Sleep, // sleep `For`, then run the next frame
        Events // block until a window event arrives or `For` has passed; no frame
    };
    Kind What = Kind::None;
    std::chrono::nanoseconds For{0};
};

// Longest block on events in the background: the longest a signal waits to end the run.
inline constexpr std::chrono::milliseconds BackgroundWait{500};

LoopWait ChooseLoopWait(bool bBackground, const FramePacer& pacer, FramePacer::Clock::time_point now);
} // namespace tessel
