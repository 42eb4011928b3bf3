#include "game/session/GameInst.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/CustomUtils.h"
#include "game/core/GameMode.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"
#include "game/session/CustomPersist.h"
#include "sdk/haptics/Haptics.h"

namespace tessel::game
{
void GameInst::Start()
{
    Engine& engine = GetSceneObject().GetEngine();
    if (!GameMode)
    {
        GameMode = engine.FindObjectOfType<game::GameMode>();
    }
    engine.GetScenes().SceneLoaded.Subscribe(this, &GameInst::OnSceneLoaded);
    sdk::Haptics::Get().SetEnabled(CustomUtils::GetVibration() == 1);
    if (SoundManager* sounds = Sounds.Get())
    {
        sounds->Init();
        if (TesselSounds* bank = MSounds.Get())
        {
            bank->InitSounds(*sounds);
        }
    }
    OnTermsClick();
}

void GameInst::OnDestroy()
{
    if (Engine::HasCurrent())
    {
        Engine::Current().GetScenes().SceneLoaded.Unsubscribe(this, &GameInst::OnSceneLoaded);
    }
}

void GameInst::OnTermsClick() { GetSceneObject().GetEngine().GetScenes().LoadScene(MainScene); }

void GameInst::OnSceneLoaded(Scene& scene, LoadSceneMode mode)
{
    (void)mode;
    if (scene.GetName() == MainScene && !GameMode)
    {
        GameMode = GetSceneObject().GetEngine().FindObjectOfType<game::GameMode>();
    }
}

bool GameInst::StartNewSession(game::GameMode& GM)
{
    GameMode = &GM;
    // No saved game yet: every start lays out a new game.
    UserInfo = AllSaveInfo{};
    return true;
}

void GameInst::DeleteSaveInfo()
{
    if (UserInfo)
    {
        UserInfo->CubeSaveInfos.reset();
    }
}

void GameInst::RateGame() { CustomPersist::SetRateGame(); }

void GameInst::GameOver(std::int32_t MaxPow)
{
    (void)MaxPow;
    DeleteSaveInfo();
}
} // namespace tessel::game
