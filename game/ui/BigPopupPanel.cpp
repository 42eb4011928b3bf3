#include "game/ui/BigPopupPanel.h"

namespace tessel::game
{
void BigPopupPanel::OnShowStart()
{
    // Replaces the popup's opening: no background fade.
    BeginOpening();
    SetBackgroundAlpha(ShownBackgroundAlpha);
    PunchContentOpen(glm::vec3(0.15f, 0.15f, 0.0f), BigPunchSeconds, Ease::InCubic);
}

void BigPopupPanel::OnCloseFinish()
{
    PopupPanel::OnCloseFinish();
    SetContentBlocksInput(true);
    GetSceneObject().SetActive(false);
}
} // namespace tessel::game
