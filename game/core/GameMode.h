#pragma once
// Runs one game on the field: loads the next object at the launch spot, launches it, counts
// score and best score, holds the perk stock, tracks the largest power, decides when a big
// cube earns the reward panel or a rating request, freezes play around panels, ends the
// game when a cube falls out, and restarts.
//
// Freezing sets the time scale to 0: game-time waits, tweens and physics stop. The
// change-cube routine waits in real time, so a next cube still arrives while frozen.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/framework/AManager.h"
#include "game/core/CType.h"
#include "game/core/AllSaveInfo.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace tessel::game
{
class AllCubes;
class CObject;
class GameUI;
class NewStartAnimation;
class TouchControl;

class GameMode : public AManager<GameMode>
{
public:
    static constexpr std::int32_t BigPowMin = 7;
    static constexpr std::int32_t BigPowMax = 9;

    tessel::Handle<game::GameUI> GameUI;
    // The object last loaded at the launch spot; still set after its launch until the next.
    tessel::Handle<game::CObject> LoadedCObject;
    tessel::Handle<game::TouchControl> TouchControl;
    // Launch impulse, in the field's frame (the registry's transform).
    glm::vec3 StartForce{0.0f};
    tessel::Handle<tessel::SceneObject> AimLine;
    tessel::Handle<game::NewStartAnimation> NewStartAnimation;
    // Its transform is the parent of every launchable object.
    tessel::Handle<game::AllCubes> AllCubes;
    // Seconds after an unfreeze during which a repeated lower big cube earns no panel.
    float TimeoutBetweenFreezes = 8.0f;
    // Game time of the last unfreeze.
    float LastFreezeTime = 0.0f;
    bool bIsGameover = false;
    bool bIsRated = false;     // a rating was requested during this game mode's life
    bool bIsEverRated = false; // a rating was ever requested on this device
    // Smallest power that earns the reward panel, BigPowMin to BigPowMax.
    std::int32_t BigPow = BigPowMin;
    // Raised once when a game ends.
    tessel::Event<> OnGameOverEvent;

    std::int32_t MaxPow() const { return MaxPowValue; }
    std::int32_t Score() const { return ScoreValue; }
    std::int32_t BestScore() const { return BestScoreValue; }
    std::int32_t UserBombs() const { return UserBombsValue; }
    std::int32_t UserDoublers() const { return UserDoublersValue; }

    // Counters of the run, for summaries: launches made and merges (doubler hits included).
    struct PlayStats
    {
        std::int64_t Launches = 0;
        std::int64_t Merges = 0;
    };
    const PlayStats& GetPlayStats() const { return Stats; }

    // Every frame of a drag: the loaded object moves to local `touchPos`.
    void OnInputStarted(const glm::vec3& touchPos);
    // The finger lifted: the launch.
    void OnInputEnded();
    void SetTouchControlEnabled(bool bEnabled);
    void FreezeGame(bool bFreeze);
    void IncreaseScore(std::int32_t AddScore);
    // Called with the new power after every merge and doubler hit.
    void SetMaxNumber(std::int32_t pow);
    // The points of a merge at world point `where`, for the header to show.
    void ShowMergePoints(std::int32_t points, const glm::vec3& where);
    void OnPerkClick(bool bIsBomb);
    // Loads a perk of `type` in place of the loaded object; false when there is nothing
    // to replace or it is already of that type.
    bool GetPerk(CType type);
    void AddPerks(std::int32_t Amount, bool bIsBomb, tessel::Transform* FromPoint);
    void SetLoadData(const AllSaveInfo& saveInfo);
    void GameOver(tessel::SceneObject& FallenCube);
    void Revive();
    void OnWowPanelClosed();
    void Restart();

    void Start() override;

private:
    void SetCanPlay(bool bCanPlay);
    void BeginGameRecords();
    void SetNewStart();
    void OnStartAnimationCompleted();
    void StartChangeCube();
    tessel::Routine ChangeCube();
    void LoadObject();
    void HideAimLine();
    void RemovePerk(CType type);
    void CheckRateGame(std::int32_t Power, std::int32_t MaxPower);
    tessel::Routine ShowWowWithDelay(std::int32_t pow, std::int32_t lastKnownMaxPow);
    bool IsWaitingAtLaunchSpot() const;

    std::int32_t MaxPowValue = 0;
    std::int32_t ScoreValue = 0;
    std::int32_t BestScoreValue = 0;
    std::int32_t UserBombsValue = 0;
    std::int32_t UserDoublersValue = 0;
    // The best score when the game began, and whether passing it was celebrated.
    std::int32_t BestAtGameStart = 0;
    bool bBestCelebrated = false;
    PlayStats Stats;
    tessel::RoutineHandle ChangeCubeRoutine;
    // A start layout is dropping: no cube is loaded until it has landed.
    bool bLayingOut = false;
    // Frozen behind a panel (FreezeGame(true) until FreezeGame(false)).
    bool bFrozen = false;
};
} // namespace tessel::game
