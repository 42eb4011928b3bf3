#include "engine/tween/PunchCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessel
{
float PunchOffset(float progress, int vibrato, float elasticity)
{
    if (!(progress > 0.0f) || progress >= 1.0f)
    {
        return 0.0f;
    }
    const int halfSwings = 2 * std::max(vibrato, 1);
    const float position = progress * static_cast<float>(halfSwings);
    const int swing = std::min(static_cast<int>(position), halfSwings - 1);
    const float within = position - static_cast<float>(swing);
    const float amplitude = 1.0f - static_cast<float>(swing) / static_cast<float>(halfSwings);
    const float side = swing % 2 == 0 ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
    // The float pi is a hair above pi, so the arch's far end may dip below 0: keep it an arch.
    const float arch = std::max(0.0f, std::sin(std::numbers::pi_v<float> * within));
    return side * amplitude * arch;
}
} // namespace tessel
