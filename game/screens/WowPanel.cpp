/*
 * Prepares the reward, offers it for a video and hands control back to the game mode at the end.
 * Init must run before each showing: it draws the gift, fills in the texts and starts the delayed
 * tweens. A video's outcome reaches OnFinishAds or OnAdDismissed, and both withdraw the
 * subscription and close the panel. OnCloseFinish then makes the content usable again and reports
 * to the game mode.
 */
#include "game/screens/WowPanel.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/Ads.h"
#include "game/core/GameMode.h"
#include "game/screens/GameUI.h"
#include "game/session/GameInst.h"

#include <algorithm>
#include <cstdint>

namespace tessel::game
{
namespace
{
// The largest power whose number a 64-bit integer writes exactly.
constexpr int LargestWrittenPow = 62;

// Takes a zero-based index, so callers pass GiftIndex - 1. The result points into the header's own
// list and is meant for immediate use; it is null when there is no game mode, no header or no such
// entry.
const SpriteRef* PerkSprite(int index)
{
    if (!GameMode::Exist())
    {
        return nullptr;
    }
    const GameUI* header = GameMode::I()->GameUI.Get();
    if (!header || index < 0 || index >= static_cast<int>(header->PerksSprites.size()))
    {
        return nullptr;
    }
    return &header->PerksSprites[static_cast<std::size_t>(index)];
}
} // namespace

std::string WowPanel::NumberOf(int pow)
{
    // Exact for every power a game reaches; a float would round from power 24 on.
    return std::to_string(std::int64_t{1} << std::clamp(pow, 0, LargestWrittenPow));
}

void WowPanel::Init(int pow, int maxPower)
{
    bWaitingForAd = false;
    if (TextLabel* number = NumberText.Get())
    {
        number->Text = NumberOf(pow);
    }
    // The result has to be 1 or 2, because GiftIndex - 1 indexes the two Frames below without a
    // check.
    GiftIndex = Random::Global().Range(1, 3);
    if (Image* gift = GiftImage.Get())
    {
        if (const SpriteRef* sprite = PerkSprite(GiftIndex - 1))
        {
            sprite->ApplyTo(*gift);
        }
    }
    if (TextLabel* title = TitleText.Get())
    {
        // With `maxPower` 10 a cube of power 11 is the biggest yet; with `maxPower` 11 it merely
        // equals the record and gets the plain title.
        title->Text = maxPower < pow ? BiggestTitle : CreatedTitle;
    }
    if (Image* frame = FrameGiftImage.Get())
    {
        Frames[static_cast<std::size_t>(GiftIndex - 1)].ApplyTo(*frame);
    }
    if (CanvasGroup* take = TakeButton.Get())
    {
        // A tween left from an earlier showing would compete with the new one. The new ones run in
        // real time because the game is frozen, and game time would never bring them to their end.
        Tweens::Kill(*take);
        take->Alpha = 0.0f;
        UiTweens::FadeTo(*take, 1.0f, TakeFadeSeconds).SetDelay(TakeDelaySeconds).SetRealTime();
    }
    if (Transform* reward = RewardTransform.Get())
    {
        Tweens::Kill(*reward);
        reward->SetLocalScale(glm::vec3(0.0f));
        Tweens::ScaleTo(*reward, glm::vec3(1.0f), RewardGrowSeconds)
            .SetEase(Ease::OutBack)
            .SetDelay(RewardDelaySeconds)
            .SetRealTime();
    }
    if (CanvasGroup* miss = MissGroup.Get())
    {
        // Keeps the control from being pressed while it is still invisible or fading in.
        miss->bInteractable = false;
        Tweens::Kill(*miss);
        miss->Alpha = 0.0f;
        UiTweens::FadeTo(*miss, 1.0f, MissFadeSeconds)
            .SetDelay(MissDelaySeconds)
            .SetRealTime()
            .OnComplete([group = Handle<CanvasGroup>(miss)] {
                // The handle is looked up again here because the group may be gone by the time the
                // fade ends.
                if (CanvasGroup* target = group.Get())
                {
                    target->bInteractable = true;
                }
            });
    }
}

void WowPanel::OnAdButtonClick()
{
    if (!GameInst::Exist())
    {
        Close();
        return;
    }
    game::Ads* ads = GameInst::I()->Ads.Get();
    if (ads && !bWaitingForAd)
    {
        // With no video ready nothing happens: the panel stays and the button can be pressed again.
        bWaitingForAd = ads->TryShowAd(AdCallback<bool>(this, &WowPanel::OnFinishAds),
                                       AdCallback<>(this, &WowPanel::OnAdDismissed), AdPlacement::WowPanel, true);
    }
}

void WowPanel::OnMissClick()
{
    if (CanvasGroup* group = InnerCGroup.Get())
    {
        // Blocks further presses while the panel closes; OnCloseFinish lifts this for the next
        // showing.
        group->bInteractable = false;
    }
    Close();
}

void WowPanel::OnFinishAds(bool bSuccess)
{
    // A GiftIndex of 0 means Init has not chosen a gift, so nothing is granted. The second
    // argument of AddPerks is true for a bomb and false for a doubler.
    if (bSuccess && GiftIndex >= 1 && GameMode::Exist())
    {
        Transform* from = GiftImage ? &GiftImage->GetTransform() : nullptr;
        GameMode::I()->AddPerks(1, GiftIndex == 1, from);
    }
    OnAdDismissed();
}

void WowPanel::OnAdDismissed()
{
    WithdrawVideoCallbacks();
    bWaitingForAd = false;
    Close();
}

void WowPanel::WithdrawVideoCallbacks()
{
    if (!GameInst::Exist())
    {
        return;
    }
    if (game::Ads* ads = GameInst::I()->Ads.Get())
    {
        ads->Subscribe(AdCallback<bool>(this, &WowPanel::OnFinishAds), AdCallback<>(this, &WowPanel::OnAdDismissed),
                       false);
    }
}

void WowPanel::OnDisable()
{
    // A panel closed by other means leaves no callback behind.
    WithdrawVideoCallbacks();
}

void WowPanel::OnDestroy()
{
    BigPopupPanel::OnDestroy();
    WithdrawVideoCallbacks();
    // Init's tweens may still be waiting out their delays at this point, the miss control's for up
    // to 2 s.
    if (CanvasGroup* take = TakeButton.Get())
    {
        Tweens::Kill(*take);
    }
    if (CanvasGroup* miss = MissGroup.Get())
    {
        Tweens::Kill(*miss);
    }
    if (Transform* reward = RewardTransform.Get())
    {
        Tweens::Kill(*reward);
    }
}

void WowPanel::OnCloseStart()
{
    BigPopupPanel::OnCloseStart();
    if (GameMode::Exist())
    {
        GameMode::I()->SetTouchControlEnabled(false);
    }
}

void WowPanel::OnCloseFinish()
{
    BigPopupPanel::OnCloseFinish();
    if (CanvasGroup* group = InnerCGroup.Get())
    {
        group->bInteractable = true;
    }
    if (GameMode::Exist())
    {
        // Comes last, so the content already takes input again should the game mode reopen the
        // panel from this call.
        GameMode::I()->OnWowPanelClosed();
    }
}

void WowPanel::RemapReferences(const CloneMap& map)
{
    BigPopupPanel::RemapReferences(map);
    map.Remap(NumberText);
    map.Remap(TitleText);
    map.Remap(GiftImage);
    map.Remap(FrameGiftImage);
    map.Remap(MissGroup);
    map.Remap(RewardTransform);
    map.Remap(TakeButton);
}
} // namespace tessel::game
