/*
 * Keeps the rating flag as a plain integer preference, and builds the preference classes' key from
 * the installation text and the shorter suffix.
 */
#include "game/session/CustomPersist.h"

#include "engine/prefs/Prefs.h"
#include "game/framework/Constants.h"
#include "game/session/CryptoKeys.h"

namespace tessel::game
{
void CustomPersist::SetRateGame() { Prefs::SetInt(Constants::PrefKeys::EverRated, 1); }

std::int32_t CustomPersist::GetRateGame() { return Prefs::GetInt(Constants::PrefKeys::EverRated, 0); }

std::string CustomPersist::CryptoKey() { return CryptoKeys::MakeCryptoKey(CryptoKeys::PrefsSuffixLength); }
} // namespace tessel::game
