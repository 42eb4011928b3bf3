/*
 * Both impulses go through Rumble, which drops them while disabled, looks for a controller once
 * and then drives its two motors at one level; the destructor undoes what was opened, controller
 * first.
 */
#include "sdk/haptics/DesktopHaptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace tessel::sdk
{
DesktopHaptics::~DesktopHaptics()
{
    if (Controller)
    {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(Controller));
    }
    if (bSubsystemOpen)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void DesktopHaptics::LightImpulse() { Rumble(0.35f, 40); }

void DesktopHaptics::MediumImpulse() { Rumble(0.7f, 70); }

void DesktopHaptics::Rumble(float strength, int milliseconds)
{
    if (!bEnabled)
    {
        return;
    }
    if (!bTriedToOpen)
    {
        // Set before the attempt, so a failure is not retried; a controller connected after the
        // first enabled impulse is not picked up.
        bTriedToOpen = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        {
            Log::Info(std::string("No game controller support, vibration is silent: ") + SDL_GetError());
            return;
        }
        bSubsystemOpen = true;
        for (int i = 0; i < SDL_NumJoysticks() && !Controller; ++i)
        {
            if (SDL_IsGameController(i))
            {
                Controller = SDL_GameControllerOpen(i);
            }
        }
    }
    if (Controller)
    {
        // Scales to SDL's 16-bit range and drops the fraction: 0.35 gives 22937 and 0.7 gives
        // 45874.
        const auto level = static_cast<Uint16>(strength * 65535.0f);
        // A controller without rumble answers -1; that is not worth a log line per hit.
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(Controller), level, level,
                                 static_cast<Uint32>(milliseconds));
    }
}
} // namespace tessel::sdk
