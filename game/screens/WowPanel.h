#pragma once
// The new-record reward panel: a big cube's number, a title, and a perk as a gift that the
// player takes by watching a rewarded video; a miss control closes it without reward. The
// game mode opens it through GameUI::ShowWowPanel and has frozen the game; its close calls
// GameMode::OnWowPanelClosed, which unfreezes the game.
//
// Timeline of Init and the big popup's opening, all in real time from Show:
//   0.2 s - 0.8 s  the reward (gift in its frame) grows from nothing, OutBack;
//   0.8 s          the content takes input (end of the opening's punch);
//   0.5 s - 1.3 s  the take button fades in;
//   2.0 s - 2.5 s  the miss control fades in; it takes presses only from 2.5 s.
// The take button asks the ad coordinator for the "WowPanel" video; with none ready the
// panel stays as it is. The first outcome of the video ends the subscription and closes the
// panel, granting the gift (one bomb or one doubler) when the video earned it.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/IAdUsing.h"
#include "game/ui/BigPopupPanel.h"
#include "game/ui/SpriteRef.h"

#include <array>
#include <string>

namespace tessel::game
{
class WowPanel : public BigPopupPanel, public IAdUsing
{
public:
    Handle<TextLabel> NumberText;
    Handle<TextLabel> TitleText;
    Handle<Image> GiftImage;      // the gift perk's picture (the header's PerksSprites)
    Handle<Image> FrameGiftImage; // the frame around the gift
    std::array<SpriteRef, 2> Frames; // 0 around the bomb gift, 1 around the doubler gift
    Handle<CanvasGroup> MissGroup;   // the miss (no thanks) control
    Handle<Transform> RewardTransform; // the gift and its frame
    Handle<CanvasGroup> TakeButton;  // the take-for-video button
    int GiftIndex = 0; // 1 a bomb, 2 a doubler; 0 before the first Init

    static constexpr const char* BiggestTitle = "Your biggest cube!";
    static constexpr const char* CreatedTitle = "Cube created!";
    // Real-time seconds.
    static constexpr float TakeDelaySeconds = 0.5f;
    static constexpr float TakeFadeSeconds = 0.8f;
    static constexpr float RewardDelaySeconds = 0.2f;
    static constexpr float RewardGrowSeconds = 0.6f;
    static constexpr float MissDelaySeconds = 2.0f;
    static constexpr float MissFadeSeconds = 0.5f;

    // Prepares the panel for the cube of power `pow`; `maxPower` is the largest power
    // reached before it. Called before Show.
    void Init(int pow, int maxPower);
    // Bound to the take button.
    void OnAdButtonClick();
    // Bound to the miss control.
    void OnMissClick();
    void OnFinishAds(bool bSuccess) override;
    void OnAdDismissed() override;

    // "2048" for power 11: the number a cube of `pow` shows.
    static std::string NumberOf(int pow);

    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnCloseStart() override;
    void OnCloseFinish() override;

private:
    void WithdrawVideoCallbacks();

    // A video was asked for and its outcome has not come: further presses are ignored, so
    // that the callbacks are never subscribed twice (which would grant the gift twice).
    bool bWaitingForAd = false;
};
} // namespace tessel::game
