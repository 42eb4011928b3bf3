#include "game/core/CustomUtils.h"

#include "engine/prefs/Prefs.h"
#include "game/session/Constants.h"

namespace tessel::game
{
std::int32_t CustomUtils::GetVibration() { return Prefs::GetInt(Constants::PrefKeys::Vibration, 1); }

void CustomUtils::SetVibration(std::int32_t value) { Prefs::SetInt(Constants::PrefKeys::Vibration, value); }
} // namespace tessel::game
