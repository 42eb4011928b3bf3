// The game mode's launch cycle, perks, rating and reward decisions, game over and restart,
// driven through the session and the touch control as in play.
#include "GameplayFixture.h"

#include "engine/core/Screen.h"
#include "game/session/CustomPersist.h"

#include <limits>

using namespace gameplaytest;

namespace
{
class GameModeTest : public GameplayTest
{
protected:
    // Touches are given in pixels, so the screen size is fixed: x 540 is the middle, and y below
    // 960 is the lower half, where a drag has to start. The session is needed for the start
    // layout.
    void SetUp() override
    {
        Screen::SetSize(1080, 1920);
        SceneOptions options;
        options.bWithSession = true;
        LoadScene(options);
        Registry = TheEngine.FindObjectOfType<AllCubes>();
        Mode = GameMode::I();
        Touch = Mode->TouchControl.Get();
        Start = Mode->NewStartAnimation.Get();
    }

    void WaitUntilReady()
    {
        // 600 frames of 1/60 second allow ten seconds, so a launch cycle that never gets ready
        // fails the test instead of hanging it.
        for (int i = 0; i < 600 && !Touch->CanPlay; ++i)
        {
            TheEngine.Step(Frame);
        }
        ASSERT_TRUE(Touch->CanPlay);
    }

    // A drag from the lower middle to screen x `toX`, then the release.
    void Swipe(float toX)
    {
        // Each phase gets a frame of its own, so the touch control sees press, drag and release
        // one after another.
        TouchInput.InjectTouch(0, TouchPhase::Began, {540.0f, 300.0f});
        TheEngine.Step(Frame);
        TouchInput.InjectTouch(0, TouchPhase::Moved, {toX, 320.0f});
        TheEngine.Step(Frame);
        TouchInput.InjectTouch(0, TouchPhase::Ended, {toX, 320.0f});
        TheEngine.Step(Frame);
    }

    // Needs a loaded object, so call it after WaitUntilReady(), and fetch it again after a swap or
    // a launch, since the object behind it changes.
    CObject& Loaded() { return *Mode->LoadedCObject.Get(); }

    void TearDown() override { Screen::ResetToDefault(); }
};
} // namespace

TEST_F(GameModeTest, NewGameLaysOutTheStartThenLoadsAPowerOneCubeWithAnAimLine)
{
    EXPECT_EQ(Mode->UserBombs(), 1);
    EXPECT_EQ(Mode->UserDoublers(), 1);
    EXPECT_EQ(Registry->Count(), 2) << "the layout is listed at once";
    EXPECT_FALSE(Touch->CanPlay);
    WaitUntilReady();
    ASSERT_TRUE(Mode->LoadedCObject);
    // The cast holds because a new game loads a cube. Perks arrive through the same CObject
    // handle, so check Type wherever one may be waiting.
    auto& cube = static_cast<CubeCollider&>(Loaded());
    EXPECT_EQ(cube.Pow, 1) << "MaxPow 0: every loaded cube shows 2";
    EXPECT_TRUE(cube.bIsLoaded);
    EXPECT_EQ(Registry->Count(), 3) << "the waiting cube is listed";
    ASSERT_TRUE(Mode->AimLine->IsActiveSelf());
    EXPECT_EQ(Mode->AimLine->GetTransform().GetParent(), &cube.GetTransform());
}

TEST_F(GameModeTest, ADragAimsTheCubeAndTheReleaseLaunchesIt)
{
    WaitUntilReady();
    CObject& cube = Loaded();
    // 3/4 of the width maps to +2; past the border the cube stops at 3.2.
    TouchInput.InjectTouch(0, TouchPhase::Began, {540.0f, 200.0f});
    TheEngine.Step(Frame);
    TouchInput.InjectTouch(0, TouchPhase::Moved, {810.0f, 220.0f});
    TheEngine.Step(Frame);
    EXPECT_NEAR(cube.GetTransform().GetLocalPosition().x, 2.0f, 1e-4f);
    TouchInput.InjectTouch(0, TouchPhase::Moved, {1080.0f, 220.0f});
    TheEngine.Step(Frame);
    // A quarter of the width past the middle gave 2, so the right edge would give 4 at the same
    // rate; the cube is held at 3.2.
    EXPECT_NEAR(cube.GetTransform().GetLocalPosition().x, 3.2f, 1e-4f);
    TouchInput.InjectTouch(0, TouchPhase::Ended, {1080.0f, 220.0f});
    TheEngine.Step(Frame);
    EXPECT_FALSE(cube.bIsLoaded);
    EXPECT_FALSE(Touch->CanPlay) << "no second launch until the next cube";
    EXPECT_FALSE(Mode->AimLine->IsActiveSelf());
    EXPECT_EQ(Mode->GetPlayStats().Launches, 1);
    TheEngine.RunFrames(10, Frame);
    EXPECT_GT(cube.RB->GetVelocity().z, 5.0f);
    EXPECT_GT(cube.GetTransform().GetLocalPosition().z, 1.0f);
    WaitUntilReady();
    EXPECT_NE(&Loaded(), &cube);
}

TEST_F(GameModeTest, TouchesInTheUpperHalfOrCancelledNeverLaunch)
{
    WaitUntilReady();
    CObject& cube = Loaded();
    TouchInput.InjectTouch(0, TouchPhase::Began, {540.0f, 1500.0f});
    TheEngine.Step(Frame);
    // The drag goes down into the lower half, but the place where the touch began decides, so
    // neither aim nor launch follows.
    TouchInput.InjectTouch(0, TouchPhase::Moved, {900.0f, 300.0f});
    TheEngine.Step(Frame);
    TouchInput.InjectTouch(0, TouchPhase::Ended, {900.0f, 300.0f});
    TheEngine.Step(Frame);
    EXPECT_TRUE(cube.bIsLoaded);
    EXPECT_FLOAT_EQ(cube.GetTransform().GetLocalPosition().x, 0.0f);

    TouchInput.InjectTouch(1, TouchPhase::Began, {540.0f, 100.0f});
    TheEngine.Step(Frame);
    TouchInput.InjectTouch(1, TouchPhase::Cancelled, {700.0f, 100.0f});
    TheEngine.Step(Frame);
    EXPECT_TRUE(cube.bIsLoaded);
    EXPECT_EQ(Mode->GetPlayStats().Launches, 0);
}

TEST_F(GameModeTest, LoadedPowersStayBelowTheLargestPowerAndSixty)
{
    WaitUntilReady();
    struct Case
    {
        int MaxPow;
        int Lowest;
        int Highest;
    };
    // The expected top is the largest power less one, kept between 1 and 6: 0 and 2 give 1, 3
    // gives 2, 7 gives 6, and 11 would give 10 but stays at 6.
    for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 1}, Case{3, 1, 2}, Case{7, 1, 6}, Case{11, 1, 6}})
    {
        AllSaveInfo record;
        record.MaxPow = c.MaxPow;
        record.CubeSaveInfos.emplace();
        Loaded().DestroyThisObject(false); // the waiting cube would meet the next one on the spot
        Mode->SetLoadData(record);
        int lowest = 99;
        int highest = 0;
        for (int launch = 0; launch < 40; ++launch)
        {
            WaitUntilReady();
            const int pow = static_cast<CubeCollider&>(Loaded()).Pow;
            lowest = std::min(lowest, pow);
            highest = std::max(highest, pow);
            if (launch + 1 < 40)
            {
                Loaded().DestroyThisObject(false);
                // FreezeGame(false) brings the next cube only when nothing is loaded, so the
                // handle has to be cleared before that call.
                Mode->LoadedCObject = nullptr;
                Mode->FreezeGame(false); // nothing loaded: the next cube comes
            }
        }
        EXPECT_EQ(lowest, c.Lowest) << "MaxPow " << c.MaxPow;
        EXPECT_EQ(highest, c.Highest) << "MaxPow " << c.MaxPow;
    }
}

TEST_F(GameModeTest, BigCubesAskForARatingFirstAndThenEarnTheRewardPanel)
{
    // Never rated: power 7 does nothing, the first 8 requests a rating, no panel.
    Mode->SetMaxNumber(7);
    EXPECT_FALSE(Mode->bIsRated);
    Mode->SetMaxNumber(8);
    EXPECT_TRUE(Mode->bIsRated);
    EXPECT_TRUE(Mode->bIsEverRated);
    EXPECT_EQ(CustomPersist::GetRateGame(), 1);
    EXPECT_TRUE(Logs.Has(LogLevel::Info, "Ever rated check"));
    EXPECT_EQ(Mode->BigPow, 7);
    // Now a big cube earns the panel (none exists here, so play goes on) and raises the bar.
    Mode->SetMaxNumber(8);
    // The bar starts at 7 and the rating request leaves it there. The second 8 lifts it to 8, the
    // first 9 to 9, and a further 9 changes nothing.
    EXPECT_EQ(Mode->BigPow, 8);
    Mode->SetMaxNumber(9);
    EXPECT_EQ(Mode->BigPow, 9);
    Mode->SetMaxNumber(9);
    EXPECT_EQ(Mode->BigPow, 9) << "stops at the top";
    EXPECT_EQ(Mode->MaxPow(), 9);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f) << "no reward panel to freeze for";
    WaitUntilReady();
}

TEST_F(GameModeTest, PerkButtonsSwapTheWaitingCubeAndTheStockDropsAtTheLaunch)
{
    WaitUntilReady();
    CObject& cube = Loaded();
    Mode->OnPerkClick(true);
    EXPECT_FALSE(IsOnField(cube)) << "the cube goes back to the pool";
    ASSERT_EQ(Loaded().Type, CType::BOMB);
    EXPECT_EQ(Registry->Count(), 2) << "perks are not listed";
    EXPECT_FALSE(Mode->GetPerk(CType::BOMB)) << "a bomb is already loaded";
    // GetPerk() is not a plain query: it loads the doubler in place of the bomb. The swipe below
    // therefore uses up the doubler, and the bomb count stays at 1, since stock drops at the
    // launch and not at the swap.
    EXPECT_TRUE(Mode->GetPerk(CType::DOUBLER));
    EXPECT_EQ(Mode->UserBombs(), 1);
    Swipe(540.0f);
    EXPECT_EQ(Mode->UserDoublers(), 0);
    EXPECT_EQ(Mode->UserBombs(), 1);
    WaitUntilReady();
    Mode->OnPerkClick(false); // none left: freeze for the perk panel (none here: play goes on)
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
}

TEST_F(GameModeTest, LaunchWithNothingLoadedLogsAndStillLoadsTheNextCube)
{
    WaitUntilReady();
    Loaded().DestroyThisObject(false);
    // The test does not clear LoadedCObject here, so the mode itself must notice that the waiting
    // cube is gone and still carry on with the launch cycle.
    Mode->OnInputEnded();
    EXPECT_TRUE(Logs.Has(LogLevel::Error, "WTF? Nothing is loaded"));
    WaitUntilReady();
    EXPECT_TRUE(Loaded().bIsLoaded);
}

TEST_F(GameModeTest, GameOverReviveAndRestart)
{
    WaitUntilReady();
    int gameOvers = 0;
    Mode->OnGameOverEvent.Subscribe(this, 1, [&] { ++gameOvers; });
    Mode->IncreaseScore(96);
    Mode->AddPerks(2, true, nullptr);
    CubeCollider& fallen = PlaceCube(1, {0.0f, -2.0f, -5.0f}, {0.0f, -8.0f, 0.0f});
    RunSteps(20);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(Touch->CanPlay);
    EXPECT_TRUE(Logs.Has(LogLevel::Info, "Max power is 0"));

    Mode->Revive();
    // Touch went off at game over, and the swipe that follows needs it on to launch the waiting
    // cube.
    Mode->SetTouchControlEnabled(true);
    Swipe(540.0f);
    WaitUntilReady();
    PlaceCube(2, {1.0f, -2.0f, -5.0f}, {0.0f, -8.0f, 0.0f});
    RunSteps(20);
    EXPECT_EQ(gameOvers, 2) << "a second fall after a revive ends the game again";
    RunSeconds(2.1);
    EXPECT_FALSE(IsOnField(fallen));

    Mode->Restart();
    EXPECT_EQ(Mode->Score(), 0);
    EXPECT_EQ(Mode->MaxPow(), 0);
    EXPECT_EQ(Mode->BestScore(), 96);
    // One bomb from the start plus the two added. Perks and the best score outlive a restart,
    // while the score and the largest power go back to 0.
    EXPECT_EQ(Mode->UserBombs(), 3);
    EXPECT_FALSE(Mode->bIsGameover);
    EXPECT_EQ(Registry->Count(), 2) << "only the new layout";
    WaitUntilReady();
    EXPECT_TRUE(Loaded().bIsLoaded);
}

TEST_F(GameModeTest, RestartReturnsAWaitingPerk)
{
    WaitUntilReady();
    Mode->OnPerkClick(true);
    CObject& bomb = Loaded();
    // The registry does not list perks, so clearing the listed cubes would leave the bomb waiting;
    // the restart has to return it to the pool separately.
    Mode->Restart();
    EXPECT_FALSE(IsOnField(bomb));
    WaitUntilReady();
    EXPECT_EQ(Loaded().Type, CType::CUBE);
}

// An unfreeze that no panel follows (or a panel closing) gives touch back only when the
// player may launch: never while the game is over or while a start layout drops.
TEST_F(GameModeTest, UnfreezingGivesNoTouchDuringAGameOverOrALayoutDrop)
{
    WaitUntilReady();
    PlaceCube(1, {0.0f, -2.0f, -5.0f}, {0.0f, -8.0f, 0.0f});
    RunSteps(20);
    ASSERT_TRUE(Mode->bIsGameover);
    Mode->FreezeGame(true);
    Mode->FreezeGame(false);
    EXPECT_FALSE(Touch->CanPlay) << "game over";
    Mode->SetTouchControlEnabled(true);
    EXPECT_FALSE(Touch->CanPlay) << "a closing popup neither";
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);

    Mode->Restart();
    Mode->FreezeGame(true);
    Mode->FreezeGame(false);
    EXPECT_FALSE(Touch->CanPlay) << "the layout drops";
    Mode->SetTouchControlEnabled(true);
    EXPECT_FALSE(Touch->CanPlay);
    WaitUntilReady();
    EXPECT_TRUE(Loaded().bIsLoaded);
}

// The perk button with an empty stock during a new layout's drop (the perk panel's freeze
// and unfreeze) and a reward panel still due when the game restarts: neither loads a cube
// before the layout has landed, nor opens anything over the new game.
TEST_F(GameModeTest, ARestartCancelsWhatWasPendingAndTheDropLoadsOneCube)
{
    WaitUntilReady();
    Mode->bIsEverRated = true;
    Mode->bIsRated = true;
    Mode->SetMaxNumber(8); // the reward panel routine starts: 0.4 s until it opens
    Mode->Restart();
    RunSeconds(0.1);
    ASSERT_EQ(Mode->UserBombs(), 1);
    Mode->OnPerkClick(true);
    Mode->OnPerkClick(true); // the last bomb loaded twice: nothing to load yet
    Mode->FreezeGame(false);
    // Without a reward panel here, a pending one would show as a second unfreeze.
    const float lastFreeze = Mode->LastFreezeTime;
    const auto waitingAtTheSpot = [this] {
        int count = 0;
        for (const AllCubes::PowList& list : Registry->Cubes)
        {
            for (const Handle<Transform>& cube : list.Transforms)
            {
                count += cube && std::abs(cube->GetLocalPosition().z) < 0.5f ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(waitingAtTheSpot(), 0) << "nothing is loaded while the layout drops";
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Mode->LastFreezeTime, lastFreeze) << "the pending reward panel was cancelled";
    WaitUntilReady();
    RunSeconds(1.0);
    EXPECT_EQ(waitingAtTheSpot(), 1);
    EXPECT_EQ(Registry->Count(), 3) << "the layout's two cubes and one waiting cube";
}

TEST_F(GameModeTest, ScoreAndPerkStockStopAtTheTopInsteadOfWrapping)
{
    AllSaveInfo record;
    record.CubeSaveInfos.emplace();
    record.Score = std::numeric_limits<std::int32_t>::max() - 10;
    record.BestScore = record.Score;
    record.UserBombs = std::numeric_limits<std::int32_t>::max() - 1;
    record.UserDoublers = 5;
    record.MaxPow = 3;
    Mode->SetLoadData(record);
    Mode->IncreaseScore(1024);
    EXPECT_EQ(Mode->Score(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Mode->BestScore(), std::numeric_limits<std::int32_t>::max());
    Mode->IncreaseScore(1 << 20);
    EXPECT_EQ(Mode->Score(), std::numeric_limits<std::int32_t>::max());
    Mode->AddPerks(3, true, nullptr);
    EXPECT_EQ(Mode->UserBombs(), std::numeric_limits<std::int32_t>::max());
    Mode->AddPerks(std::numeric_limits<std::int32_t>::max(), false, nullptr);
    EXPECT_EQ(Mode->UserDoublers(), std::numeric_limits<std::int32_t>::max());
}
