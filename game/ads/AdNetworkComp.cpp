/*
 * Keeps one rewarded unit cycling through the ad SDK: load, show, load again. Init starts the SDK,
 * and the first load waits for its initialisation notification; later loads follow a failed load,
 * a failed display or a closed video. ShowRewarded starts a timer that the SDK's answers stop
 * through EndShowWait, and a timer that runs out enters the same handler as a reported display
 * failure. CurrentAdID, set by the load callback, decides which callbacks may raise finish and
 * error events.
 */
#include "game/ads/AdNetworkComp.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "sdk/ads/AdNetwork.h"

#include <fmt/format.h>

namespace tessel::game
{
void AdNetworkComp::Init()
{
    // The pointer is kept so that the later unsubscriptions reach the same SDK object that was
    // subscribed to here.
    Sdk = &sdk::AdNetwork::Get();
    RewardedID = std::string(BuildSettings::Get("RewardedID"));
    // Subscribed before InitializeSdk, so a notification raised during that call is not missed.
    Sdk->OnSdkInitializedEvent.Subscribe(this, &AdNetworkComp::OnSdkInitialized);
    Sdk->SetSdkKey(BuildSettings::Get("SdkKey"));
    Sdk->InitializeSdk();
}

void AdNetworkComp::OnSdkInitialized(const sdk::AdSdkConfiguration& configuration)
{
    (void)configuration;
    Log::Info("Ad SDK initialized");
    Sdk->SetHasUserConsent(true);
    InitializeRewardedAds();
}

void AdNetworkComp::InitializeRewardedAds()
{
    // The handlers are in place before the first load is requested, so its answer finds them. Each
    // subscription here needs its counterpart in UnsubscribeAll.
    Sdk->OnRewardedAdLoadedEvent.Subscribe(this, &AdNetworkComp::OnRewardedAdLoadedEvent);
    Sdk->OnRewardedAdLoadFailedEvent.Subscribe(this, &AdNetworkComp::OnRewardedAdFailedEvent);
    Sdk->OnRewardedAdFailedToDisplayEvent.Subscribe(this, &AdNetworkComp::OnRewardedAdFailedToDisplayEvent);
    Sdk->OnRewardedAdDisplayedEvent.Subscribe(this, &AdNetworkComp::OnRewardedAdDisplayedEvent);
    Sdk->OnRewardedAdClickedEvent.Subscribe(this, &AdNetworkComp::OnRewardedAdClickedEvent);
    Sdk->OnRewardedAdHiddenEvent.Subscribe(this, &AdNetworkComp::OnRewardedAdDismissedEvent);
    Sdk->OnRewardedAdReceivedRewardEvent.Subscribe(this, &AdNetworkComp::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void AdNetworkComp::UnsubscribeAll()
{
    // Sdk is null until Init runs, so a component destroyed before that has nothing to remove.
    if (!Sdk)
    {
        return;
    }
    Sdk->OnRewardedAdLoadedEvent.Unsubscribe(this, &AdNetworkComp::OnRewardedAdLoadedEvent);
    Sdk->OnRewardedAdLoadFailedEvent.Unsubscribe(this, &AdNetworkComp::OnRewardedAdFailedEvent);
    Sdk->OnRewardedAdFailedToDisplayEvent.Unsubscribe(this, &AdNetworkComp::OnRewardedAdFailedToDisplayEvent);
    Sdk->OnRewardedAdDisplayedEvent.Unsubscribe(this, &AdNetworkComp::OnRewardedAdDisplayedEvent);
    Sdk->OnRewardedAdClickedEvent.Unsubscribe(this, &AdNetworkComp::OnRewardedAdClickedEvent);
    Sdk->OnRewardedAdHiddenEvent.Unsubscribe(this, &AdNetworkComp::OnRewardedAdDismissedEvent);
    Sdk->OnRewardedAdReceivedRewardEvent.Unsubscribe(this, &AdNetworkComp::OnRewardedAdReceivedRewardEvent);
}

void AdNetworkComp::OnDestroy()
{
    UnsubscribeAll();
    if (Sdk)
    {
        // The SDK lives on past this component: it must not keep calling it.
        Sdk->OnSdkInitializedEvent.Unsubscribe(this, &AdNetworkComp::OnSdkInitialized);
    }
}

// Sdk is not checked: the calls come from SDK callbacks, the display timer and the delayed reload,
// which all follow Init.
void AdNetworkComp::LoadRewardedAd() { Sdk->LoadRewardedAd(RewardedID); }

bool AdNetworkComp::IsReady(bool bIsRewarded) const
{
    (void)bIsRewarded; // the one unit there is
    return Sdk && Sdk->IsRewardedAdReady(RewardedID);
}

void AdNetworkComp::ShowRewarded()
{
    if (!Sdk || !Sdk->IsRewardedAdReady(RewardedID))
    {
        return;
    }
    // Ends the timer of an earlier show, which could otherwise run out and fail the new one.
    StopRoutine(DisplayWait);
    Sdk->ShowRewardedAd(RewardedID);
    DisplayWait = StartRoutine(WaitForDisplay());
}

Routine AdNetworkComp::WaitForDisplay()
{
    co_await WaitForSecondsRealtime(ShowTimeoutSeconds);
    Log::Warning(fmt::format("RewardedAd was not displayed within {} s", ShowTimeoutSeconds));
    // The SDK said nothing more of this show; it ends as a failed display would.
    OnRewardedAdFailedToDisplayEvent(RewardedID, ShowTimeoutErrorCode);
}

// A callback for another unit leaves the timer running, since it says nothing about the video that
// was requested.
void AdNetworkComp::EndShowWait(const std::string& adUnitId)
{
    if (adUnitId == RewardedID)
    {
        StopRoutine(DisplayWait);
    }
}

// Raises the finish event alone: no dismissed event follows and no load is started.
void AdNetworkComp::ForceFinishAds(bool Success) { onFinishAdsEvent.Raise(Success); }

void AdNetworkComp::OnRewardedAdLoadedEvent(const std::string& adUnitId)
{
    onAdLoadedEvent.Raise(true);
    CurrentAdID = adUnitId;
}

void AdNetworkComp::OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode)
{
    (void)adUnitId;
    (void)errorCode;
    CallAfter(ReloadDelaySeconds, [this] { LoadRewardedAd(); });
}

// The timer stops first, so one failure is not reported a second time by the timeout. The next
// load is requested after the listeners have heard the outcome.
void AdNetworkComp::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode)
{
    EndShowWait(adUnitId);
    Log::Warning(fmt::format("RewardedAd Failed To Display! Error {}", errorCode));
    GetRewardOnError(adUnitId, errorCode);
    LoadRewardedAd();
}

void AdNetworkComp::OnRewardedAdDisplayedEvent(const std::string& adUnitId) { EndShowWait(adUnitId); }

void AdNetworkComp::OnRewardedAdClickedEvent(const std::string& adUnitId) { (void)adUnitId; }

void AdNetworkComp::OnRewardedAdDismissedEvent(const std::string& adUnitId)
{
    // Also stops the timer, in case the SDK reports the close without having reported the display.
    EndShowWait(adUnitId);
    Log::Warning("REWARDED DISMISSED");
    if (adUnitId == CurrentAdID)
    {
        onFinishAdsEvent.Raise(false);
    }
    onRewardedDismissedEvent.Raise();
    LoadRewardedAd();
}

// Does not load the next video; that is left to the dismissed callback.
void AdNetworkComp::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::AdReward& reward)
{
    (void)reward;
    EndShowWait(adUnitId);
    if (adUnitId == CurrentAdID)
    {
        onFinishAdsEvent.Raise(true);
    }
}

void AdNetworkComp::GetRewardOnError(const std::string& adUnitId, int errorCode)
{
    // An empty CurrentAdID equals no string, so before the first load only the dismissed event is
    // raised.
    if (adUnitId == CurrentAdID)
    {
        // The error goes out before the finish because Ads stores the code in one handler and
        // reads it in the other. For code 5 listeners get onErrorEvent(5), then
        // onFinishAdsEvent(true): a video that fails to display still earns the reward.
        onErrorEvent.Raise(errorCode);
        onFinishAdsEvent.Raise(true);
    }
    onRewardedDismissedEvent.Raise();
}
} // namespace tessel::game
