#pragma once
// Haptics on a desktop: the first connected game controller rumbles briefly (weaker and
// shorter for a light impulse); without one, impulses do nothing. The game-controller
// subsystem is opened on the first impulse, so runs that never vibrate never touch it.
#include "sdk/haptics/IHaptics.h"

namespace tessel::sdk
{
class DesktopHaptics final : public IHaptics
{
public:
    DesktopHaptics() = default;
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    void LightImpulse() override;
    void MediumImpulse() override;
    void SetEnabled(bool bIsEnabled) override { bEnabled = bIsEnabled; }
    bool IsEnabled() const override { return bEnabled; }

private:
    void Rumble(float strength, int milliseconds);

    void* Controller = nullptr; // SDL_GameController
    bool bEnabled = true;
    bool bTriedToOpen = false;
    bool bSubsystemOpen = false;
};
} // namespace tessel::sdk
