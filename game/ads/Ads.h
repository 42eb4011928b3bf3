#pragma once
// The ad coordinator: the one entry point through which the game asks for a video. Only
// rewarded videos are shown; the non-rewarded request after a restart is always answered
// as not available (and reported so). A rewarded request, once accepted:
//   Checking  the connectivity check runs (up to 3 s of real time); then the readiness is
//             asked again and reported with the measured connection;
//   Showing   the game's sounds are silenced, "video_ads_started" is reported and the
//             adapter shows the video; the first outcome is recorded ("video_ads_watch":
//             watched, canceled, or "error" and the display error code) and the sound
//             comes back;
//   or, when the video went away during the check, the info panel says there are no ads
//   and the caller gets OnFinishAds(false).
// The check's answer only labels analytics: a video the adapter holds is shown anyway.
// At most one request is in flight; a second replaces the first's record.
//
// The coordinator subscribes to the adapter before any caller does, so its record of an
// outcome is made before a panel's callback grants the reward.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/ads/AdCallback.h"
#include "game/ads/AnalyticsInfo.h"

#include <optional>
#include <string_view>

namespace tessel::game
{
class AdNetworkComp;
class Analytics;

class Ads : public Component
{
public:
    static constexpr std::string_view REWARDED = "rewarded";
    static constexpr std::string_view INTERSTITIAL = "interstitial";
    static constexpr std::string_view WATCHED = "watched";
    static constexpr std::string_view DISMISSED = "canceled";

    // The display error code reported for the video on screen; 0 when there is none.
    int ErrorCode = 0;
    // Added by Init on this component's object.
    Handle<AdNetworkComp> Adapter;
    // The request in flight, or none.
    std::optional<game::AnalyticsInfo> AnalyticsInfo;
    // Not owned.
    Handle<game::Analytics> Analytics;
    // Raised with true each time a rewarded video has loaded.
    Event<bool> OnNewAdLoadedEvent;

    // Called once by the session at start-up, after analytics.
    void Init(game::Analytics* analytics);
    // True when a video will be attempted (the callbacks are then subscribed, see
    // IAdUsing.h); false when nothing will happen (nothing is subscribed).
    bool TryShowAd(const AdCallback<bool>& onFinishAds, const AdCallback<>& onAdDismissed, std::string_view placement,
                   bool bRewarded);
    // Starts the connectivity check of a request; called by TryShowAd only.
    void ShowAd(bool bIsRewarded, std::string_view placement);
    // Whether a rewarded video is ready (never for a non-rewarded one); sends no analytics.
    bool HasLoadedAd(bool bIsRewarded) const;
    // Adds both callbacks to the adapter's finish and dismissed events, or removes them.
    void Subscribe(const AdCallback<bool>& onFinishAds, const AdCallback<>& onAdCancelled, bool toSubscribe);

    void OnDestroy() override;

private:
    void OnFinishAds(bool IsFinished);
    void OnErrorEvent(int errorCode);
    void OnAdLoaded(bool IsRewarded);
    bool AdIsReady(bool bIsRewarded, std::string_view placement, bool hasInternet);
    void OnPingComplete(bool HasInternet);
    void ShowRewardedAd();
};
} // namespace tessel::game
