#include "game/core/GameMode.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads.h"
#include "game/ads/IAdUsing.h"
#include "game/core/AllCubes.h"
#include "game/core/CubeCollider.h"
#include "game/core/CustomUtils.h"
#include "game/core/GameSounds.h"
#include "game/core/IGameSession.h"
#include "game/core/NewStartAnimation.h"
#include "game/core/Perk.h"
#include "game/core/TouchControl.h"
#include "game/core/Vibro.h"
#include "game/framework/Constants.h"
#include "game/screens/GameUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace tessel::game
{
namespace
{
constexpr float ChangeCubeWaitSeconds = 0.25f;
constexpr float AfterLoadWaitSeconds = 0.2f;
constexpr std::int32_t LoadedPowLimit = 7;

// Scores and stocks stop at the ends of int32 (and never go below 0) instead of wrapping:
// a long game, or a record near the top, must not turn a score negative and save it so.
std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount)
{
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}
constexpr float WowPanelDelaySeconds = 0.4f;
constexpr float RestoreNextCubeZ = 3.5f;

// Placement relative to the loaded object, which becomes the line's parent.
const glm::vec3 AimLinePosition{0.0f, -0.41f, 4.849f};
const glm::vec3 AimLineEuler{90.0f, 0.0f, 0.0f};
const glm::vec3 AimLineScale{1.0f, 1.825407f, 4.849f};
} // namespace

void GameMode::Start()
{
    IGameSession* session = IGameSession::Current();
    if (session && session->StartNewSession(*this))
    {
        UserBombsValue = 1;
        UserDoublersValue = 1;
        if (game::GameUI* ui = GameUI.Get())
        {
            AllSaveInfo fresh;
            fresh.Score = 0;
            fresh.BestScore = BestScoreValue;
            fresh.UserBombs = UserBombsValue;
            fresh.UserDoublers = UserDoublersValue;
            ui->InitAll(fresh);
        }
        SetNewStart();
    }
    BigPow = BigPowMin;
    bIsEverRated = Prefs::GetInt(Constants::PrefKeys::EverRated, 0) != 0;
    BeginGameRecords();
}

void GameMode::SetCanPlay(bool bCanPlay)
{
    if (game::TouchControl* touch = TouchControl.Get())
    {
        // Touch never comes back while the game is over, a start layout drops or the next
        // cube is on its way (the change-cube routine gives it back itself): a panel that
        // closes then, or an unfreeze with no panel, must not let the player launch.
        touch->CanPlay = bCanPlay && !bIsGameover && !bLayingOut && !ChangeCubeRoutine.IsRunning();
    }
}

void GameMode::SetTouchControlEnabled(bool bEnabled) { SetCanPlay(bEnabled); }

void GameMode::SetNewStart()
{
    bLayingOut = true;
    SetCanPlay(false);
    game::NewStartAnimation* start = NewStartAnimation.Get();
    game::AllCubes* registry = AllCubes.Get();
    if (!start || !registry)
    {
        Log::Error("GameMode has no start layout or cube registry");
        return;
    }
    start->SetNewStart(registry->GetTransform(), *registry, [this] { OnStartAnimationCompleted(); });
}

void GameMode::OnStartAnimationCompleted()
{
    bLayingOut = false;
    SetCanPlay(true);
    StartChangeCube();
}

void GameMode::StartChangeCube()
{
    // One next cube at a time: a second routine would load a second object on the spot,
    // and a dropping layout loads the first cube itself when it has landed.
    if (bIsGameover || bLayingOut)
    {
        return;
    }
    if (ChangeCubeRoutine.IsRunning())
    {
        SetCanPlay(false); // as the routine's first step would; it gives touch back itself
        return;
    }
    ChangeCubeRoutine = StartRoutine(ChangeCube());
}

Routine GameMode::ChangeCube()
{
    SetCanPlay(false);
    co_await WaitForSecondsRealtime(ChangeCubeWaitSeconds);
    const std::int32_t limit = std::min(MaxPowValue, LoadedPowLimit);
    const std::int32_t pow = limit <= 2 ? 1 : Random::Global().Range(1, limit);
    SceneObject* cube = AllCubes ? CustomUtils::GetCubeFromPool(&AllCubes->GetTransform(), pow) : nullptr;
    LoadedCObject = cube ? cube->GetComponent<CubeCollider>() : nullptr;
    if (LoadedCObject)
    {
        LoadObject();
    }
    else
    {
        Log::Error("The cube pool gave no cube to load");
    }
    co_await WaitForSecondsRealtime(AfterLoadWaitSeconds);
    // The routine still counts as running here, so touch is given back directly; a frozen
    // game keeps it off until its panel closes.
    if (game::TouchControl* touch = TouchControl.Get(); touch && !bIsGameover && !bLayingOut && !bFrozen)
    {
        touch->CanPlay = true;
    }
}

// LoadedCObject must be set; both callers test it first.
void GameMode::LoadObject()
{
    CObject& loaded = *LoadedCObject;
    loaded.SetBasicParams();
    // Perks stay out of the registry, which holds number cubes only. The cast below relies on this
    // test: an object of type CUBE has to be a CubeCollider.
    if (!loaded.bIsPerk())
    {
        if (game::AllCubes* registry = AllCubes.Get())
        {
            registry->Add(static_cast<CubeCollider&>(loaded).Pow, loaded.GetTransform());
        }
    }
    if (SceneObject* line = AimLine.Get())
    {
        Transform& transform = line->GetTransform();
        // As a child of the loaded object, the line follows it under the finger.
        transform.SetParent(&loaded.GetTransform(), false);
        transform.SetLocalPosition(AimLinePosition);
        transform.SetLocalEulerAngles(AimLineEuler);
        transform.SetLocalScale(AimLineScale);
        line->SetActive(true);
    }
}

void GameMode::HideAimLine()
{
    if (SceneObject* line = AimLine.Get())
    {
        line->SetActive(false);
        // Detached so that the line does not travel with the launched object or go into the pool
        // with a discarded one.
        line->GetTransform().SetParent(nullptr, true);
    }
}

bool GameMode::IsWaitingAtLaunchSpot() const
{
    const CObject* loaded = LoadedCObject.Get();
    // The flag alone is not enough: DestroyThisObject does not clear it, so the object must also
    // be active.
    return loaded && loaded->bIsLoaded && loaded->GetSceneObject().IsActiveInHierarchy();
}

void GameMode::OnInputStarted(const glm::vec3& touchPos)
{
    if (IsWaitingAtLaunchSpot())
    {
        LoadedCObject->OnInputStarted(touchPos);
    }
}

void GameMode::OnInputEnded()
{
    if (!IsWaitingAtLaunchSpot())
    {
        Log::Error("WTF? Nothing is loaded");
    }
    else
    {
        CObject& loaded = *LoadedCObject;
        // StartForce is given in the field's own directions and turned into world space. With the
        // field rotated 180 degrees about y, (0, 0, 10) becomes (0, 0, -10).
        const glm::vec3 impulse =
            AllCubes ? glm::vec3(AllCubes->GetTransform().GetRotation() * StartForce) : StartForce;
        loaded.OnInputEnded(impulse);
        HideAimLine();
        if (loaded.bIsPerk())
        {
            // A perk is paid for at launch, not when it is loaded, so swapping it away beforehand
            // costs nothing.
            RemovePerk(loaded.Type);
        }
        GameSounds::Play(ESoundType::LAUNCH);
        Vibro::Vibrate(VibroStrength::LIGHT);
        ++Stats.Launches;
    }
    // Also runs when nothing was waiting, which refills an empty spot.
    StartChangeCube();
}

void GameMode::RemovePerk(CType type)
{
    if (type == CType::BOMB)
    {
        --UserBombsValue;
    }
    else
    {
        --UserDoublersValue;
    }
    if (game::GameUI* ui = GameUI.Get())
    {
        ui->UpdateTexts(UserDoublersValue, UserBombsValue);
    }
}

void GameMode::OnPerkClick(bool bIsBomb)
{
    if ((bIsBomb ? UserBombsValue : UserDoublersValue) < 1)
    {
        FreezeGame(true);
        if (game::GameUI* ui = GameUI.Get())
        {
            ui->ShowBuyPanel(bIsBomb);
        }
        return;
    }
    GetPerk(bIsBomb ? CType::BOMB : CType::DOUBLER);
}

bool GameMode::GetPerk(CType type)
{
    // Only an object still waiting at the spot is swapped: a launched one is on the field
    // (or on its way) and the next cube is already coming.
    if (!IsWaitingAtLaunchSpot() || LoadedCObject->Type == type)
    {
        return false;
    }
    // The line must be detached before its parent goes back to the pool.
    HideAimLine();
    // For a cube, the override also takes it off the registry, undoing the Add made by LoadObject.
    LoadedCObject->DestroyThisObject(false);
    Perk* perk = type == CType::BOMB ? CustomUtils::GetBomb() : CustomUtils::GetDoubler();
    LoadedCObject = perk;
    if (!perk)
    {
        Log::Error("The perk pool gave no perk to load");
        return false;
    }
    if (AllCubes)
    {
        perk->GetTransform().SetParent(&AllCubes->GetTransform(), true);
    }
    LoadObject();
    return true;
}

void GameMode::AddPerks(std::int32_t Amount, bool bIsBomb, Transform* FromPoint)
{
    std::int32_t& stock = bIsBomb ? UserBombsValue : UserDoublersValue;
    stock = SaturatingAdd(stock, Amount);
    if (game::GameUI* ui = GameUI.Get())
    {
        ui->AnimateAdding(bIsBomb, FromPoint, UserDoublersValue, UserBombsValue);
    }
}

void GameMode::IncreaseScore(std::int32_t AddScore)
{
    ScoreValue = SaturatingAdd(ScoreValue, AddScore);
    BestScoreValue = std::max(BestScoreValue, ScoreValue);
    game::GameUI* ui = GameUI.Get();
    if (ui)
    {
        ui->SetScore(ScoreValue, BestScoreValue);
    }
    // Only a best score that stood before this game counts as beaten (a first game has none).
    if (!bBestCelebrated && BestAtGameStart > 0 && ScoreValue > BestAtGameStart)
    {
        bBestCelebrated = true;
        if (ui)
        {
            ui->CelebrateBestScore();
        }
    }
    GameSounds::Play(ESoundType::SUCCESS_HIT);
}

void GameMode::ShowMergePoints(std::int32_t points, const glm::vec3& where)
{
    if (game::GameUI* ui = GameUI.Get())
    {
        ui->ShowMergePoints(points, where);
    }
}

void GameMode::BeginGameRecords()
{
    BestAtGameStart = BestScoreValue;
    // A game restored on a record run has passed its best already.
    bBestCelebrated = ScoreValue >= BestScoreValue && ScoreValue > 0;
}

void GameMode::SetMaxNumber(std::int32_t pow)
{
    ++Stats.Merges;
    const std::int32_t threshold = BigPow;
    if (!bIsEverRated && pow >= threshold)
    {
        CheckRateGame(pow, threshold);
        Log::Info("Ever rated check");
    }
    else if (!bIsRated && pow >= threshold)
    {
        CheckRateGame(pow, threshold - 1);
        Log::Info("Rate check");
    }
    else if (pow >= threshold)
    {
        const bool bQuiet = pow < MaxPowValue && (Time::GetTime() - LastFreezeTime) <= TimeoutBetweenFreezes;
        if (!bQuiet)
        {
            StopAllRoutines();
            StartRoutine(ShowWowWithDelay(pow, MaxPowValue));
            if (threshold <= 8)
            {
                BigPow = std::min(BigPow + 1, BigPowMax);
            }
        }
    }
    if (pow > MaxPowValue && MaxPowValue > 0)
    {
        if (game::GameUI* ui = GameUI.Get())
        {
            ui->CelebrateLargest(pow);
        }
    }
    MaxPowValue = std::max(MaxPowValue, pow);
}

void GameMode::CheckRateGame(std::int32_t Power, std::int32_t MaxPower)
{
    if (Power > MaxPower && !bIsRated)
    {
        if (IGameSession* session = IGameSession::Current())
        {
            session->RateGame();
        }
        bIsRated = true;
        bIsEverRated = true;
    }
}

Routine GameMode::ShowWowWithDelay(std::int32_t pow, std::int32_t lastKnownMaxPow)
{
    SetCanPlay(false);
    // Game time, unlike the waits in ChangeCube, so this delay stands still while the time scale
    // is 0.
    co_await WaitForSeconds(WowPanelDelaySeconds);
    game::GameUI* ui = GameUI.Get();
    if (ui && ui->ShowWowPanel(pow, lastKnownMaxPow))
    {
        FreezeGame(true);
    }
    else
    {
        // No panel opened, so none will unfreeze: give play back (and the next cube that
        // stopping the routines may have cancelled) as its closing would.
        FreezeGame(false);
    }
}

void GameMode::OnWowPanelClosed()
{
    FreezeGame(false);
    LastFreezeTime = Time::GetTime();
}

void GameMode::FreezeGame(bool bFreeze)
{
    bFrozen = bFreeze;
    SetCanPlay(!bFreeze);
    if (bFreeze)
    {
        Time::SetTimeScale(0.0f);
        return;
    }
    LastFreezeTime = Time::GetTime();
    Time::SetTimeScale(1.0f);
    const CObject* loaded = LoadedCObject.Get();
    // A launched object short of RestoreNextCubeZ (stopped by a crowded field) whose next
    // cube was cancelled by SetMaxNumber would otherwise leave play without a cube.
    if (!loaded || (!loaded->bIsLoaded && (loaded->GetTransform().GetLocalPosition().z > RestoreNextCubeZ ||
                                           !ChangeCubeRoutine.IsRunning())))
    {
        StartChangeCube();
    }
}

void GameMode::GameOver(SceneObject& FallenCube)
{
    if (CubeCollider* cube = FallenCube.GetComponent<CubeCollider>())
    {
        cube->DestroyThisObjectWithDelay(2.0f);
    }
    if (bIsGameover)
    {
        return;
    }
    bIsGameover = true;
    SetCanPlay(false);
    OnGameOverEvent.Raise();
    if (IGameSession* session = IGameSession::Current())
    {
        Log::Info(fmt::format("Max power is {}", MaxPowValue));
        session->GameOver(MaxPowValue);
    }
}

// Only lifts the block on new cubes; it neither opens touch nor loads an object.
void GameMode::Revive() { bIsGameover = false; }

void GameMode::Restart()
{
    HideAimLine();
    // A next cube still on its way would land on the new layout's first cube, and a
    // reward panel still due would open over the new game.
    StopAllRoutines();
    // An unlaunched perk is not listed, so clearing the field would leave it on the spot.
    if (IsWaitingAtLaunchSpot() && LoadedCObject->bIsPerk())
    {
        LoadedCObject->DestroyThisObject(false);
    }
    if (game::AllCubes* registry = AllCubes.Get())
    {
        registry->DestroyAll();
    }
    if (game::GameUI* ui = GameUI.Get())
    {
        ui->Restart();
    }
    MaxPowValue = 0;
    ScoreValue = 0;
    BigPow = BigPowMin;
    BeginGameRecords();
    IGameSession* session = IGameSession::Current();
    if (session)
    {
        session->DeleteSaveInfo();
    }
    SetNewStart();
    bIsGameover = false;
    // Answered as not available (and reported so); nothing waits on it.
    if (session)
    {
        if (game::Ads* ads = session->SessionAds())
        {
            ads->TryShowAd({}, {}, AdPlacement::Restart, false);
        }
    }
}

void GameMode::SetLoadData(const AllSaveInfo& saveInfo)
{
    BestScoreValue = saveInfo.BestScore;
    UserDoublersValue = saveInfo.UserDoublers;
    UserBombsValue = saveInfo.UserBombs;
    MaxPowValue = saveInfo.MaxPow;
    // Without saved cubes the score is not restored and no cube is requested, but the best score,
    // perk counts and record above still apply.
    if (saveInfo.CubeSaveInfos)
    {
        if (game::AllCubes* registry = AllCubes.Get())
        {
            registry->SetCubesOnLoad(saveInfo);
        }
        ScoreValue = saveInfo.Score;
        // A restored field skips the start layout, so the first cube is requested directly.
        StartChangeCube();
    }
    if (game::GameUI* ui = GameUI.Get())
    {
        ui->InitAll(saveInfo);
    }
}
} // namespace tessel::game
