/*
 * Runs one offer of a perk for a video. Init resets the panel and holds back its close control,
 * the ad button asks for the video, and the outcome returns through OnFinishAds or OnAdDismissed.
 * Both paths end in OnAdDismissed, which withdraws the callbacks, clears the waiting flag and
 * closes. Init has to run for each opening, because the flag and the kind of perk outlive the
 * previous offer.
 */
#include "game/screens/BuyPerksPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/Ads.h"
#include "game/core/GameMode.h"
#include "game/screens/GameUI.h"
#include "game/session/GameInst.h"

namespace tessel::game
{
void BuyPerksPanel::Init(bool bBomb)
{
    bIsBomb = bBomb;
    bWaitingForAd = false;
    if (Image* gift = GiftImage.Get(); gift && GameMode::Exist())
    {
        if (const GameUI* header = GameMode::I()->GameUI.Get())
        {
            header->PerksSprites[bBomb ? 0 : 1].ApplyTo(*gift);
        }
    }
    if (CanvasGroup* close = CloseButtonCG.Get())
    {
        close->bInteractable = false;
        // A fade left from an earlier opening would go on driving the alpha and could enable the
        // control too early.
        Tweens::Kill(*close);
        close->Alpha = 0.0f;
        // Real time, since the game is frozen behind the offer. The completion looks the group up
        // through a handle because it may be gone by then.
        UiTweens::FadeTo(*close, 1.0f, CloseFadeSeconds)
            .SetDelay(CloseDelaySeconds)
            .SetRealTime()
            .OnComplete([group = Handle<CanvasGroup>(close)] {
                if (CanvasGroup* target = group.Get())
                {
                    target->bInteractable = true;
                }
            });
    }
}

void BuyPerksPanel::OnAdButtonClick()
{
    if (!GameInst::Exist())
    {
        Close();
        return;
    }
    game::Ads* ads = GameInst::I()->Ads.Get();
    if (ads && !bWaitingForAd)
    {
        // Stays false when no video starts, so a later press can ask again.
        bWaitingForAd = ads->TryShowAd(AdCallback<bool>(this, &BuyPerksPanel::OnFinishAds),
                                       AdCallback<>(this, &BuyPerksPanel::OnAdDismissed), AdPlacement::BuyPerksPanel,
                                       true);
    }
}

void BuyPerksPanel::OnFinishAds(bool bSuccess)
{
    if (bSuccess && GameMode::Exist())
    {
        Transform* from = GiftImage ? &GiftImage->GetTransform() : nullptr;
        GameMode::I()->AddPerks(1, bIsBomb, from);
    }
    // Also reached when the video was not watched to the end: no perk is added, but the panel
    // still closes.
    OnAdDismissed();
}

void BuyPerksPanel::OnAdDismissed()
{
    WithdrawVideoCallbacks();
    bWaitingForAd = false;
    Close();
}

void BuyPerksPanel::WithdrawVideoCallbacks()
{
    if (!GameInst::Exist())
    {
        return;
    }
    if (game::Ads* ads = GameInst::I()->Ads.Get())
    {
        ads->Subscribe(AdCallback<bool>(this, &BuyPerksPanel::OnFinishAds),
                       AdCallback<>(this, &BuyPerksPanel::OnAdDismissed), false);
    }
}

void BuyPerksPanel::OnCloseFinish()
{
    BigPopupPanel::OnCloseFinish();
    if (GameMode::Exist())
    {
        GameMode::I()->FreezeGame(false);
    }
}

void BuyPerksPanel::OnDisable() { WithdrawVideoCallbacks(); }

void BuyPerksPanel::OnDestroy()
{
    BigPopupPanel::OnDestroy();
    WithdrawVideoCallbacks();
    if (CanvasGroup* close = CloseButtonCG.Get())
    {
        Tweens::Kill(*close);
    }
}

void BuyPerksPanel::RemapReferences(const CloneMap& map)
{
    BigPopupPanel::RemapReferences(map);
    map.Remap(CloseButtonCG);
    map.Remap(GiftImage);
}
} // namespace tessel::game
