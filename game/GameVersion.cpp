/*
 * Hands out the build's TESSEL_VERSION as a view, copying no characters.
 */
#include "game/GameVersion.h"

namespace tessel::game
{
std::string_view GameVersion() { return TESSEL_VERSION; }
} // namespace tessel::game
