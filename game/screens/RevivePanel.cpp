/*
 * Runs the second-chance dialog to one of three ends: a skip or run-out countdown, the outcome of
 * a video, or a request that finds no video. OnShowStart resets the label, OnShowFinish starts
 * Countdown, and each end goes through Close to OnCloseFinish. A skip opens the game-over panel
 * itself before closing, while a failed video or request sets bGameOverAfterClose and leaves that
 * to OnCloseFinish. bIsWaitingForAd keeps the countdown from closing the panel under a video.
 */
#include "game/screens/RevivePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/ads/Ads.h"
#include "game/core/GameMode.h"
#include "game/screens/GameUI.h"
#include "game/session/GameInst.h"

#include <string>

namespace tessel::game
{
namespace
{
GameUI* Header()
{
    return GameMode::Exist() ? GameMode::I()->GameUI.Get() : nullptr;
}
} // namespace

void RevivePanel::SetTimer(int seconds)
{
    if (TextLabel* label = TimerLabel.Get())
    {
        label->Text = std::to_string(seconds);
    }
}

void RevivePanel::OnShowStart()
{
    SmallPopUpPanel::OnShowStart();
    bGameOverAfterClose = false;
    SetTimer(ReviveSeconds);
    if (TextLabel* label = TimerLabel.Get())
    {
        label->Color = TimerLabelColors[0];
        // A punch of the last countdown may have been cut short by the close.
        Tweens::Kill(label->GetTransform());
        // Whatever size an interrupted punch left behind is replaced by full size, so the next
        // punch starts from 1.
        label->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

void RevivePanel::OnShowFinish()
{
    SmallPopUpPanel::OnShowFinish();
    if (GetSceneObject().IsActiveInHierarchy())
    {
        StartRoutine(Countdown());
    }
}

// With ReviveSeconds at 3 the label reads 2 after 0.8 s, 1 after 1.9 s and 0 after 3.3 s. The
// punches are at least 1.1 s apart and last 0.7 s, so none runs into the next.
Routine RevivePanel::Countdown()
{
    SecondsLeft = ReviveSeconds;
    Multiplier = FirstWaitSeconds;
    while (SecondsLeft > 0)
    {
        co_await WaitForSeconds(Multiplier);
        --SecondsLeft;
        Multiplier += WaitGrowthSeconds;
        if (TextLabel* label = TimerLabel.Get())
        {
            Tweens::PunchScale(label->GetTransform(), glm::vec3(LabelPunch), LabelPunchSeconds, 1, 0.0f);
            label->Text = std::to_string(SecondsLeft);
            if (SecondsLeft == 1)
            {
                label->Color = TimerLabelColors[1];
            }
            else if (SecondsLeft == 0)
            {
                label->Color = TimerLabelColors[2];
            }
        }
    }
    OnCloseClick();
}

void RevivePanel::OnAdClick()
{
    if (!GameInst::Exist())
    {
        return;
    }
    game::Ads* ads = GameInst::I()->Ads.Get();
    if (Button* button = AdButton.Get())
    {
        button->bInteractable = false;
    }
    // Set before the request, so that an outcome arriving inside TryShowAd clears it and is not
    // overwritten afterwards.
    bIsWaitingForAd = true;
    if (ads && ads->TryShowAd(AdCallback<bool>(this, &RevivePanel::OnFinishAds),
                              AdCallback<>(this, &RevivePanel::OnAdDismissed), AdPlacement::Revive, true))
    {
        return;
    }
    bIsWaitingForAd = false;
    if (Button* button = AdButton.Get())
    {
        button->bInteractable = true;
    }
    bGameOverAfterClose = true;
    Close();
    if (GameUI* header = Header())
    {
        header->ShowInfoPanel(InfoPanelType::NO_ADS);
    }
}

void RevivePanel::OnFinishAds(bool bSuccess)
{
    if (bSuccess && GameMode::Exist())
    {
        // Revive has to run before OnAdDismissed, which reads bIsGameover to decide whether the
        // game-over panel must follow the close.
        GameMode::I()->Revive();
    }
    else
    {
        bGameOverAfterClose = true;
    }
    OnAdDismissed();
}

void RevivePanel::OnAdDismissed()
{
    // Withdrawn first, so that one request cannot bring this panel a second outcome.
    WithdrawVideoCallbacks();
    bIsWaitingForAd = false;
    if (GameMode::Exist() && GameMode::I()->bIsGameover)
    {
        // Dismissed without an outcome that revived: the game is still over.
        bGameOverAfterClose = true;
    }
    Close();
    if (Button* button = AdButton.Get())
    {
        button->bInteractable = true;
    }
}

void RevivePanel::OnCloseClick()
{
    if (bIsWaitingForAd)
    {
        // The countdown is not started again after this return, so closing the panel is left to
        // the video's outcome.
        return;
    }
    if (GameUI* header = Header())
    {
        header->InitGameOverUI();
    }
    Close();
}

void RevivePanel::OnCloseFinish()
{
    SmallPopUpPanel::OnCloseFinish();
    if (!GameMode::Exist())
    {
        return;
    }
    GameMode* mode = GameMode::I();
    if (!mode->bIsGameover)
    {
        return;
    }
    // The dialog's close gave touch back, but no cube may be thrown while the game is over.
    mode->SetTouchControlEnabled(false);
    if (bGameOverAfterClose)
    {
        // Cleared before the header call, so that one failed video opens the game-over panel once.
        bGameOverAfterClose = false;
        if (GameUI* header = Header())
        {
            header->InitGameOverUI();
        }
    }
}

void RevivePanel::WithdrawVideoCallbacks()
{
    if (!GameInst::Exist())
    {
        return;
    }
    if (game::Ads* ads = GameInst::I()->Ads.Get())
    {
        ads->Subscribe(AdCallback<bool>(this, &RevivePanel::OnFinishAds),
                       AdCallback<>(this, &RevivePanel::OnAdDismissed), false);
    }
}

void RevivePanel::OnDisable()
{
    // A panel closed by other means leaves no callback behind.
    if (!bIsWaitingForAd)
    {
        // While a video is awaited the subscription stays even though the panel is disabled, so
        // its outcome can still arrive; OnDestroy withdraws it regardless.
        WithdrawVideoCallbacks();
    }
}

void RevivePanel::OnDestroy()
{
    SmallPopUpPanel::OnDestroy();
    WithdrawVideoCallbacks();
    if (TextLabel* label = TimerLabel.Get())
    {
        Tweens::Kill(label->GetTransform());
    }
}

void RevivePanel::RemapReferences(const CloneMap& map)
{
    SmallPopUpPanel::RemapReferences(map);
    map.Remap(AdButton);
    map.Remap(TimerLabel);
}
} // namespace tessel::game
