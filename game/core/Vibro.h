#pragma once
// Turns game events into short haptic impulses, with one cooldown across strengths:
// a request within CooldownSec of game time after the last accepted one is dropped (not
// queued). The on/off setting is the haptics service's own switch; a request while it is
// off still renews the cooldown.
namespace tessel::game
{
class Vibro
{
public:
    enum class VibroStrength
    {
        LIGHT = 0,
        MED = 1
    };

    static inline float CooldownSec = 0.25f;
    // Game time of the last accepted request.
    static inline float LastVibroTime = 0.0f;

    static void Vibrate(VibroStrength strength);
};

using VibroStrength = Vibro::VibroStrength;
} // namespace tessel::game
