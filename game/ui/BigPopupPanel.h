#pragma once
// A full-screen popup (reward, perk, game over): its opening sets the background straight
// to alpha 0.9 and punches the content by (0.15, 0.15, 0) over 0.8 s, vibrato 3, elasticity
// 1, easing InCubic, in real time. It closes like every popup and is always deactivated
// once its close has finished, its content taking input again for the next opening.
#include "game/ui/PopupPanel.h"

namespace tessel::game
{
class BigPopupPanel : public PopupPanel
{
public:
    static constexpr float ShownBackgroundAlpha = 0.9f;
    static constexpr float BigPunchSeconds = 0.8f;

protected:
    void OnShowStart() override;
    void OnCloseFinish() override;
};
} // namespace tessel::game
