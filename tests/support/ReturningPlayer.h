#pragma once
// Makes the preference store look like a returning player's: a saved record with no
// field, so the session skips the first-run terms panel and opens the game scene at once,
// which then lays out a new game.
#include "engine/prefs/Prefs.h"
#include "game/core/AllSaveInfo.h"
#include "game/session/GameInst.h"

#include <string>

namespace tessel::test
{
inline void SeedReturningPlayer()
{
    Prefs::SetString(game::GameInst::SaveKey, game::AllSaveInfo{}.ToStoredText(game::GameInst::CryptoKey()));
}
} // namespace tessel::test
