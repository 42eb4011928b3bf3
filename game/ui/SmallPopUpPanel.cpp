/*
 * Where a game mode exists, the opening switches touch control off and the finished close switches
 * it on again; the animations come from the popup's shared pieces.
 */
#include "game/ui/SmallPopUpPanel.h"

#include "game/core/GameMode.h"

namespace tessel::game
{
void SmallPopUpPanel::OnShowStart()
{
    // Replaces the popup's opening: no background fade.
    GetSceneObject().SetActive(true);
    if (GameMode::Exist())
    {
        GameMode::I()->SetTouchControlEnabled(false);
    }
    BeginOpening();
    // Follows BeginOpening, which ends any fade that could still overwrite this alpha.
    SetBackgroundAlpha(ShownBackgroundAlpha);
    PunchContentOpen(glm::vec3(0.2f, 0.2f, 0.0f), PunchSeconds, std::nullopt);
}

void SmallPopUpPanel::OnCloseFinish()
{
    PopupPanel::OnCloseFinish();
    SetContentBlocksInput(true);
    GetSceneObject().SetActive(false);
    if (GameMode::Exist())
    {
        GameMode::I()->SetTouchControlEnabled(true);
    }
}
} // namespace tessel::game
