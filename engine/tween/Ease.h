#pragma once
// Easing: how the progress of a tween's time (0 at its start, 1 at its end) maps to the
// progress of its value. The usual Penner set; Back, Elastic and Bounce leave [0, 1] on the
// way (Back overshoots, Elastic rings), but every easing maps 0 to exactly 0 and 1 to
// exactly 1, so a tween always starts and ends on its exact values.
#include <cstdint>
#include <string_view>

namespace tessel
{
enum class Ease : std::uint8_t
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;
inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress at time progress `t`; `t` is clamped to [0, 1].
float ApplyEase(Ease ease, float t);
// The easing's name as written in the enumeration ("OutQuad").
std::string_view ToString(Ease ease);
} // namespace tessel
