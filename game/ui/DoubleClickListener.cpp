/*
 * Pairs clicks with a countdown that Update runs down and a click either restarts or, completing a
 * pair, ends.
 */
#include "game/ui/DoubleClickListener.h"

#include "engine/core/Time.h"

namespace tessel::game
{
void DoubleClickListener::Update()
{
    if (ClickDelayRemained > 0.0f)
    {
        ClickDelayRemained -= Time::DeltaTime();
    }
}

void DoubleClickListener::OnPointerClick(const PointerEventData&)
{
    ++ClickCount;
    if (ClickCount >= 2 && ClickDelayRemained > 0.0f)
    {
        if (EventDoubleClick.HasSubscribers())
        {
            EventDoubleClick.Raise();
        }
        ClickDelayRemained = -1.0f;
        ClickCount = 0;
    }
    else
    {
        // A late second click lands here too and serves as a new first click.
        ClickDelayRemained = ClickDelay;
    }
}
} // namespace tessel::game
