/*
 * Checks the defaults of vibration and rating on an empty store, then that written values are read
 * back under their stored names.
 */
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "game/core/CustomUtils.h"
#include "game/framework/Constants.h"
#include "game/session/CustomPersist.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::game;

TEST(FreshInstallation, ReadsVibrationOnAndNoRatingUntilWritten)
{
    ScopedInMemoryPrefs prefs;
    EXPECT_EQ(CustomUtils::GetVibration(), 1);
    EXPECT_EQ(CustomPersist::GetRateGame(), 0);
    // Reading a default must not store it, so both keys are still missing here.
    EXPECT_FALSE(Prefs::HasKey(Constants::PrefKeys::Vibration));
    EXPECT_FALSE(Prefs::HasKey(Constants::PrefKeys::EverRated));

    CustomUtils::SetVibration(0);
    CustomPersist::SetRateGame();
    EXPECT_EQ(CustomUtils::GetVibration(), 0);
    EXPECT_EQ(CustomPersist::GetRateGame(), 1);
    // Spelled out, because renaming a key would lose the values players already have.
    EXPECT_EQ(Prefs::GetInt("VibrOnOff", -1), 0);
    EXPECT_EQ(Prefs::GetInt("EverRated", -1), 1);
}
