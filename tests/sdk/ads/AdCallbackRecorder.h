/*
 * Turns the events of an ad network into an ordered list of texts that a test can compare in one
 * expectation. The constructor subscribes one handler per event, and each handler builds its text
 * and passes it to Note, which adds the frame and appends it to Calls. The destructor takes the
 * subscriptions back through the stored reference, so the network must outlive the recorder.
 */
#pragma once
// Records the callbacks an ad network raises, as "name:unit" or "name:unit:code" texts
// with the frame they came on ("loaded:unit@18").
#include "engine/core/Time.h"
#include "sdk/ads/IAdNetwork.h"

#include <string>
#include <vector>

namespace tessel::test
{
class AdCallbackRecorder
{
public:
    // In the order the callbacks came. Public so that a test can clear it between phases and then
    // compare just what followed.
    std::vector<std::string> Calls;

    explicit AdCallbackRecorder(sdk::IAdNetwork& network) : Network(network)
    {
        network.OnSdkInitializedEvent.Subscribe(this, &AdCallbackRecorder::Initialized);
        network.OnRewardedAdLoadedEvent.Subscribe(this, &AdCallbackRecorder::Loaded);
        network.OnRewardedAdLoadFailedEvent.Subscribe(this, &AdCallbackRecorder::LoadFailed);
        network.OnRewardedAdFailedToDisplayEvent.Subscribe(this, &AdCallbackRecorder::FailedToDisplay);
        network.OnRewardedAdDisplayedEvent.Subscribe(this, &AdCallbackRecorder::Displayed);
        network.OnRewardedAdClickedEvent.Subscribe(this, &AdCallbackRecorder::Clicked);
        network.OnRewardedAdHiddenEvent.Subscribe(this, &AdCallbackRecorder::Hidden);
        network.OnRewardedAdReceivedRewardEvent.Subscribe(this, &AdCallbackRecorder::Rewarded);
    }
    // The subscriptions hold this object's address, so they must go before it does; otherwise a
    // later event would call into a dead recorder.
    ~AdCallbackRecorder()
    {
        Network.OnSdkInitializedEvent.UnsubscribeAll(this);
        Network.OnRewardedAdLoadedEvent.UnsubscribeAll(this);
        Network.OnRewardedAdLoadFailedEvent.UnsubscribeAll(this);
        Network.OnRewardedAdFailedToDisplayEvent.UnsubscribeAll(this);
        Network.OnRewardedAdDisplayedEvent.UnsubscribeAll(this);
        Network.OnRewardedAdClickedEvent.UnsubscribeAll(this);
        Network.OnRewardedAdHiddenEvent.UnsubscribeAll(this);
        Network.OnRewardedAdReceivedRewardEvent.UnsubscribeAll(this);
    }
    // A copy would not be subscribed itself, because the handlers are bound to the address of the
    // original.
    AdCallbackRecorder(const AdCallbackRecorder&) = delete;
    AdCallbackRecorder& operator=(const AdCallbackRecorder&) = delete;

    // The calls without their frames.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const std::string& call : Calls)
        {
            // Cuts at the first '@', so "loaded:unit@18" becomes "loaded:unit". Unit names must
            // therefore not contain '@' themselves.
            names.push_back(call.substr(0, call.find('@')));
        }
        return names;
    }

private:
    // The frame is read while the callback runs, so it tells when the network raised the event,
    // not when the test looked.
    void Note(std::string text) { Calls.push_back(text + "@" + std::to_string(Time::FrameCount())); }
    void Initialized(const sdk::AdSdkConfiguration&) { Note("initialized"); }
    void Loaded(const std::string& unit) { Note("loaded:" + unit); }
    void LoadFailed(const std::string& unit, int code) { Note("load-failed:" + unit + ":" + std::to_string(code)); }
    void FailedToDisplay(const std::string& unit, int code)
    {
        Note("display-failed:" + unit + ":" + std::to_string(code));
    }
    void Displayed(const std::string& unit) { Note("displayed:" + unit); }
    void Clicked(const std::string& unit) { Note("clicked:" + unit); }
    void Hidden(const std::string& unit) { Note("hidden:" + unit); }
    void Rewarded(const std::string& unit, const sdk::AdReward&) { Note("reward:" + unit); }

    sdk::IAdNetwork& Network;
};
} // namespace tessel::test
