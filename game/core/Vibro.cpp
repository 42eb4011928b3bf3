/*
 * Sends an impulse to the haptics service unless the shared cooldown is still running.
 */
#include "game/core/Vibro.h"

#include "engine/core/Time.h"
#include "sdk/haptics/Haptics.h"

namespace tessel::game
{
void Vibro::Vibrate(VibroStrength strength)
{
    const float now = Time::GetTime();
    // After a request accepted at 10.0, one at 10.25 is still dropped.
    if (now - LastVibroTime <= CooldownSec)
    {
        return;
    }
    sdk::IHaptics& haptics = sdk::Haptics::Get();
    if (strength == VibroStrength::MED)
    {
        haptics.MediumImpulse();
    }
    else
    {
        haptics.LightImpulse();
    }
    LastVibroTime = now;
}
} // namespace tessel::game
