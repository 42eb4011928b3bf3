#pragma once
// A dialog popup (revive, settings, info): it turns the game's touch control off while it
// is open, from the start of its opening until its close has finished. Its opening sets
// the background straight to alpha 0.92 and punches the content by (0.2, 0.2, 0) over
// 0.5 s, vibrato 3, elasticity 1, in real time. It closes like every popup, is always
// deactivated afterwards and then turns touch control back on, even while the game stays
// frozen, unless another dialog is still open: touch comes back when the last open dialog
// has closed.
#include "game/ui/PopupPanel.h"

namespace tessel::game
{
class SmallPopUpPanel : public PopupPanel
{
public:
    static constexpr float ShownBackgroundAlpha = 0.92f;

    bool TakesTouch() const override { return true; }

protected:
    void OnShowStart() override;
    void OnCloseFinish() override;
};
} // namespace tessel::game
