/*
 * Picks the pace of the frame loop and what it does until the next frame, from values passed in,
 * keeping no state.
 */
#include "app/FramePacing.h"

namespace tessel
{
double ChooseFrameRate(std::optional<double> requested, bool bVsync, int displayHz)
{
    if (requested)
    {
        return *requested > 0.0 ? *requested : 0.0;
    }
    const double display = displayHz > 0 ? static_cast<double>(displayHz) : FramePacer::FallbackRate;
    // At 60 Hz this gives 66 with vsync and 60 without.
    return bVsync ? display * VsyncBackstop : display;
}

LoopWait ChooseLoopWait(bool bBackground, const FramePacer& pacer, FramePacer::Clock::time_point now)
{
    // Tested before the pacer, so that an overdue frame cannot run in the background.
    if (bBackground)
    {
        return {LoopWait::Kind::Events, BackgroundWait};
    }
    const FramePacer::Clock::duration delay = pacer.Delay(now);
    if (delay <= FramePacer::Clock::duration::zero())
    {
        return {};
    }
    return {LoopWait::Kind::Sleep, std::chrono::duration_cast<std::chrono::nanoseconds>(delay)};
}
} // namespace tessel
