// The monkey of --monkey on the whole game, headless: 100,000 random input events (taps,
// drags and back-key presses anywhere on the screen) leave no sanitizer report and never a
// stuck game. Checked every frame: touch is off while the game is over or a panel that
// takes touch away is open, and the time scale is 0 while a freezing panel is open (from
// the start of its opening to the end of its close). Every 10,000 events the monkey stops
// and the bot must make a launch within 10 s of frames, whatever the monkey left open; then,
// on a crowded field, the bot plays on for 15 s so that games end too.
#include "HeadlessGame.h"
#include "app/Monkey.h"
#include "engine/core/Time.h"
#include "game/core/AllCubes.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"
#include "game/ui/Panel.h"
#include "sdk/gameservices/RecordingGameServices.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/links/RecordingLinks.h"
#include "sdk/notifications/RecordingNotificationService.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tessel;

namespace
{
constexpr float Frame = 1.0f / 60.0f;
constexpr long long MonkeyEvents = 100000;
constexpr long long CheckEvery = 10000;
constexpr int RecoveryFrames = 600; // 10 s
constexpr int BotPlayFrames = 900;

struct MonkeyRun
{
    sdk::ScopedRecordingHaptics Haptics;
    sdk::ScopedRecordingNotifications Notifications;
    sdk::ScopedRecordingGameServices Services;
    sdk::ScopedRecordingLinks Links;
    test::HeadlessGame Game{0xb0b, 0xf111};
    Monkey Hands{Game.TouchInput, 0x6d6b};
    std::map<std::string, int> Opened; // panel name -> times seen opening
    std::vector<game::Panel*> Panels;
    std::map<const game::Panel*, std::uint64_t> LastShowOrder;
    int Violations = 0;

    // The states that must hold at the end of every frame.
    void CheckStates()
    {
        if (!game::GameMode::Exist())
        {
            return;
        }
        const game::GameMode& mode = *game::GameMode::I();
        const game::TouchControl* touch = mode.TouchControl.Get();
        ASSERT_NE(touch, nullptr);
        Panels.clear();
        Game.TheEngine.FindObjectsOfType<game::Panel>(Panels, true);
        for (game::Panel* panel : Panels)
        {
            if (!panel->IsPanelShown)
            {
                continue;
            }
            std::uint64_t& seen = LastShowOrder[panel];
            if (seen != panel->ShowOrder)
            {
                seen = panel->ShowOrder;
                ++Opened[std::string(panel->GetSceneObject().GetName())];
            }
            if (panel->TakesTouch() && touch->CanPlay)
            {
                ADD_FAILURE() << "touch is on under " << panel->GetSceneObject().GetName();
                ++Violations;
            }
            if (panel->FreezesGame() && Time::GetTimeScale() != 0.0f)
            {
                ADD_FAILURE() << "the game runs under " << panel->GetSceneObject().GetName();
                ++Violations;
            }
        }
        if (mode.bIsGameover && touch->CanPlay)
        {
            ADD_FAILURE() << "touch is on while the game is over";
            ++Violations;
        }
    }

    void Step()
    {
        Game.TheEngine.Step(Frame);
        CheckStates();
    }

    void BotPlays(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            Game.Bot.BeforeFrame();
            Step();
        }
    }

    // Frames until the bot has launched once; RecoveryFrames + 1 when it never did.
    int FramesToALaunch()
    {
        Hands.SetPaused(true);
        while (Hands.IsBusy())
        {
            Hands.BeforeFrame();
            Step();
        }
        const long long before = game::GameMode::I()->GetPlayStats().Launches;
        for (int frame = 1; frame <= RecoveryFrames; ++frame)
        {
            Game.Bot.BeforeFrame();
            Step();
            if (game::GameMode::I()->GetPlayStats().Launches > before)
            {
                Hands.SetPaused(false);
                return frame;
            }
        }
        Hands.SetPaused(false);
        return RecoveryFrames + 1;
    }
};
} // namespace

TEST(MonkeyRun, AHundredThousandRandomInputsNeverLeaveTheGameStuckOrInAWrongState)
{
    MonkeyRun run;
    run.Game.Start(0x5eed);
    run.Game.TheEngine.RunUntilGameTime(2.0, Frame);
    ASSERT_TRUE(game::GameMode::Exist());
    long long nextCheck = CheckEvery;
    long long frames = 0;
    while (run.Hands.Events() < MonkeyEvents && run.Violations < 10)
    {
        run.Hands.BeforeFrame();
        run.Step();
        ++frames;
        if (run.Hands.Events() >= nextCheck)
        {
            SCOPED_TRACE(nextCheck);
            EXPECT_LE(run.FramesToALaunch(), RecoveryFrames) << "stuck after " << run.Hands.Events() << " events";
            nextCheck += CheckEvery;
            // A crowded field and the bot playing on for a while, so that games also end.
            if (game::AllCubes* registry = game::GameMode::I()->AllCubes.Get())
            {
                run.Game.Filler.Fill(*registry, 40, 3);
            }
            run.BotPlays(BotPlayFrames);
        }
    }
    EXPECT_GE(run.Hands.Events(), MonkeyEvents);
    EXPECT_EQ(run.Violations, 0);
    // The monkey got everywhere a tap leads to from the header, and games ended under it:
    // with a video loaded a game over offers the revive first, so either panel counts (which
    // one a build meets depends on its floating point).
    EXPECT_GT(run.Opened["SettingsPanel"], 0);
    EXPECT_GT(run.Opened["GameOverPanel"] + run.Opened["RevivePanel"], 0);
    std::string seen;
    for (const auto& [name, count] : run.Opened)
    {
        seen += " " + name + "=" + std::to_string(count);
    }
    std::printf("[ monkey   ] %lld events in %lld frames, %.0f s of game time, %lld launches; panels opened:%s; "
                "links %zu\n",
                run.Hands.Events(), frames, run.Game.TheEngine.GetClock().GameTime,
                static_cast<long long>(game::GameMode::I()->GetPlayStats().Launches), seen.c_str(),
                run.Links.Service.Opened.size());
}
