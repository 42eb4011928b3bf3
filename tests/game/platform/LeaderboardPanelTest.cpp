// The leaderboard as a player meets it: a finished game lands on the local leaderboard,
// and the header's button opens it as a panel over the frozen game.
#include "game/platform/LeaderboardPanel.h"

#include "ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"
#include "game/scenes/GameScenes.h"
#include "game/session/GameInst.h"
#include "sdk/gameservices/DesktopGameServices.h"
#include "sdk/gameservices/GameServices.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/notifications/RecordingNotificationService.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::game;

namespace
{
constexpr float Frame = 1.0f / 60.0f;

// Runs the real game scenes on a stepped engine with the desktop game services, whose scores go to
// a temporary folder. Touches are injected, so a test goes through the same header button and
// panel as a player.
struct LeaderboardPanelTest : ::testing::Test
{
    LeaderboardPanelTest()
    {
        // The stored player data and the installed services have to be in place before the first
        // scene loads, because the game signs in while it starts.
        test::SeedReturningPlayer();
        sdk::GameServices::Install(&Services);
        RegisterGameScenes(TheEngine.GetScenes());
        TheEngine.GetScenes().LoadScene(FirstSceneName);
        // The game scene opens, the player is signed in a frame later and the header
        // slides in.
        TheEngine.RunUntilRealTime(1.2, Frame);
    }
    // The destructor's body runs before the members are destroyed, so the global pointer is
    // cleared while Services still exists.
    ~LeaderboardPanelTest() override { sdk::GameServices::Install(nullptr); }

    // Needs no fixture state, so it can be called while Services is being initialised. The fixed
    // clock makes the date of a reported score predictable: 2024-03-01.
    static sdk::DesktopGameServices::Options ServiceOptions(const std::filesystem::path& folder)
    {
        sdk::DesktopGameServices::Options options;
        options.Folder = folder;
        options.Player = "alice";
        options.Clock = [] { return DateTime{2024, 3, 1, 21, 15, 0}; };
        return options;
    }
    // Press and release go into separate frames, so the pointer system sees the touch begin before
    // it ends. The centre is read once, and both phases use the same point.
    void Tap(const Component& target)
    {
        const glm::vec2 centre = target.GetComponent<RectTransform>()->GetScreenRect().Center();
        TouchInput.InjectTouch(1, TouchPhase::Began, centre);
        TheEngine.Step(Frame);
        TouchInput.InjectTouch(1, TouchPhase::Ended, centre);
        TheEngine.Step(Frame);
    }
    Button& HeaderLeaderboardButton() const
    {
        SceneObject* object = TheEngine.FindObjectByName("Leaderboard");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<Button>();
    }
    // Also finds the panel while it is closed; one test fills it without opening it first.
    LeaderboardPanel& Panel() const { return *TheEngine.FindObjectOfType<LeaderboardPanel>(true); }
    // Counts in real time because an open panel sets the time scale to 0, and game time would then
    // never reach the target.
    void RunReal(double seconds) { TheEngine.RunUntilRealTime(TheEngine.GetClock().RealTime + seconds, Frame); }

    ScopedInMemoryPrefs Prefs;
    sdk::ScopedRecordingHaptics Haptics;
    sdk::ScopedRecordingNotifications Notifications;
    // Declared before Services, whose initialiser reads this folder's path. Members are destroyed
    // in reverse order, so the folder outlives the services that use it.
    test::TempFolder Folder;
    sdk::DesktopGameServices Services{ServiceOptions(Folder.Path())};
    // World, TouchInput and Pointers below are built on the engine or on each other, so the order
    // of these declarations has to stay.
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    Input TouchInput{TheEngine};
    PointerEventSystem Pointers{TouchInput};
};
} // namespace

TEST_F(LeaderboardPanelTest, AFinishedGameIsOnTheBoardTheHeaderOpensOverTheFrozenGame)
{
    ASSERT_TRUE(GameMode::Exist());
    ASSERT_TRUE(Services.IsAuthenticated()); // signed in automatically at start
    // 11 is the exponent of the largest cube, which the board shows as 2^11 = 2048.
    GameInst::I()->GameOver(11);
    TheEngine.Step(Frame);

    Tap(HeaderLeaderboardButton());
    LeaderboardPanel& panel = Panel();
    EXPECT_TRUE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_FALSE(GameMode::I()->TouchControl->CanPlay);
    EXPECT_EQ(panel.PlayerName->Text, "alice");
    // The panel has ten rows however many scores there are; those without an entry are switched
    // off, here rows 1 to 9.
    ASSERT_EQ(panel.Rows.size(), 10u);
    EXPECT_TRUE(panel.Rows[0].Root->IsActiveSelf());
    EXPECT_EQ(panel.Rows[0].Rank->Text, "1.");
    EXPECT_EQ(panel.Rows[0].Score->Text, "2048");
    EXPECT_EQ(panel.Rows[0].Date->Text, "2024-03-01");
    EXPECT_TRUE(panel.Rows[0].Highlight->GetSceneObject().IsActiveSelf()); // the player's best
    for (std::size_t i = 1; i < panel.Rows.size(); ++i)
    {
        EXPECT_FALSE(panel.Rows[i].Root->IsActiveSelf()) << i;
    }
    EXPECT_FALSE(panel.EmptyText->IsActiveSelf());
    // The separate line for the player's best stays hidden because that score is already among the
    // ten.
    EXPECT_FALSE(panel.PlayerBest.Root->IsActiveSelf());

    // The back key closes it once it is open; the game goes on afterwards.
    RunReal(0.6);
    TouchInput.FeedBackKey();
    RunReal(1.0);
    EXPECT_FALSE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_TRUE(GameMode::I()->TouchControl->CanPlay);

    // And so does its close button.
    Tap(HeaderLeaderboardButton());
    RunReal(0.6);
    // This tap has to work while the time scale is 0, since the panel is still holding the game
    // frozen.
    Tap(*panel.CloseButton);
    RunReal(1.0);
    EXPECT_FALSE(panel.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
}

TEST_F(LeaderboardPanelTest, AnEmptyBoardSaysSoAndABestOutsideTheTenGetsItsOwnLine)
{
    LeaderboardPanel& panel = Panel();
    sdk::LeaderboardPage page;
    page.Player = "alice";
    // Init is given a page directly, so the contents can be checked without stored scores or a
    // tap.
    panel.Init(page);
    EXPECT_TRUE(panel.EmptyText->IsActiveSelf());
    EXPECT_FALSE(panel.Rows[0].Root->IsActiveSelf());
    EXPECT_FALSE(panel.PlayerBest.Root->IsActiveSelf());

    for (int i = 0; i < 10; ++i)
    {
        // Ranks run from 1 to 10 and scores fall by one each time, so the last row holds 100000 -
        // 9 = 99991. None of these entries is marked as the player's own.
        page.Top.push_back({i + 1, 100000 - i, DateTime{2024, 1, 2 + i, 10, 0, 0}, "bob", false});
    }
    page.PlayerBest = sdk::LeaderboardEntry{14, 4096, DateTime{2023, 12, 31, 23, 0, 0}, "alice", true};
    // The same panel is filled a second time, so Init must also undo what the empty page left
    // behind: hide the notice and switch the rows back on.
    panel.Init(page);
    EXPECT_FALSE(panel.EmptyText->IsActiveSelf());
    EXPECT_TRUE(panel.Rows[9].Root->IsActiveSelf());
    EXPECT_EQ(panel.Rows[9].Score->Text, "99991");
    // A full row isn't highlighted unless its entry belongs to the player.
    EXPECT_FALSE(panel.Rows[9].Highlight->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(panel.PlayerBest.Root->IsActiveSelf());
    EXPECT_EQ(panel.PlayerBest.Rank->Text, "14.");
    EXPECT_EQ(panel.PlayerBest.Score->Text, "4096");
    EXPECT_EQ(panel.PlayerBest.Date->Text, "2023-12-31");

    // Signed out, the header's button opens nothing.
    Services.SignOut();
    Tap(HeaderLeaderboardButton());
    EXPECT_FALSE(panel.GetSceneObject().IsActiveSelf());
    // The time scale shows that the refused tap didn't freeze the game either.
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
}
