#include "game/ui/SmallPopUpPanel.h"

#include "engine/core/Engine.h"
#include "game/core/GameMode.h"

#include <vector>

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
    // Another dialog still open keeps touch off: it gives touch back when it closes.
    std::vector<SmallPopUpPanel*> dialogs;
    GetSceneObject().GetEngine().FindObjectsOfType<SmallPopUpPanel>(dialogs, true);
    for (const SmallPopUpPanel* other : dialogs)
    {
        if (other != this && other->IsPanelShown)
        {
            return;
        }
    }
    if (GameMode::Exist())
    {
        GameMode::I()->SetTouchControlEnabled(true);
    }
}
} // namespace tessel::game
