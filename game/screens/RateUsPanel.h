#pragma once
// A small dialog asking the player to rate the game, with a close button; it has no
// behaviour of its own beyond the dialog's (touch control off while it is open).
#include "game/ui/SmallPopUpPanel.h"

namespace tessel::game
{
class RateUsPanel : public SmallPopUpPanel
{
};
} // namespace tessel::game
