#pragma once
// A haptics service that records what reaches it, for tests; it obeys its switch like the
// real one (impulses while off are counted as dropped, not played).
#include "sdk/haptics/Haptics.h"

#include <vector>

namespace tessel::sdk
{
enum class HapticImpulse
{
    Light,
    Medium
};

class RecordingHaptics final : public IHaptics
{
public:
    std::vector<HapticImpulse> Played;
    int Dropped = 0;

    void LightImpulse() override { Record(HapticImpulse::Light); }
    void MediumImpulse() override { Record(HapticImpulse::Medium); }
    void SetEnabled(bool bIsEnabled) override { bEnabled = bIsEnabled; }
    bool IsEnabled() const override { return bEnabled; }

private:
    void Record(HapticImpulse impulse)
    {
        if (bEnabled)
        {
            Played.push_back(impulse);
        }
        else
        {
            ++Dropped;
        }
    }
    bool bEnabled = true;
};

// Installs a recording service for its lifetime.
class ScopedRecordingHaptics
{
public:
    ScopedRecordingHaptics() { Haptics::Install(&Service); }
    ~ScopedRecordingHaptics() { Haptics::Install(nullptr); }
    ScopedRecordingHaptics(const ScopedRecordingHaptics&) = delete;
    ScopedRecordingHaptics& operator=(const ScopedRecordingHaptics&) = delete;
    RecordingHaptics Service;
};
} // namespace tessel::sdk
