#pragma once
// An ad network for tests: it records what the game asks of it and raises whatever
// callbacks the test tells it to, at once (the test plays the part of the later frame).
// A unit is ready from RaiseLoaded (or SetReady) until it is shown; ShowRewardedAd on a
// ready unit takes the video off the shelf, unless bRefuseShow makes it ignore the
// request (the video stays ready and no callback follows).
#include "sdk/ads/IAdNetwork.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessel::sdk
{
class ScriptedAdNetwork final : public IAdNetwork
{
public:
    // What the game asked, in order.
    std::vector<std::string> SdkKeys;
    int InitializeCount = 0;
    std::optional<bool> Consent;
    std::vector<std::string> Loads;
    std::vector<std::string> Shows;
    bool bRefuseShow = false;

    void SetSdkKey(std::string_view sdkKey) override { SdkKeys.emplace_back(sdkKey); }
    void InitializeSdk() override { ++InitializeCount; }
    void SetHasUserConsent(bool bHasUserConsent) override { Consent = bHasUserConsent; }
    void LoadRewardedAd(std::string_view adUnitId) override { Loads.emplace_back(adUnitId); }
    bool IsRewardedAdReady(std::string_view adUnitId) const override { return Ready.contains(std::string(adUnitId)); }
    void ShowRewardedAd(std::string_view adUnitId) override
    {
        Shows.emplace_back(adUnitId);
        if (!bRefuseShow)
        {
            Ready.erase(std::string(adUnitId));
        }
    }

    void SetReady(const std::string& adUnitId, bool bReady)
    {
        if (bReady)
        {
            Ready.insert(adUnitId);
        }
        else
        {
            Ready.erase(adUnitId);
        }
    }

    // The SDK's callbacks.
    void RaiseInitialized() { OnSdkInitializedEvent.Raise(AdSdkConfiguration{}); }
    void RaiseLoaded(const std::string& adUnitId)
    {
        Ready.insert(adUnitId);
        OnRewardedAdLoadedEvent.Raise(adUnitId);
    }
    void RaiseLoadFailed(const std::string& adUnitId, int errorCode)
    {
        OnRewardedAdLoadFailedEvent.Raise(adUnitId, errorCode);
    }
    void RaiseFailedToDisplay(const std::string& adUnitId, int errorCode)
    {
        OnRewardedAdFailedToDisplayEvent.Raise(adUnitId, errorCode);
    }
    void RaiseDisplayed(const std::string& adUnitId) { OnRewardedAdDisplayedEvent.Raise(adUnitId); }
    void RaiseClicked(const std::string& adUnitId) { OnRewardedAdClickedEvent.Raise(adUnitId); }
    void RaiseHidden(const std::string& adUnitId) { OnRewardedAdHiddenEvent.Raise(adUnitId); }
    void RaiseReward(const std::string& adUnitId) { OnRewardedAdReceivedRewardEvent.Raise(adUnitId, AdReward{"Reward", 1}); }

private:
    std::set<std::string> Ready;
};
} // namespace tessel::sdk
