/*
 * Checks that a scoped recording service replaces the current haptics service and gives it back,
 * and that the desktop service runs without a controller.
 */
#include "sdk/haptics/DesktopHaptics.h"
#include "sdk/haptics/RecordingHaptics.h"

#include <gtest/gtest.h>

using namespace tessel::sdk;

TEST(Haptics, InstalledServiceIsUsedAndRemovedAgain)
{
    IHaptics& desktop = Haptics::Get();
    {
        ScopedRecordingHaptics recording;
        EXPECT_EQ(&Haptics::Get(), &recording.Service);
        Haptics::Get().MediumImpulse();
        Haptics::Get().SetEnabled(false);
        // Switched off, so the service counts this impulse as dropped and does not add it to
        // Played.
        Haptics::Get().LightImpulse();
        EXPECT_EQ(recording.Service.Played, std::vector<HapticImpulse>{HapticImpulse::Medium});
        EXPECT_EQ(recording.Service.Dropped, 1);
    }
    EXPECT_EQ(&Haptics::Get(), &desktop);
}

TEST(Haptics, DesktopServiceWithoutAControllerDoesNothingAndObeysItsSwitch)
{
    DesktopHaptics haptics;
    EXPECT_TRUE(haptics.IsEnabled());
    haptics.LightImpulse(); // no controller on a test machine: silent, no crash
    haptics.MediumImpulse();
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.IsEnabled());
    haptics.MediumImpulse();
}
