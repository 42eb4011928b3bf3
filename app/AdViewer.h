#pragma once
// How the bot treats a rewarded video on screen, as people do: most watch it to the end
// and then close it, some close it as soon as the close button shows. The choice is made
// once per video from the bot's seed; the close button is tapped through touch input.
#include "engine/core/Handle.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace tessel
{
namespace sdk
{
class DesktopAdVideo;
}

class AdViewer
{
public:
    // Share of videos closed early.
    static constexpr float CloseEarlyChance = 0.2f;

    explicit AdViewer(std::uint64_t seed);

    // True while a video is on screen: the bot does nothing else then. `tap` taps the
    // named button when it takes input, and says whether it did.
    bool BeforeFrame(const std::function<bool(std::string_view)>& tap);

private:
    Random Choices;
    Handle<sdk::DesktopAdVideo> Video; // the one the choice below is for
    bool bCloseEarly = false;
    int WaitFrames = 0; // after the moment to close has come
};
} // namespace tessel
