#pragma once
// The only code that talks to the ad network SDK: it starts the SDK, keeps one rewarded
// video (build setting RewardedID) loaded, shows it on request and turns the SDK's
// callbacks into four events. Outcomes of one shown video, in order:
//   watched, then closed    onFinishAdsEvent(true), onFinishAdsEvent(false), onRewardedDismissedEvent
//   closed before reward    onFinishAdsEvent(false), onRewardedDismissedEvent
//   failed to display       onErrorEvent(code), onFinishAdsEvent(true), onRewardedDismissedEvent
// Callbacks for another unit than CurrentAdID raise no finish or error event. A load that
// fails is tried again 3 s of game time later, as long as it fails.
//
// A network that takes a show request for a video it reported ready and then neither
// displays it nor reports a failure would leave the game waiting, silent, for an outcome
// that never comes: when neither the display nor a failure is reported within
// ShowTimeoutSeconds of real time, the show ends as a failed display with
// ShowTimeoutErrorCode.
//
// Added by the ad coordinator (Ads::Init), which calls Init once. The SDK in use when Init
// runs must outlive this component.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

#include <optional>
#include <string>

namespace tessel::sdk
{
class IAdNetwork;
struct AdReward;
struct AdSdkConfiguration;
} // namespace tessel::sdk

namespace tessel::game
{
class AdNetworkComp : public Component
{
public:
    static constexpr float ReloadDelaySeconds = 3.0f; // game time
    static constexpr float ShowTimeoutSeconds = 3.0f; // real time
    static constexpr int ShowTimeoutErrorCode = -1000;

    // Ad unit of the last rewarded video that finished loading; none at first.
    std::optional<std::string> CurrentAdID;
    // True: the reward is earned; false: closed without it.
    Event<bool> onFinishAdsEvent;
    // The SDK's code for a video that failed to display.
    Event<int> onErrorEvent;
    // The video is over (closed or failed to display).
    Event<> onRewardedDismissedEvent;
    // A video finished loading; true for the rewarded unit.
    Event<bool> onAdLoadedEvent;

    // Sets the SDK key (build setting SdkKey) and starts the SDK; the rest follows its
    // initialisation notification.
    void Init();
    // The SDK's answer for the rewarded unit.
    bool IsReady(bool bIsRewarded) const;
    // Shows the rewarded video when the SDK reports it ready; otherwise nothing happens.
    void ShowRewarded();
    void ForceFinishAds(bool Success);
    // Removes the SDK callbacks that InitializeRewardedAds registered.
    void UnsubscribeAll();

    void OnDestroy() override;

private:
    void OnSdkInitialized(const sdk::AdSdkConfiguration& configuration);
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::AdReward& reward);
    void GetRewardOnError(const std::string& adUnitId, int errorCode);
    // The show request is answered (displayed or failed) for `adUnitId`.
    void EndShowWait(const std::string& adUnitId);
    Routine WaitForDisplay();

    sdk::IAdNetwork* Sdk = nullptr; // the SDK that Init started
    std::string RewardedID;
    RoutineHandle DisplayWait;
};
} // namespace tessel::game
