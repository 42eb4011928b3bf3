#pragma once
// The game's built-in text resources (the files of game/resources, compiled in): the
// language files "Locale_en" and "Locale_ru". Registering them again replaces them.
namespace tessel::game
{
// Adds every file to the engine's built-in resources (Resources::AddText).
void RegisterGameResources();
} // namespace tessel::game
