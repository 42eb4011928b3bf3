// Steady play of the real game scene stays off the heap. The run is assembled as the
// application assembles it (engine, physics world, input, pointer events, the frame
// renderer drawing through the null device), the first scene opens "MyMain", the field is
// filled to 60 cubes from the pool, and a bot plays through injected touches: it aims each
// waiting cube at the nearest cube of its power, so launches, contacts, merges, hops, the
// next-cube routine, merge effects, trails and relabelled cubes all happen. After a warm-up
// of the same play, 600 frames allocate nothing: neither through the global operators
// (counted by the test program) nor through Bullet's own allocator hook.
#include "engine/core/Log.h"
#include "game/core/AllCubes.h"
#include "game/core/CObject.h"
#include "game/core/GameMode.h"
#include "game/core/Vibro.h"
#include "game/framework/GOPool.h"
#include "game/framework/TheObjectPool.h"
#include "game/screens/GameUI.h"
#include "sdk/haptics/RecordingHaptics.h"

#include "AllocationCounter.h"
#include "BulletAllocatorHook.h"
#include "HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace
{
using namespace tessel;
using namespace tessel::game;
using tessel::testing::AllocationCounter;
using tessel::testing::BulletAllocatorHook;

constexpr float FrameSeconds = 1.0f / 60.0f;
// A full lane: about as many cubes as a game ends with, on two layers of the filler's grid.
constexpr int FieldCubes = 24;
constexpr int WarmUpFrames = 900;
constexpr int CountedFrames = 600;
// Merges thin the field out; every second the scripted set-up fills it up again.
constexpr int TopUpFrames = 120;

class SteadyPlayAllocation : public ::testing::Test
{
protected:
    SteadyPlayAllocation()
    {
        Vibro::LastVibroTime = 0.0f;
        // Recorded impulses are kept: room for every one of the run, reserved up front.
        Haptics.Service.Played.reserve(100000);
        Game.TheEngine.SetRenderHook([this] { Game.Renderer.RenderFrame(Game.TheEngine, Game.Device); });
        Game.Start(20240611);
    }
    ~SteadyPlayAllocation() override { Game.TheEngine.SetRenderHook(nullptr); }

    void Frame()
    {
        Game.Bot.BeforeFrame();
        Game.TheEngine.Step(FrameSeconds);
    }

    // Cubes listed on the field beyond the launch line (the waiting cube not counted).
    void FillField(AllCubes& registry, int target) { ASSERT_TRUE(Game.Filler.Fill(registry, target, 2)); }
    static int CubesOnField(const AllCubes& registry) { return test::FieldFiller::CubesOnField(registry); }

    static int EffectsHandedOut()
    {
        int count = 0;
        for (const char* tag : {"MergeVFX", "BombVFX", "DoublerVFX"})
        {
            if (const GOPool* pool = TheObjectPool::I()->FindPool(tag))
            {
                for (const Handle<PoolObject>& slot : pool->ObjectsInUse)
                {
                    count += slot.Get() ? 1 : 0;
                }
            }
        }
        return count;
    }

    sdk::ScopedRecordingHaptics Haptics;
    // Before the game: Bullet must allocate through the hook from its first allocation on.
    BulletAllocatorHook Hook;
    std::optional<LogCapture> Logs{std::in_place};
    // The bot of --autoplay plays it through the same touch input as a person: the expert,
    // which keeps the full field going without a game over.
    test::HeadlessGame Game{0x5eedull, 0xf1e1dull, BotSkill::Expert};
};

TEST_F(SteadyPlayAllocation, SixHundredFramesOfPlayOnAFullFieldAllocateNothing)
{
    // The session opens the game scene, the start layout drops and the first cube loads.
    for (int i = 0; i < 600 && !(GameMode::Exist() && GameMode::I()->LoadedCObject); ++i)
    {
        Game.TheEngine.Step(FrameSeconds);
    }
    ASSERT_TRUE(GameMode::Exist());
    GameMode& mode = *GameMode::I();
    // Steady play is play: the reward panel, which a big merge on this full field would
    // open, freezes the game, and its opening and video are counted by tests of their own.
    ASSERT_TRUE(mode.GameUI);
    mode.GameUI->WowPanel.Reset();
    AllCubes& registry = *mode.AllCubes;
    FillField(registry, FieldCubes);
    ASSERT_EQ(CubesOnField(registry), FieldCubes);

    // The warm-up is the same play as the count, long enough for every pool, list and
    // cache to reach the size the count needs.
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        if (i % TopUpFrames == 0)
        {
            FillField(registry, FieldCubes);
        }
        Frame();
    }
    ASSERT_FALSE(mode.bIsGameover);
    for (const LogRecord& record : Logs->Records())
    {
        // A field cube may merge with the one waiting at the launch spot; the next drag then
        // finds nothing loaded, which the game logs and answers with a new cube.
        if (record.Level != LogLevel::Info && record.Message != "WTF? Nothing is loaded")
        {
            ADD_FAILURE() << "logged: " << record.Message;
        }
    }
    // Lines logged from here on go to the console as in a run of the game: a capture keeps
    // copies of them, which would count. The console's logger is made by its first line,
    // as at the start of a run.
    Logs.reset();
    Log::Info("Steady play: the next 600 frames are counted");

    const GameMode::PlayStats before = mode.GetPlayStats();
    const std::size_t knocksBefore = Haptics.Service.Played.size();
    const long stepsBefore = static_cast<long>(Game.World.StepCount());
    int effectsSeen = 0;
    int trailsSeen = 0;
    int fieldLow = FieldCubes;
    long allocations = 0;
    {
        AllocationCounter counter;
        for (int i = 0; i < CountedFrames; ++i)
        {
            if (i % TopUpFrames == 0)
            {
                fieldLow = std::min(fieldLow, CubesOnField(registry));
                FillField(registry, FieldCubes); // from the pool, as the game takes cubes
            }
            Frame();
            effectsSeen = std::max(effectsSeen, EffectsHandedOut());
            trailsSeen = std::max(trailsSeen, Game.Renderer.GetScene().GetStats().Trails);
        }
        allocations = counter.Count();
    }
    const GameMode::PlayStats& after = mode.GetPlayStats();
    std::printf("[ steady   ] %lld launches, %lld merges, %d effects and %d trails at most at once, field at least %d "
                "cubes, %ld allocations\n",
                static_cast<long long>(after.Launches - before.Launches),
                static_cast<long long>(after.Merges - before.Merges), effectsSeen,
                trailsSeen, fieldLow, allocations);

    EXPECT_EQ(allocations, 0);
    // It was real play on a full field, not a resting one.
    EXPECT_FALSE(mode.bIsGameover);
    EXPECT_GE(after.Launches - before.Launches, 8); // the expert lets the field settle between throws
    EXPECT_GE(after.Merges - before.Merges, 4);
    EXPECT_GT(Haptics.Service.Played.size(), knocksBefore);
    EXPECT_GT(effectsSeen, 0);
    EXPECT_GT(trailsSeen, 0);
    EXPECT_GE(static_cast<long>(Game.World.StepCount()) - stepsBefore, 490);
    EXPECT_GE(fieldLow, FieldCubes - 15); // the field stayed full between top-ups
    EXPECT_GT(Game.Renderer.GetStats().TotalDrawCalls, 0);
}
} // namespace
