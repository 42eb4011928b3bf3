#pragma once
// The stand-in scene shown until the game scene exists: a lit floor under a gradient sky,
// a row of rounded number cubes with their labels, a looping sparkle and a UI header with
// a panel, all made of engine objects so that every drawing path runs.
#include <string_view>

namespace tessel
{
class SceneManager;

constexpr std::string_view DemoSceneName = "Demo";

// Registers the scene under DemoSceneName.
void RegisterDemoScene(SceneManager& scenes);
} // namespace tessel
