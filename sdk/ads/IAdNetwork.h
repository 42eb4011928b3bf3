#pragma once
// The advertising network SDK as the game sees it: rewarded videos by ad unit, nothing
// else. The game sets the SDK key, starts the SDK and waits for its initialisation
// notification, sets the user-consent flag, then loads, tests and shows rewarded videos.
//
// Every callback is raised on the main thread from the frame loop, on a frame after the
// call that led to it (never inside that call), so a handler may call the SDK again.
// Callbacks carry the ad unit they are about; the failure callbacks carry the SDK's
// error code as well.
#include "engine/core/Event.h"

#include <string>
#include <string_view>

namespace tessel::sdk
{
// What the SDK reports with its initialisation notification.
struct AdSdkConfiguration
{
    bool bIsTestMode = false;
    std::string CountryCode;
};

// What a rewarded video grants, as the ad unit is set up with the network.
struct AdReward
{
    std::string Label;
    int Amount = 0;
};

class IAdNetwork
{
public:
    IAdNetwork() = default;
    virtual ~IAdNetwork() = default;
    IAdNetwork(const IAdNetwork&) = delete;
    IAdNetwork& operator=(const IAdNetwork&) = delete;

    // The initialisation notification.
    Event<const AdSdkConfiguration&> OnSdkInitializedEvent;
    // The seven rewarded-video callbacks, by ad unit.
    Event<const std::string&> OnRewardedAdLoadedEvent;
    Event<const std::string&, int> OnRewardedAdLoadFailedEvent;
    Event<const std::string&, int> OnRewardedAdFailedToDisplayEvent;
    Event<const std::string&> OnRewardedAdDisplayedEvent;
    Event<const std::string&> OnRewardedAdClickedEvent;
    Event<const std::string&> OnRewardedAdHiddenEvent; // the video closed
    Event<const std::string&, const AdReward&> OnRewardedAdReceivedRewardEvent;

    // Before InitializeSdk.
    virtual void SetSdkKey(std::string_view sdkKey) = 0;
    // Raises OnSdkInitializedEvent once the SDK is ready.
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool bHasUserConsent) = 0;
    // Ends with OnRewardedAdLoadedEvent or OnRewardedAdLoadFailedEvent.
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    // Plays the loaded video over the game: displayed, then the reward (if earned) and
    // hidden when the player closes it; or failed to display.
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;
};

// Error codes of this SDK's failure callbacks (a network may report others).
struct AdErrorCode
{
    static constexpr int NotInitialized = -1;
    static constexpr int NotReady = -2;      // show asked for a unit with no video loaded
    static constexpr int AlreadyShowing = -3; // show asked for while another video plays
    static constexpr int DisplayFailed = -4;  // the player could not play the video
    static constexpr int NoFill = 204;        // the network had no video to offer
};
} // namespace tessel::sdk
