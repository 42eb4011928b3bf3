#pragma once
// How the desktop ad network behaves, as set on the command line with
// `--ads KEY=VALUE,...`:
//   latency=S       seconds (real time) a load takes, 0 to 60 (default 1.5)
//   fill=P          chance in [0, 1] that a load gets a video; otherwise it fails with
//                   AdErrorCode::NoFill (default 1)
//   fail-display=P  chance in [0, 1] that a video cannot be played when shown (default 0)
//   code=N          the error code of such a failure, not 0 (default AdErrorCode::DisplayFailed)
//   length=S        seconds a video plays before it grants its reward, 1 to 120 (default 5)
//   refuse-show=P   chance in [0, 1] that a show request for a ready video is silently
//                   ignored, as a misbehaving network does (default 0)
// The close button shows CloseButtonSeconds into a video.
#include "sdk/ads/IAdNetwork.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessel::sdk
{
struct DesktopAdSettings
{
    float LoadSeconds = 1.5f;
    float FillRate = 1.0f;
    float DisplayFailureRate = 0.0f;
    int DisplayErrorCode = AdErrorCode::DisplayFailed;
    float VideoSeconds = 5.0f;
    float RefuseShowRate = 0.0f;
    float CloseButtonSeconds = 2.0f;

    // Settings from `text` ("" gives the defaults); nothing, with `error` set to a line
    // naming the bad entry, when an entry is not KEY=VALUE, the key unknown or the value
    // out of its range.
    static std::optional<DesktopAdSettings> Parse(std::string_view text, std::string& error);
};
} // namespace tessel::sdk
