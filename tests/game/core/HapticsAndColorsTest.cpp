/*
 * Steps the engine by hand to check the haptic cooldown, the wrap-around lookup in a colour scheme
 * and the random choice of a camera background. The haptic tests move game time to chosen moments
 * and read what a recording service captured, so their results depend on when each call falls. The
 * colour tests build their own engine and fill the schemes directly.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/CameraColor.h"
#include "game/core/Configs.h"
#include "game/core/Vibro.h"
#include "sdk/haptics/RecordingHaptics.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::game;
using tessel::sdk::HapticImpulse;

namespace
{
struct VibroTest : ::testing::Test
{
    Engine TestEngine;
    sdk::ScopedRecordingHaptics Haptics;
    // The last vibration time is static and outlives an engine, so a value left by an earlier test
    // could swallow the first impulses here.
    VibroTest() { Vibro::LastVibroTime = 0.0f; }
};
} // namespace

TEST_F(VibroTest, CooldownIsGlobalAcrossStrengths)
{
    Vibro::Vibrate(VibroStrength::LIGHT); // game time 0: within the first cooldown
    TestEngine.RunUntilGameTime(1.0, 0.05f);
    Vibro::Vibrate(VibroStrength::LIGHT);
    TestEngine.RunUntilGameTime(1.2, 0.05f);
    Vibro::Vibrate(VibroStrength::MED); // 0.2 s later: dropped
    TestEngine.RunUntilGameTime(1.5, 0.05f);
    Vibro::Vibrate(VibroStrength::MED); // 0.5 s after the accepted one
    EXPECT_EQ(Haptics.Service.Played, (std::vector<HapticImpulse>{HapticImpulse::Light, HapticImpulse::Medium}));
}

TEST_F(VibroTest, FrozenTimeLetsOneImpulseThroughAndSwitchedOffStillRenews)
{
    TestEngine.RunUntilGameTime(1.0, 0.05f);
    // Game time now stands at 1.0, so after the first accepted call no later one sees the cooldown
    // pass, however many steps run.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i)
    {
        Vibro::Vibrate(VibroStrength::MED);
        TestEngine.Step(0.5f);
    }
    EXPECT_EQ(Haptics.Service.Played.size(), 1u);
    Time::SetTimeScale(1.0f);
    Haptics.Service.SetEnabled(false);
    TestEngine.RunUntilGameTime(2.0, 0.05f);
    // At 2.0 the cooldown is over, so the call reaches the disabled service and renews the
    // cooldown although nothing plays.
    Vibro::Vibrate(VibroStrength::LIGHT);
    EXPECT_EQ(Haptics.Service.Dropped, 1);
    Haptics.Service.SetEnabled(true);
    TestEngine.RunUntilGameTime(2.1, 0.05f);
    Vibro::Vibrate(VibroStrength::LIGHT); // within the cooldown renewed while off
    EXPECT_EQ(Haptics.Service.Played.size(), 1u);
}

TEST(Configs, GetColorWrapsAroundTheScheme)
{
    Engine engine;
    Configs* configs = Configs::I();
    configs->ColorScheme = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    struct Case
    {
        int Pow;
        glm::vec4 Color;
    };
    // With three colours, 3 wraps to index 0 and 5 to index 2. A plain C++ remainder would leave
    // -1 negative; here it must reach the last colour.
    for (const Case& c : {Case{0, {1, 0, 0, 1}}, Case{2, {0, 0, 1, 1}}, Case{3, {1, 0, 0, 1}}, Case{5, {0, 0, 1, 1}},
                          Case{-1, {0, 0, 1, 1}}})
    {
        EXPECT_EQ(configs->GetColor(c.Pow), c.Color) << c.Pow;
    }
    configs->ColorScheme = {{0.5f, 0.5f, 0.5f, 1}};
    EXPECT_EQ(configs->GetColor(0), configs->GetColor(10));
    configs->ColorScheme.clear();
    LogCapture logs;
    EXPECT_EQ(configs->GetColor(4), glm::vec4(1.0f));
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1);
}

TEST(CameraColor, PicksOneOfTheSchemeBeforeTheFirstFrame)
{
    Engine engine;
    Random::Global().Seed(5);
    SceneObject& eye = engine.CreateObject("Camera");
    Camera* camera = eye.AddComponent<Camera>();
    camera->BackgroundColor = {0, 0, 0, 1};
    // Switched off while the fields are set, so the component cannot start with no camera or
    // scheme.
    eye.SetActive(false);
    CameraColor* colour = eye.AddComponent<CameraColor>();
    colour->Cam = camera;
    colour->BackgroundColorScheme = {{0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}};
    eye.SetActive(true);
    EXPECT_EQ(camera->BackgroundColor, glm::vec4(0, 0, 0, 1));
    engine.Step(0.02f);
    EXPECT_TRUE(camera->BackgroundColor == colour->BackgroundColorScheme[0] ||
                camera->BackgroundColor == colour->BackgroundColorScheme[1]);
}
