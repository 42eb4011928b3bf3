#pragma once
#include <string_view>

namespace tessel::game
{
// The game's version as the build knows it ("MAJOR.MINOR.PATCH").
std::string_view GameVersion();
} // namespace tessel::game
