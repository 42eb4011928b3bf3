// The session's saved game across runs of the application: each "run" is a fresh engine on
// the same preference store, with the first scene holding the session and its terms panel,
// and the real game scene.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/ui/Button.h"
#include "game/core/AllCubes.h"
#include "game/core/CObject.h"
#include "game/core/GameMode.h"
#include "game/core/Vibro.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/TermsPanelBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/framework/Base64.h"
#include "game/session/GameInst.h"
#include "game/ui/PopupPanel.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/links/RecordingLinks.h"
#include "sdk/review/DesktopReviewManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
constexpr float FrameSeconds = 1.0f / 60.0f;
// Allowed drift in x and z between a stored cube and its rebuilt copy. The copy has already been
// through the frames that PlayUntilCubeLoaded runs, so an exact match is not demanded, and height
// is not compared.
constexpr float PlaceTolerance = 0.05f;

// The first scene without the sound bank, which these tests do not need.
void BuildQuietFirstScene(Scene& scene)
{
    GameInst* session = scene.CreateObject("GameInst").AddComponent<GameInst>();
    // The session has to exist before the panel, because the panel builder takes it by reference;
    // the session then keeps a pointer to the finished panel.
    session->TermsPanel = &BuildTermsPanel(scene, BuildCanvas(scene), *session);
}

// One run of the application. Both members are built before the constructor body, so the physics
// world is already there when the first scene loads.
struct AppRun
{
    AppRun()
    {
        TheEngine.GetScenes().Register(std::string(FirstSceneName), &BuildQuietFirstScene);
        TheEngine.GetScenes().Register(std::string(GameInst::MainScene), &BuildMainScene);
        TheEngine.GetScenes().LoadScene(FirstSceneName);
    }
    // Must stay above World, which is constructed from it; in reverse order, World is destroyed
    // while the engine still exists.
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
};

class SavedGame : public ::testing::Test
{
protected:
    // LastVibroTime is static and so outlives a test's engine; the reset keeps one test's value
    // from carrying over into the next.
    SavedGame() { Vibro::LastVibroTime = 0.0f; }

    // Starts the application again on the same store.
    void Launch()
    {
        // The old engine and physics world go before new ones are built, so two runs never
        // overlap. The store is held by Store_, outside Run, and so carries the saved game from
        // one run to the next.
        Run.reset();
        Run.emplace();
    }
    // Each step is 1/60 s, so Frames(60) simulates one second.
    void Frames(int count) { Run->TheEngine.RunFrames(count, FrameSeconds); }
    // Runs until a cube waits at the launch spot; false when it never does.
    bool PlayUntilCubeLoaded()
    {
        // At most 900 frames, or 15 simulated seconds. The check comes before the step, so a cube
        // that is already waiting costs no frame.
        for (int i = 0; i < 900; ++i)
        {
            // The order matters: the game mode does not exist while the first scene waits at the
            // terms panel, and LoadedCObject can be null between cubes, so each is tested before
            // it is used.
            if (GameMode::Exist() && GameMode::I()->LoadedCObject && GameMode::I()->LoadedCObject->bIsLoaded)
            {
                return true;
            }
            Frames(1);
        }
        return false;
    }
    void Pause()
    {
        // Pauses and resumes with no frame in between, so the tests can read the store straight
        // afterwards.
        Run->TheEngine.SetApplicationPaused(true);
        Run->TheEngine.SetApplicationPaused(false);
    }
    static std::optional<AllSaveInfo> Stored()
    {
        // Decodes with the same key that Store encodes with; the result is empty when the text
        // does not give a valid record.
        return AllSaveInfo::FromStoredText(Prefs::GetString("SI"), GameInst::CryptoKey()).Info;
    }
    static void Store(const AllSaveInfo& info) { Prefs::SetString("SI", info.ToStoredText(GameInst::CryptoKey())); }
    // The listed cubes of the field as the registry would save them.
    static std::vector<CubeSaveInfo> FieldNow() { return GameMode::I()->AllCubes->SaveCubes(); }
    static Button& ButtonNamed(std::string_view name)
    {
        // Searches the current engine, so after another Launch the same name finds the new run's
        // button.
        SceneObject* object = Engine::Current().FindObjectByName(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<Button>();
    }

    ScopedInMemoryPrefs Store_;
    sdk::ScopedRecordingHaptics Haptics;
    sdk::ScopedRecordingLinks Links;
    sdk::ScopedDesktopReview Review;
    LogCapture Logs;
    // Declared last and so destroyed first: the engine shuts down while the in-memory store and
    // the recording services are still in place.
    std::optional<AppRun> Run;
};

TEST_F(SavedGame, FirstRunShowsTheTermsPanelUntilAcceptedAndUntilTheFirstSave)
{
    Launch();
    Frames(60);
    // A whole second has passed and the game scene still has not been entered: the start waits for
    // the player's answer.
    EXPECT_FALSE(GameMode::Exist());
    ASSERT_TRUE(GameInst::I()->TermsPanel);
    EXPECT_TRUE(GameInst::I()->TermsPanel->IsPanelShown);

    ButtonNamed("TermsLink").Clicked.Raise();
    ButtonNamed("PrivacyLink").Clicked.Raise();
    EXPECT_EQ(Links.Service.Opened,
              (std::vector<std::string>{"https://tessel.example.org/terms", "https://tessel.example.org/privacy"}));

    // Accepted but not saved yet: the next start asks again.
    ButtonNamed("AcceptTerms").Clicked.Raise();
    ASSERT_TRUE(PlayUntilCubeLoaded());
    EXPECT_FALSE(Prefs::HasKey("SI"));
    Launch();
    Frames(60);
    EXPECT_FALSE(GameMode::Exist());
    ButtonNamed("AcceptTerms").Clicked.Raise();
    ASSERT_TRUE(PlayUntilCubeLoaded());

    // The first pause saves; from then on the game opens at once.
    Pause();
    EXPECT_TRUE(Prefs::HasKey("SI"));
    Launch();
    // Two frames are enough to get from the first scene into the game scene, because no panel
    // holds the start back.
    Frames(2);
    EXPECT_TRUE(GameMode::Exist());
    EXPECT_FALSE(Engine::Current().FindObjectByName("TermsPanel"));
}

TEST_F(SavedGame, APauseStoresTheFieldWithoutTheWaitingCubeAndTheNextStartRebuildsIt)
{
    // A record without a field is enough to pass the terms panel, and the game then lays out a new
    // field.
    Store(AllSaveInfo{});
    Launch();
    ASSERT_TRUE(PlayUntilCubeLoaded());
    GameMode& mode = *GameMode::I();
    mode.IncreaseScore(40);
    // With true the perks go to the bombs: the starting stock of 1 plus 2 gives the 3 expected
    // below, while the doublers stay at 1.
    mode.AddPerks(2, true, nullptr);
    mode.SetMaxNumber(5);
    // Taken before the pause as the reference for the stored count; if the waiting cube were
    // stored too, the record would hold one cube more.
    const std::vector<CubeSaveInfo> field = FieldNow();
    ASSERT_FALSE(field.empty());

    Pause();
    const std::optional<AllSaveInfo> saved = Stored();
    ASSERT_TRUE(saved && saved->CubeSaveInfos);
    EXPECT_EQ(saved->CubeSaveInfos->size(), field.size()) << "the cube at the launch spot is not stored";
    EXPECT_EQ(saved->Score, 40);
    EXPECT_EQ(saved->BestScore, 40);
    EXPECT_EQ(saved->UserBombs, 3);
    EXPECT_EQ(saved->UserDoublers, 1);
    EXPECT_EQ(saved->MaxPow, 5);

    Launch();
    ASSERT_TRUE(PlayUntilCubeLoaded());
    GameMode& again = *GameMode::I();
    EXPECT_EQ(again.Score(), 40);
    EXPECT_EQ(again.BestScore(), 40);
    EXPECT_EQ(again.UserBombs(), 3);
    EXPECT_EQ(again.UserDoublers(), 1);
    EXPECT_EQ(again.MaxPow(), 5);
    const std::vector<CubeSaveInfo> rebuilt = FieldNow();
    ASSERT_EQ(rebuilt.size(), saved->CubeSaveInfos->size());
    // Cubes are compared index by index, so the rebuild must also keep the stored order. The size
    // assertion above keeps both indices in range.
    for (std::size_t i = 0; i < rebuilt.size(); ++i)
    {
        const CubeSaveInfo& before = (*saved->CubeSaveInfos)[i];
        EXPECT_EQ(rebuilt[i].Pow, before.Pow) << i;
        EXPECT_NEAR(rebuilt[i].Pos.x, before.Pos.x, PlaceTolerance) << i;
        EXPECT_NEAR(rebuilt[i].Pos.z, before.Pos.z, PlaceTolerance) << i;
    }
    EXPECT_TRUE(again.LoadedCObject->bIsLoaded) << "a new cube waits at the launch spot";
}

TEST_F(SavedGame, GameOverKeepsBestScoreAndPerksAndTheNextStartIsANewGame)
{
    Store(AllSaveInfo{});
    Launch();
    ASSERT_TRUE(PlayUntilCubeLoaded());
    GameMode& mode = *GameMode::I();
    mode.IncreaseScore(96);
    mode.SetMaxNumber(6);
    // With false the perks go to the doublers, so the record below holds 1 + 1 = 2 of them and
    // still 1 bomb.
    mode.AddPerks(1, false, nullptr);
    // Passes the registry's first child as the object that ends the game, so the field must
    // already have been laid out.
    mode.GameOver(mode.AllCubes->GetTransform().GetChild(0)->GetSceneObject());

    const std::optional<AllSaveInfo> saved = Stored();
    ASSERT_TRUE(saved);
    // A missing field, unlike an empty one, marks the game as finished: score and highest power
    // are back at 0 while the best score of 96 stays.
    EXPECT_FALSE(saved->CubeSaveInfos);
    EXPECT_EQ(saved->Score, 0);
    EXPECT_EQ(saved->MaxPow, 0);
    EXPECT_EQ(saved->BestScore, 96);
    EXPECT_EQ(saved->UserBombs, 1);
    EXPECT_EQ(saved->UserDoublers, 2);

    // Leaving during the game-over screen stores nothing new.
    const std::string before = Prefs::GetString("SI");
    Pause();
    EXPECT_EQ(Prefs::GetString("SI"), before);

    Launch();
    ASSERT_TRUE(PlayUntilCubeLoaded());
    EXPECT_EQ(GameMode::I()->BestScore(), 96);
    EXPECT_EQ(GameMode::I()->Score(), 0);
    EXPECT_EQ(GameMode::I()->UserBombs(), 1);
    EXPECT_EQ(GameMode::I()->UserDoublers(), 1);
    EXPECT_FALSE(FieldNow().empty()) << "a new start layout";
}

TEST_F(SavedGame, APauseBeforeTheGameModeHasReadTheStoredGameLeavesItAlone)
{
    AllSaveInfo info;
    // Calls the vector's count-and-value constructor inside the optional: one cube at z = 5 with
    // Pow 3.
    info.CubeSaveInfos.emplace(1, CubeSaveInfo{{0.0f, 0.0f, 5.0f}, {}, {}, 3});
    info.Score = 64;
    Store(info);
    const std::string stored = Prefs::GetString("SI");
    Launch();
    // One frame brings up the game scene but stops before the game mode has taken over the record.
    // A save at this moment would replace the score of 64 and the cube with the values of a game
    // that has not been loaded yet.
    Frames(1);
    ASSERT_TRUE(GameMode::Exist()) << "the game scene is loaded";
    Pause();
    EXPECT_EQ(Prefs::GetString("SI"), stored);
    ASSERT_TRUE(PlayUntilCubeLoaded());
    EXPECT_EQ(GameMode::I()->Score(), 64);
}

TEST_F(SavedGame, AnEmptyStoredFieldContinuesThatGameWithItsScore)
{
    AllSaveInfo info;
    // Creates a list with no cubes, which is not the same as having no list: the stored game goes
    // on with a bare field, whereas a missing list leads to a new start layout.
    info.CubeSaveInfos.emplace();
    info.Score = 120;
    info.BestScore = 300;
    info.UserBombs = 4;
    info.MaxPow = 7;
    Store(info);
    Launch();
    ASSERT_TRUE(PlayUntilCubeLoaded());
    EXPECT_TRUE(FieldNow().empty());
    EXPECT_EQ(GameMode::I()->Score(), 120);
    EXPECT_EQ(GameMode::I()->BestScore(), 300);
    EXPECT_EQ(GameMode::I()->UserBombs(), 4);
    EXPECT_EQ(GameMode::I()->MaxPow(), 7);
}

namespace
{
// The stored form of a copy of `info` changed by `change`.
template <typename Change> std::string WithValues(AllSaveInfo info, Change change)
{
    // The record was passed by value, so a change made for one case does not reach the caller's
    // record or the other cases.
    change(info);
    return info.ToStoredText(GameInst::CryptoKey());
}
} // namespace

TEST_F(SavedGame, AnUnreadableRecordStartsANewGameAndIsKeptAside)
{
    AllSaveInfo info;
    info.CubeSaveInfos.emplace(1, CubeSaveInfo{{0.0f, 0.0f, 5.0f}, {}, {}, 3});
    // A recognizable value: if a record built from this one were accepted, the run would show 500
    // instead of the 0 expected below.
    info.BestScore = 500;
    const struct
    {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"not Base64", "@@ not base64 @@"},
        {"not JSON", Base64::Encode(std::vector<std::uint8_t>{1, 2, 3, 250, 251})},
        {"another installation's key", info.ToStoredText(std::string(48, 'k'))},
        {"a negative score", WithValues(info, [](AllSaveInfo& record) { record.Score = -5; })},
        {"a power beyond 40", WithValues(info, [](AllSaveInfo& record) {
             record.CubeSaveInfos = std::vector<CubeSaveInfo>{CubeSaveInfo{{0.0f, 0.0f, 5.0f}, {}, {}, 41}};
         })},
        {"a negative bomb stock", WithValues(info, [](AllSaveInfo& record) { record.UserBombs = -1; })},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Prefs::DeleteAll();
        Prefs::SetString("SI", c.Text);
        // Forgets the earlier runs' messages, so the warning counted below belongs to this case.
        Logs.Clear();
        Launch();
        ASSERT_TRUE(PlayUntilCubeLoaded());
        EXPECT_EQ(GameMode::I()->BestScore(), 0);
        EXPECT_EQ(GameMode::I()->Score(), 0);
        EXPECT_FALSE(FieldNow().empty()) << "a new start layout";
        EXPECT_EQ(Logs.CountLevel(LogLevel::Warning) > 0, true);
        EXPECT_EQ(Prefs::GetString("SI.unreadable"), c.Text);

        // This save puts a readable record under SI again; the refused text has its own entry and
        // must come through unchanged.
        Pause();
        ASSERT_TRUE(Stored());
        EXPECT_EQ(Prefs::GetString("SI.unreadable"), c.Text) << "the next save keeps it";
    }
}

TEST_F(SavedGame, WithTheKeyEntryRemovedTheRecordCannotBeRecovered)
{
    AllSaveInfo info;
    info.CubeSaveInfos.emplace(1, CubeSaveInfo{{0.0f, 0.0f, 5.0f}, {}, {}, 3});
    info.BestScore = 500;
    Store(info);
    const std::string oldKey = Prefs::GetString("MB280XGHJ");
    // Only the key entry goes and the record's text stays. The next run no longer has the old key,
    // so the text cannot be decoded and the best score starts from 0 instead of 500.
    Prefs::DeleteKey("MB280XGHJ");
    Launch();
    ASSERT_TRUE(PlayUntilCubeLoaded());
    EXPECT_NE(Prefs::GetString("MB280XGHJ"), oldKey);
    EXPECT_EQ(GameMode::I()->BestScore(), 0);
}

TEST_F(SavedGame, SavingWithoutARecordInMemoryWarnsAndCreatesOne)
{
    Store(AllSaveInfo{});
    Launch();
    ASSERT_TRUE(PlayUntilCubeLoaded());
    // Drops the session's record but not the game mode's own score, so the 8 found in the store
    // afterwards has to come from the game mode.
    GameInst::I()->UserInfo.reset();
    GameMode::I()->IncreaseScore(8);
    Pause();
    EXPECT_TRUE(Logs.Has(LogLevel::Warning, "Null user!"));
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->Score, 8);
}

TEST_F(SavedGame, TheReviewRequestLaunchesTheFlowAndLogsEitherFailure)
{
    // The two error codes are for the two stages of the flow, with 0 for success. A failed request
    // never reaches the launch, hence 0 launches; a failed launch was still attempted, hence 1.
    const struct
    {
        int RequestError;
        int LaunchError;
        int Launches;
        const char* Error;
    } cases[] = {
        {0, 0, 1, nullptr},
        {sdk::ReviewErrorCode::StoreNotFound, 0, 0, "Review flow request failed: error -1"},
        {0, sdk::ReviewErrorCode::InternalError, 1, "Review flow launch failed: error -100"},
    };
    Store(AllSaveInfo{});
    for (const auto& c : cases)
    {
        // A new service for each case, used in place of the fixture's Review, so the request and
        // launch counts start from zero.
        sdk::ScopedDesktopReview review;
        review.Service.SetRequestFlowError(c.RequestError);
        review.Service.SetLaunchError(c.LaunchError);
        review.Service.SetCompletionFrames(3);
        Logs.Clear();
        Launch();
        Frames(2);
        GameInst::I()->RateGame();
        // Checked before any further frame runs: the rating is noted at the request, whatever the
        // flow reports later.
        EXPECT_EQ(Prefs::GetInt("EverRated"), 1);
        // Even if both stages take the three frames set above, the six fit into these ten.
        Frames(10);
        EXPECT_EQ(review.Service.RequestFlowCount(), 1);
        EXPECT_EQ(review.Service.LaunchCount(), c.Launches);
        if (c.Error)
        {
            EXPECT_TRUE(Logs.Has(LogLevel::Error, c.Error));
        }
        else
        {
            EXPECT_EQ(Logs.CountLevel(LogLevel::Error), 0);
        }
    }
}
} // namespace
