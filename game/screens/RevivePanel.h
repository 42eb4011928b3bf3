#pragma once
// The revive panel: a second chance at game over, offered while a rewarded video is ready.
// A countdown runs on it (game time): the label reads ReviveSeconds when the opening ends,
// then one less after 0.8 s, 1.1 s, 1.4 s, ... (each wait 0.3 s longer than the last), with
// a punch of the label each time and its colour changing at 1 and 0; at 0 it skips. A skip
// opens the game-over panel and closes this one. The video button asks for the "Revive"
// video; watched to the end, the game goes on with the field as it was (GameMode::Revive).
// While the video is asked for or on screen, the countdown's end does nothing.
//
// A video that ends without its reward, or a request that finds no video (the info panel
// then says so), closes the panel and the game-over panel follows, so a game that is over
// always leads to the next one. Touch control stays off after the close while the game is
// still over.
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/IAdUsing.h"
#include "game/ui/SmallPopUpPanel.h"

#include <glm/glm.hpp>

#include <array>

namespace tessel::game
{
class RevivePanel : public SmallPopUpPanel, public IAdUsing
{
public:
    Handle<Button> AdButton;
    Handle<TextLabel> TimerLabel;
    // The label's colour: 0 at the start, 1 when it reads 1, 2 when it reads 0.
    std::array<glm::vec4, 3> TimerLabelColors{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    bool bIsWaitingForAd = false; // from a video request until its outcome
    int ReviveSeconds = 3;

    static constexpr float FirstWaitSeconds = 0.8f;
    static constexpr float WaitGrowthSeconds = 0.3f;
    static constexpr float LabelPunch = 0.3f;
    static constexpr float LabelPunchSeconds = 0.7f; // game time

    // Bound to AdButton.
    void OnAdClick();
    // The skip control; also the countdown's end.
    void OnCloseClick();
    void OnFinishAds(bool bSuccess) override;
    void OnAdDismissed() override;

    // The countdown's state, for a look from outside.
    int GetSecondsLeft() const { return SecondsLeft; }

    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseFinish() override;

private:
    tessel::Routine Countdown();
    void WithdrawVideoCallbacks();
    void SetTimer(int seconds);

    int SecondsLeft = 0;
    float Multiplier = 0.0f;
    // The video ended without a revive (or none could be had): the game-over panel follows the close.
    bool bGameOverAfterClose = false;
};
} // namespace tessel::game
