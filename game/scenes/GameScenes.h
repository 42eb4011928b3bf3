#pragma once
// The game's two scenes: the first scene, which holds the application session (kept across
// loads) and opens the game scene, and the game scene "MyMain" itself.
#include <string_view>

namespace tessel
{
class SceneManager;
class Scene;
} // namespace tessel

namespace tessel::game
{
inline constexpr std::string_view FirstSceneName = "Start";

// Registers both scenes by name, and the game's built-in resources they use.
void RegisterGameScenes(tessel::SceneManager& scenes);

// The builders, for tests that load a scene of their own.
void BuildFirstScene(tessel::Scene& scene);
void BuildMainScene(tessel::Scene& scene);
} // namespace tessel::game
