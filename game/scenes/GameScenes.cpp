#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/session/GameInst.h"

#include <string>

namespace tessel::game
{
void BuildFirstScene(Scene& scene)
{
    SceneObject& session = scene.CreateObject("GameInst");
    session.AddComponent<GameInst>();
}

void RegisterGameScenes(SceneManager& scenes)
{
    scenes.Register(std::string(FirstSceneName), &BuildFirstScene);
    scenes.Register(std::string(GameInst::MainScene), &BuildMainScene);
}
} // namespace tessel::game
