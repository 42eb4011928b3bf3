#include "app/AdViewer.h"

#include "engine/core/Engine.h"
#include "sdk/ads/DesktopAdVideo.h"

namespace tessel
{
namespace
{
// Frames a person takes to react once they mean to close (half a second to a second).
constexpr int MinReactFrames = 30;
constexpr int MaxReactFrames = 60;
} // namespace

AdViewer::AdViewer(std::uint64_t seed) : Choices(seed ^ 0xad5ee1ull) {}

bool AdViewer::BeforeFrame(const std::function<bool(std::string_view)>& tap)
{
    sdk::DesktopAdVideo* video = Engine::Current().FindObjectOfType<sdk::DesktopAdVideo>();
    if (!video)
    {
        Video.Reset();
        return false;
    }
    if (Video.Get() != video)
    {
        Video = video;
        bCloseEarly = Choices.Value() < CloseEarlyChance;
        WaitFrames = Choices.Range(MinReactFrames, MaxReactFrames + 1);
    }
    const bool bTimeToClose = bCloseEarly ? video->IsCloseButtonShown() : video->HasGrantedReward();
    if (bTimeToClose && WaitFrames-- <= 0)
    {
        if (tap(sdk::DesktopAdVideo::CloseButtonName))
        {
            WaitFrames = MaxReactFrames; // should the tap be lost, try again a little later
        }
    }
    return true;
}
} // namespace tessel
