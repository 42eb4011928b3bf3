/*
 * Turns each pointer click into an EventOnClick, dropping the pointer data.
 */
#include "game/ui/ClickListener.h"

namespace tessel::game
{
void ClickListener::OnPointerClick(const PointerEventData&)
{
    if (EventOnClick.HasSubscribers())
    {
        EventOnClick.Raise();
    }
}
} // namespace tessel::game
