#pragma once
// Paces a frame loop to a rate: each frame calls BeginFrame when it starts, and after it
// has drawn, Delay says how long to wait before the next one may start. Frames are due at
// fixed steps of 1 / rate from one another, so waits that wake a little late do not add up;
// a frame that starts more than a whole step late begins a new schedule from itself, so a
// stall is never followed by a burst of frames to catch up. A rate of 0 paces nothing.
#include <chrono>

namespace tessel
{
class FramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    // The rate frames are paced to when the display does not say its own.
    static constexpr double FallbackRate = 60.0;

    explicit FramePacer(double framesPerSecond = 0.0) { SetRate(framesPerSecond); }

    // Frames per second; 0 or less: as fast as possible. Starts a new schedule.
    void SetRate(double framesPerSecond);
    double GetRate() const { return Rate; }

    void BeginFrame(Clock::time_point now);
    // From `now` until the next frame is due; zero when it is due already (or no pacing).
    Clock::duration Delay(Clock::time_point now) const;
    // Starts a new schedule at the next BeginFrame (after a pause, say).
    void Reset() { bScheduled = false; }

private:
    double Rate = 0.0;
    Clock::duration Step{0};
    Clock::time_point Due{};
    bool bScheduled = false;
};
} // namespace tessel
