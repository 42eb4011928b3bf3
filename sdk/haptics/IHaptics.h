#pragma once
// The haptics service: a light and a medium impulse, and an on/off switch that the service
// itself obeys (while off, impulses are dropped).
namespace tessel::sdk
{
class IHaptics
{
public:
    virtual ~IHaptics() = default;
    virtual void LightImpulse() = 0;
    virtual void MediumImpulse() = 0;
    virtual void SetEnabled(bool bEnabled) = 0;
    virtual bool IsEnabled() const = 0;
};
} // namespace tessel::sdk
