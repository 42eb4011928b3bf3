#pragma once
// The perk-for-video panel: opened by the header when a perk button is pressed with none of
// that kind left (the game mode has frozen the game). It shows the perk, a video button
// that asks for the "BuyPerksPanel" video, and a close control that fades in from 1.5 s to
// 2 s after Init (real time) and takes presses only then. A video watched to the end grants
// one perk of the kind (it is not loaded: the player presses the perk button again); any
// outcome closes the panel; its close unfreezes the game. With no video ready the video
// button changes nothing and the close control is the way out.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ads/IAdUsing.h"
#include "game/ui/BigPopupPanel.h"

namespace tessel::game
{
class BuyPerksPanel : public BigPopupPanel, public IAdUsing
{
public:
    Handle<CanvasGroup> CloseButtonCG; // the close control
    Handle<Image> GiftImage;           // the offered perk's picture
    bool bIsBomb = false;

    // Real-time seconds after Init.
    static constexpr float CloseDelaySeconds = 1.5f;
    static constexpr float CloseFadeSeconds = 0.5f;

    // Called by the header right after Show.
    void Init(bool bIsBomb);
    // Bound to the video button.
    void OnAdButtonClick();
    void OnFinishAds(bool bSuccess) override;
    void OnAdDismissed() override;

    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnCloseFinish() override;

private:
    void WithdrawVideoCallbacks();

    // A video was asked for and its outcome has not come: further presses are ignored, so
    // that the callbacks are never subscribed twice (which would grant the gift twice).
    bool bWaitingForAd = false;
};
} // namespace tessel::game
