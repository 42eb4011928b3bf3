#include "engine/platform/FramePacer.h"

namespace tessel
{
void FramePacer::SetRate(double framesPerSecond)
{
    Rate = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
    Step = Rate > 0.0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / Rate))
                      : Clock::duration::zero();
    bScheduled = false;
}

void FramePacer::BeginFrame(Clock::time_point now)
{
    if (Rate <= 0.0)
    {
        return;
    }
    // `Due` is when this frame was due; the next one is a step after it, unless this one
    // came so late that keeping to the old schedule would rush the next ones.
    if (!bScheduled || now - Due >= Step)
    {
        Due = now;
        bScheduled = true;
    }
    Due += Step;
}

FramePacer::Clock::duration FramePacer::Delay(Clock::time_point now) const
{
    if (Rate <= 0.0 || !bScheduled || now >= Due)
    {
        return Clock::duration::zero();
    }
    return Due - now;
}
} // namespace tessel
