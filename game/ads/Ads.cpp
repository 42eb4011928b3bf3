/*
 * Carries a video request from the readiness check through the connectivity ping to the show, then
 * reports the outcome. TryShowAd subscribes the caller and starts the ping; OnPingComplete asks
 * for readiness again and either shows the video or forces a false finish. AnalyticsInfo is the
 * record of the request and also marks it as open: the ping and finish handlers do nothing without
 * it. ErrorCode carries a display failure from OnErrorEvent to the OnFinishAds that follows.
 */
#include "game/ads/Ads.h"

#include "game/ads/AdNetworkComp.h"
#include "game/ads/Analytics.h"
#include "game/core/GameMode.h"
#include "game/framework/SoundManager.h"
#include "game/net/ServerConnection.h"
#include "game/screens/GameUI.h"

#include <string>

namespace tessel::game
{
void Ads::Init(game::Analytics* analytics)
{
    Analytics = analytics;
    AdNetworkComp* adapter = GetSceneObject().AddComponent<AdNetworkComp>();
    Adapter = adapter;
    adapter->Init();
    adapter->onFinishAdsEvent.Subscribe(this, &Ads::OnFinishAds);
    adapter->onErrorEvent.Subscribe(this, &Ads::OnErrorEvent);
    adapter->onAdLoadedEvent.Subscribe(this, &Ads::OnAdLoaded);
}

void Ads::OnDestroy()
{
    // The handle is checked because the adapter may be gone before this component, or never have
    // been added.
    if (AdNetworkComp* adapter = Adapter.Get())
    {
        adapter->onFinishAdsEvent.Unsubscribe(this, &Ads::OnFinishAds);
        adapter->onErrorEvent.Unsubscribe(this, &Ads::OnErrorEvent);
        adapter->onAdLoadedEvent.Unsubscribe(this, &Ads::OnAdLoaded);
    }
}

bool Ads::TryShowAd(const AdCallback<bool>& onFinishAds, const AdCallback<>& onAdDismissed,
                    std::string_view placement, bool bRewarded)
{
    // The connection is not measured yet, so this first availability report assumes true.
    // OnPingComplete sends a second one with the measured value.
    if (!AdIsReady(bRewarded, placement, true))
    {
        return false;
    }
    if (bRewarded)
    {
        // Subscribed before the ping starts, so the caller also hears a finish that OnPingComplete
        // forces.
        Subscribe(onFinishAds, onAdDismissed, true);
    }
    ShowAd(bRewarded, placement);
    return true;
}

void Ads::ShowAd(bool bIsRewarded, std::string_view placement)
{
    // Replaces any earlier record. The last value, HasInternet, stays false until the ping
    // answers.
    AnalyticsInfo.emplace(std::string(placement), bIsRewarded, false);
    StartRoutine(ServerConnection::Ping([this](bool bHasInternet) { OnPingComplete(bHasInternet); }));
}

bool Ads::HasLoadedAd(bool bIsRewarded) const
{
    const AdNetworkComp* adapter = Adapter.Get();
    return bIsRewarded && adapter && adapter->IsReady(true);
}

void Ads::Subscribe(const AdCallback<bool>& onFinishAds, const AdCallback<>& onAdCancelled, bool toSubscribe)
{
    AdNetworkComp* adapter = Adapter.Get();
    if (!adapter)
    {
        return;
    }
    if (toSubscribe)
    {
        onFinishAds.SubscribeTo(adapter->onFinishAdsEvent);
        onAdCancelled.SubscribeTo(adapter->onRewardedDismissedEvent);
    }
    else
    {
        onFinishAds.UnsubscribeFrom(adapter->onFinishAdsEvent);
        onAdCancelled.UnsubscribeFrom(adapter->onRewardedDismissedEvent);
    }
}

// Asks the same question as HasLoadedAd but also reports the answer to analytics, so each call
// adds an event.
bool Ads::AdIsReady(bool bIsRewarded, std::string_view placement, bool hasInternet)
{
    const AdNetworkComp* adapter = Adapter.Get();
    const bool bReady = bIsRewarded && adapter && adapter->IsReady(true);
    if (game::Analytics* analytics = Analytics.Get())
    {
        analytics->AdAvailable(bIsRewarded, bReady, placement, hasInternet);
    }
    return bReady;
}

void Ads::OnPingComplete(bool HasInternet)
{
    // The record may have been closed while the ping was running; its answer then belongs to no
    // request.
    if (!AnalyticsInfo)
    {
        return;
    }
    AnalyticsInfo->HasInternet = HasInternet;
    const bool bReady = AdIsReady(AnalyticsInfo->bIsRewarded, AnalyticsInfo->Placement, HasInternet);
    if (!AnalyticsInfo->bIsRewarded)
    {
        return;
    }
    if (bReady)
    {
        ShowRewardedAd();
        return;
    }
    if (GameMode::Exist())
    {
        if (GameUI* ui = GameMode::I()->GameUI.Get())
        {
            ui->ShowInfoPanel(InfoPanelType::NO_ADS);
        }
    }
    // Cleared before the forced finish, so this class's own OnFinishAds returns early and reports
    // no outcome for a video that never started, while the caller's callback still gets false.
    AnalyticsInfo.reset();
    if (AdNetworkComp* adapter = Adapter.Get())
    {
        adapter->ForceFinishAds(false);
    }
}

void Ads::ShowRewardedAd()
{
    // A code left from an earlier video would turn this one's result into an error.
    ErrorCode = 0;
    if (SoundManager* sounds = SoundManager::I())
    {
        sounds->TemporaryDisableSounds(true);
    }
    game::Analytics* analytics = Analytics.Get();
    if (analytics && AnalyticsInfo)
    {
        analytics->AdStarted(REWARDED, AnalyticsInfo->Placement, AnalyticsInfo->HasInternet, -2);
    }
    if (AdNetworkComp* adapter = Adapter.Get())
    {
        adapter->ShowRewarded();
    }
}

// Only stored here; the finish event that the adapter raises next turns it into a report.
void Ads::OnErrorEvent(int errorCode) { ErrorCode = errorCode; }

void Ads::OnFinishAds(bool IsFinished)
{
    // A watched video raises true and then false when it closes. The first call clears the record,
    // so the second stops here and "watched" is not followed by "canceled".
    if (!AnalyticsInfo)
    {
        return;
    }
    if (game::Analytics* analytics = Analytics.Get())
    {
        std::string result;
        // The code is tested before IsFinished because a failed display also finishes with true. A
        // show that timed out has code -1000 and is reported as "error-1000", not "watched".
        if (ErrorCode != 0)
        {
            result = "error" + std::to_string(ErrorCode);
        }
        else
        {
            result = IsFinished ? WATCHED : DISMISSED;
        }
        analytics->VideoAdWatched(AnalyticsInfo->bIsRewarded, result, AnalyticsInfo->Placement,
                                  AnalyticsInfo->HasInternet);
    }
    ErrorCode = 0;
    AnalyticsInfo.reset();
    if (SoundManager* sounds = SoundManager::I())
    {
        sounds->TemporaryDisableSounds(false);
    }
}

void Ads::OnAdLoaded(bool IsRewarded)
{
    if (IsRewarded)
    {
        OnNewAdLoadedEvent.Raise(true);
    }
}
} // namespace tessel::game
