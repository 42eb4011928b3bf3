#pragma once
// The application session: lives from the first scene to the end of the run (kept across
// scene loads), starts the platform services, opens the game scene, hands the saved game
// to the game mode, and reports the end of each game.
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "game/core/AManager.h"
#include "game/session/AllSaveInfo.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel::game
{
class GameMode;
class SoundManager;
class TesselSounds;

class GameInst : public AManager<GameInst>
{
public:
    static constexpr std::string_view MainScene = "MyMain";

    // The sound manager and the game's sound bank (first scene).
    tessel::Handle<game::SoundManager> Sounds;
    tessel::Handle<game::TesselSounds> MSounds;
    // The game mode of the game scene; set by StartNewSession or looked up.
    tessel::Handle<game::GameMode> GameMode;
    // The saved-game record in memory.
    std::optional<AllSaveInfo> UserInfo;

    // Loads the game scene, replacing the current one.
    void OnTermsClick();
    void OnSceneLoaded(tessel::Scene& scene, tessel::LoadSceneMode mode);
    // True when no saved field was restored: the game mode lays out a new start.
    bool StartNewSession(game::GameMode& GM);
    void DeleteSaveInfo();
    void RateGame();
    void GameOver(std::int32_t MaxPow);

    void Start() override;
    void OnDestroy() override;

protected:
    bool DontDOnLoad() const override { return true; }
};
} // namespace tessel::game
