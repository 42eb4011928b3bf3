/*
 * Brings up analytics, ads, notifications and sound in the first scene, then opens the main scene
 * at once or after the terms are accepted. A game mode enters through StartNewSession, which reads
 * the stored record into UserInfo and hands it to the mode; later saves copy the mode's state back
 * into UserInfo and write it out. GameMode is the mode in use and SessionMode the one the record
 * was read for, and a save goes ahead only when the two match. GameOver closes a game by storing
 * the record without its cubes.
 */
#include "game/session/GameInst.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads.h"
#include "game/ads/Analytics.h"
#include "game/core/AllCubes.h"
#include "game/core/CustomUtils.h"
#include "game/core/GameMode.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"
#include "game/framework/Utils.h"
#include "game/platform/GameNotificationsManager.h"
#include "game/platform/GameServicesController.h"
#include "game/session/CryptoKeys.h"
#include "game/session/CustomPersist.h"
#include "game/ui/PopupPanel.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/review/Review.h"

#include <fmt/format.h>

namespace tessel::game
{
namespace
{
// The game mode finds the session through its own interface, without knowing this class.
[[maybe_unused]] const bool bSessionLocatorSet = (IGameSession::SetLocator([]() -> IGameSession* {
                                     // Exist() is asked first, so a lookup made before the session
                                     // is there, or after it is gone, yields null instead of
                                     // reaching for an instance.
                                     return GameInst::Exist() ? GameInst::I() : nullptr;
                                 }),
                                 true);
} // namespace

game::Ads* GameInst::SessionAds() { return Ads.Get(); }

// The order matters: analytics is initialised before the ads that receive it, and the sound
// manager before the bank that is set up with it. Each of these objects is optional, and an absent
// one is skipped.
void GameInst::Start()
{
    Engine& engine = GetSceneObject().GetEngine();
    if (!GameMode)
    {
        GameMode = engine.FindObjectOfType<game::GameMode>();
    }
    // Subscribed before any path below can load the main scene, so that load also reaches
    // OnSceneLoaded.
    engine.GetScenes().SceneLoaded.Subscribe(this, &GameInst::OnSceneLoaded);
    if (game::Analytics* analytics = Analytics.Get())
    {
        analytics->Init();
    }
    if (game::Ads* ads = Ads.Get())
    {
        ads->Init(Analytics.Get());
    }
    // Haptics are on only for a vibration setting of exactly 1; any other value turns them off.
    sdk::Haptics::Get().SetEnabled(CustomUtils::GetVibration() == 1);
    if (game::GameNotificationsManager* notifications = GameNotificationsManager.Get())
    {
        notifications->Initialize(std::string(NotificationChannel), NotificationTexts());
    }
    GameServicesController::Init();
    if (SoundManager* sounds = Sounds.Get())
    {
        sounds->Init();
        if (TesselSounds* bank = MSounds.Get())
        {
            bank->InitSounds(*sounds);
        }
    }
    // "First time" means that no game has been saved yet. Accepting the terms writes nothing here,
    // so a run that ends before its first save shows the panel again. While the panel is up, the
    // scene load is left to OnTermsClick.
    if (IsFirstTime())
    {
        if (PopupPanel* terms = TermsPanel.Get())
        {
            terms->Show();
            return;
        }
        // A first scene without its panel still has to reach the game.
        Log::Warning("No terms panel in the first scene; opening the game");
    }
    OnTermsClick();
}

void GameInst::OnDestroy()
{
    // At shutdown the engine may already be gone. While it exists, the same object and method pair
    // as in Start must be removed, or a later scene load would call a destroyed session.
    if (Engine::HasCurrent())
    {
        Engine::Current().GetScenes().SceneLoaded.Unsubscribe(this, &GameInst::OnSceneLoaded);
    }
}

void GameInst::OnApplicationPause(bool bPaused)
{
    if (bPaused)
    {
        SaveGame(true);
    }
    else
    {
        // Back from the background, nobody waits on a save: the store's log is tidied now,
        // so that every save stays one sync of the log.
        Prefs::CheckpointIfDue();
    }
}

void GameInst::OnTermsClick() { GetSceneObject().GetEngine().GetScenes().LoadScene(MainScene); }

void GameInst::OnTermsLinkClick() { Utils::OpenURL(BuildSettings::Get("TermsOfServiceUrl")); }

void GameInst::OnPrivacyLinkClick() { Utils::OpenURL(BuildSettings::Get("PrivacyPolicyUrl")); }

void GameInst::OnSceneLoaded(Scene& scene, LoadSceneMode mode)
{
    (void)mode;
    // A handle that is already set is left alone, so a mode registered through StartNewSession is
    // not replaced by a search.
    if (scene.GetName() == MainScene && !GameMode)
    {
        GameMode = GetSceneObject().GetEngine().FindObjectOfType<game::GameMode>();
    }
}

bool GameInst::StartNewSession(game::GameMode& GM)
{
    // Both handles are set before LoadOldGame, which hands the record over through GameMode.
    // Setting SessionMode also lets SaveGame through from here on.
    GameMode = &GM;
    SessionMode = &GM;
    if (LoadOldGame())
    {
        Log::Info("The saved game continues");
        return false;
    }
    Log::Info("A new game starts");
    // Also reached when a record was read but held no cubes. The mode was given that record before
    // this reset, and SaveGame later refills best score, bombs and doublers from the mode.
    UserInfo = AllSaveInfo{};
    return true;
}

std::string GameInst::CryptoKey() { return CryptoKeys::MakeCryptoKey(CryptoKeys::SaveGameSuffixLength); }

bool GameInst::IsFirstTime() { return !Prefs::HasKey(SaveKey); }

void GameInst::SaveGame(bool bOnClose)
{
    game::GameMode* mode = GameMode.Get();
    // With bOnClose a finished game is skipped, because saving it would store its dead field for
    // the next run to continue.
    if (!game::GameMode::Exist() || !mode || !mode->AllCubes || (bOnClose && mode->bIsGameover))
    {
        return;
    }
    // A pause or exit between the game scene's load and its game mode's start (the first
    // frame of a run): the field is still empty and the stored game unread, so saving
    // now would replace the game to continue with nothing.
    if (SessionMode.Get() != mode)
    {
        return;
    }
    // One commit for everything the save writes (the installation key on a first save, and
    // the record): one sync, and a killed process finds all of it or none.
    const PrefStore::Batch batch(Prefs::Store());
    if (!UserInfo)
    {
        Log::Warning("Null user!");
        UserInfo = AllSaveInfo{};
    }
    AllSaveInfo& info = *UserInfo;
    // Without bOnClose the cubes already in the record stay as they are, which is why
    // DeleteSaveInfo clears them before it saves.
    if (bOnClose)
    {
        info.CubeSaveInfos = mode->AllCubes->SaveCubes();
        info.MaxPow = mode->MaxPow();
        info.Score = mode->Score();
    }
    else
    {
        info.MaxPow = 0;
        info.Score = 0;
    }
    info.BestScore = mode->BestScore();
    info.UserBombs = mode->UserBombs();
    info.UserDoublers = mode->UserDoublers();
    Prefs::SetString(SaveKey, info.ToStoredText(CryptoKey()));
}

void GameInst::DeleteSaveInfo()
{
    // The cubes must go before the save, since SaveGame(false) does not touch them. With no record
    // in memory there is nothing to clear, and SaveGame creates an empty one.
    if (UserInfo)
    {
        UserInfo->CubeSaveInfos.reset();
    }
    SaveGame(false);
}

bool GameInst::LoadOldGame()
{
    const std::string stored = Prefs::GetString(SaveKey);
    if (stored.empty())
    {
        Log::Warning("No SavedData");
        UserInfo = AllSaveInfo{};
        return false;
    }
    SaveInfoRead read = AllSaveInfo::FromStoredText(stored, CryptoKey());
    // Moved before the status is looked at, so a failed read also replaces whatever record was in
    // memory.
    UserInfo = std::move(read.Info);
    switch (read.Status)
    {
    case SaveInfoReadStatus::Record:
        break;
    case SaveInfoReadStatus::NotBase64:
    case SaveInfoReadStatus::NotJson:
    case SaveInfoReadStatus::NotRecord:
    case SaveInfoReadStatus::OutOfRange:
        // The next save overwrites "SI"; the damaged text stays for whoever can mend it.
        Prefs::SetString(UnreadableSaveKey, stored);
        Log::Warning(fmt::format("The saved game cannot be read ({}); it is kept under \"{}\" and a new game starts",
                                 ToString(read.Status), UnreadableSaveKey));
        return false;
    case SaveInfoReadStatus::Missing:
    case SaveInfoReadStatus::Null:
        return false;
    }
    // The mode gets the record even when it has no cubes, so best score and perk stock carry over
    // into a new game; the return value reports the cubes alone.
    if (game::GameMode* mode = GameMode.Get())
    {
        mode->SetLoadData(*UserInfo);
    }
    return UserInfo->CubeSaveInfos.has_value();
}

void GameInst::RateGame()
{
    // Marked before the flow starts, so the mark stays even if the request or the launch fails.
    CustomPersist::SetRateGame();
    StartRoutine(AskUserForReview());
}

// Polls each request once per frame and yields in between, so the game keeps running. The shared
// pointers keep the requests alive across those suspensions. A failed request ends the routine
// early, because the launch needs its result.
Routine GameInst::AskUserForReview()
{
    sdk::IReviewManager& manager = sdk::Review::Get();
    const std::shared_ptr<const sdk::ReviewRequest> flow = manager.RequestReviewFlow();
    while (!flow->IsDone())
    {
        co_await WaitForNextFrame();
    }
    if (flow->HasError())
    {
        Log::Error(fmt::format("Review flow request failed: error {}", flow->GetErrorCode()));
        co_return;
    }
    const std::shared_ptr<const sdk::ReviewRequest> launch = manager.LaunchReviewFlow(flow->GetResult());
    while (!launch->IsDone())
    {
        co_await WaitForNextFrame();
    }
    if (launch->HasError())
    {
        Log::Error(fmt::format("Review flow launch failed: error {}", launch->GetErrorCode()));
    }
}

void GameInst::GameOver(std::int32_t MaxPow)
{
    if (game::Analytics* analytics = Analytics.Get())
    {
        analytics->SendGameOver(MaxPow);
    }
    // The value sent as the high score is the largest power, the same number analytics receives,
    // not the mode's Score().
    GameServicesController::SetHighScore(MaxPow);
    DeleteSaveInfo();
}

const std::vector<std::string>& GameInst::NotificationTexts()
{
    // Entries go in pairs, so add or remove them two at a time: index 4, "2048?", is the title for
    // index 5, "Bet you can create more cubes!". The static vector keeps the returned reference
    // valid after the call.
    static const std::vector<std::string> texts = {"New challenge!",
                                                   "Come back to the fun game!",
                                                   "Hey there!",
                                                   "Ready for some challenge?",
                                                   "2048?",
                                                   "Bet you can create more cubes!",
                                                   "A whole week?",
                                                   "We missed you! Come back!",
                                                   "Resume playing!",
                                                   "Remember how much fun you had?"};
    return texts;
}
} // namespace tessel::game
