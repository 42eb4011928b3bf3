#pragma once
// What a panel that offers a rewarded video implements, and the placements a request
// names. A user asks with
//   Ads.TryShowAd(AdCallback<bool>(this, &Panel::OnFinishAds), AdCallback<>(this, &Panel::OnAdDismissed),
//                 AdPlacement::WowPanel, true);
// When that answers true, both callbacks stay subscribed to the ad network's outcome events
// for every later video too, until the user removes them with Ads.Subscribe(same callbacks,
// false). One video can report more than one outcome (the reward, then the close); users
// act on the first: grant the reward when bSuccess is true, then end the subscription.
#include <string_view>

namespace tessel::game
{
class IAdUsing
{
public:
    virtual ~IAdUsing() = default;
    // The outcome of the video: true when the reward is earned.
    virtual void OnFinishAds(bool bSuccess) = 0;
    // The video has closed (or the request is over).
    virtual void OnAdDismissed() = 0;
};

// The placement names: the text passed with every request, unchanged into analytics.
namespace AdPlacement
{
inline constexpr std::string_view WowPanel = "WowPanel";           // new-record reward panel; grants the perk
inline constexpr std::string_view Revive = "Revive";               // revive panel; grants a revive
inline constexpr std::string_view BuyPerksPanel = "BuyPerksPanel"; // perk panel; grants one perk
inline constexpr std::string_view Restart = "Restart";             // after a restart; never shown
} // namespace AdPlacement
} // namespace tessel::game
