/*
 * Drives particle systems through a real engine one frame at a time and checks how many particles
 * live, where they are and when the effect ends. A test gets a stopped system from the fixture,
 * sets its fields, calls Play or activates its object, and then steps the engine, because
 * particles appear during a step and not inside Play. Expected counts come from burst size, rate,
 * duration and lifetime, with a small tolerance where float time steps add up. The time scale is
 * set through a static call, so it is shared by every system, and a test that changes it puts it
 * back to 1.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/scene/ParticlePresets.h"
#include "engine/render/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tessel;

namespace
{
// Step length in seconds. Expected frame counts in the tests assume it: 1 s of game time is 60
// steps.
constexpr float Frame = 1.0f / 60.0f;

// googletest builds a new fixture for each test, so each one starts with its own engine and no
// leftover objects.
class ParticleSystemTest : public ::testing::Test
{
protected:
    // A seeded burst-only system: `burst` particles living 0.5 to 1 s, duration 0.2 s.
    ParticleSystem& MakeBurst(int burst, std::uint64_t seed = 7)
    {
        // The component belongs to the engine's object, so the returned reference is good only
        // while that object lives.
        ParticleSystem& system = *TheEngine.CreateObject("Effect").AddComponent<ParticleSystem>();
        // The object is already active, and a system may start playing as soon as it is enabled.
        // Stopping and clearing first lets the test decide when the configured burst starts.
        system.Stop(true);
        system.BurstCount = burst;
        system.RateOverTime = 0.0f;
        system.Duration = 0.2f;
        system.StartLifetime = {0.5f, 1.0f};
        system.Seed = seed;
        return system;
    }

    // A burst-only system on an object that is not active yet, as a pool keeps its copies.
    ParticleSystem& MakePooledBurst(int burst)
    {
        SceneObject& object = TheEngine.CreateObject("Pooled");
        // Must come before AddComponent: on an inactive object the system does not start yet, so
        // the fields set below are in place when a test activates it.
        object.SetActive(false);
        ParticleSystem& system = *object.AddComponent<ParticleSystem>();
        system.BurstCount = burst;
        system.RateOverTime = 0.0f;
        return system;
    }

    // Frames until the system stops playing (or `limit`).
    int FramesUntilStopped(const ParticleSystem& system, int limit = 10000)
    {
        int frames = 0;
        // The limit keeps a system that goes on playing from hanging the test. A return value
        // equal to the limit therefore means it did not stop in time.
        while (system.IsPlaying() && frames < limit)
        {
            TheEngine.Step(Frame);
            ++frames;
        }
        return frames;
    }

    Engine TheEngine;
};
} // namespace

TEST_F(ParticleSystemTest, BurstSpawnsItsCountOnTheFirstFrameAndAllDieByTheLongestLifetime)
{
    ParticleSystem& system = MakeBurst(25);
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    // Play only arms the burst; the particles come out in the next step.
    EXPECT_EQ(system.GetParticleCount(), 0);
    TheEngine.Step(Frame);
    EXPECT_EQ(system.GetParticleCount(), 25);
    for (const Particle& particle : system.GetParticles())
    {
        EXPECT_GE(particle.Lifetime, 0.5f);
        EXPECT_LE(particle.Lifetime, 1.0f);
    }
    // The longest life is 1 s and the burst came out one frame in, so two extra frames leave one
    // to spare for rounding.
    TheEngine.RunUntilGameTime(1.0 + 2 * Frame, Frame);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    TheEngine.Step(Frame);
    EXPECT_EQ(system.GetParticleCount(), 0); // a finished burst does not fire again
}

TEST_F(ParticleSystemTest, TheSameSeedPlaysTheSameParticles)
{
    ParticleSystem& a = MakeBurst(12, 42);
    ParticleSystem& b = MakeBurst(12, 42);
    ParticleSystem& other = MakeBurst(12, 43);
    for (ParticleSystem* system : {&a, &b, &other})
    {
        system->Gravity = {0, -9.8f, 0};
        system->StartSpeed = {1, 5};
        system->Play();
    }
    // Ten frames are about 0.17 s, less than the shortest life of 0.5 s, so all 12 particles of a
    // burst are still there to compare.
    TheEngine.RunFrames(10, Frame);
    ASSERT_EQ(a.GetParticleCount(), 12);
    ASSERT_EQ(b.GetParticleCount(), 12);
    // One differing position is enough, since two seeds may still agree on a single particle.
    bool bOtherDiffers = false;
    for (int i = 0; i < 12; ++i)
    {
        const Particle& pa = a.GetParticles()[static_cast<std::size_t>(i)];
        const Particle& pb = b.GetParticles()[static_cast<std::size_t>(i)];
        // Exact equality is intended: the same seed and the same steps must give the same floats,
        // with no tolerance.
        EXPECT_EQ(pa.Position, pb.Position);
        EXPECT_EQ(pa.Velocity, pb.Velocity);
        EXPECT_EQ(pa.Size, pb.Size);
        EXPECT_EQ(pa.Lifetime, pb.Lifetime);
        bOtherDiffers |= pa.Position != other.GetParticles()[static_cast<std::size_t>(i)].Position;
    }
    EXPECT_TRUE(bOtherDiffers);
    // Playing again replays the same sequence.
    a.Stop(true);
    // The clearing Stop before it empties the buffer, so index 0 below is the first particle of
    // the new run and not a survivor of the old one.
    a.Play();
    b.Stop(true);
    b.Play();
    TheEngine.Step(Frame);
    EXPECT_EQ(a.GetParticles()[0].Velocity, b.GetParticles()[0].Velocity);
}

TEST_F(ParticleSystemTest, SimulationSpeedScalesHowLongTheEffectTakes)
{
    struct Case
    {
        float Speed;
        float TimeScale;
        // A frame advances the effect by Speed * TimeScale / 60 s, and one more frame goes to
        // spawning the burst. Speed 2 gives 30 + 1 = 31; speed 2 at time scale 0.5 gives 60 + 1 =
        // 61.
        int ExpectedFrames;
    };
    // Duration 0.2 s, every particle living exactly 1 s: 60 frames at speed 1.
    const Case cases[] = {{1.0f, 1.0f, 61}, {2.0f, 1.0f, 31}, {0.5f, 1.0f, 121}, {2.0f, 0.5f, 61}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << c.Speed << ", time scale " << c.TimeScale);
        ParticleSystem& system = MakeBurst(10);
        system.StartLifetime = {1.0f, 1.0f};
        system.SimulationSpeed = c.Speed;
        Time::SetTimeScale(c.TimeScale);
        system.Play();
        EXPECT_NEAR(FramesUntilStopped(system), c.ExpectedFrames, 1);
        // The scale is global, so it must be back at 1 before the next case, which sets its own,
        // and before later tests.
        Time::SetTimeScale(1.0f);
        TheEngine.Step(Frame);
    }
}

// Frozen game time (a panel over the game) holds every particle where it is; a burst that is
// due still comes out, and the effect goes on when time runs again.
TEST_F(ParticleSystemTest, FrozenTimeHoldsTheParticlesButNotADueBurst)
{
    ParticleSystem& system = MakeBurst(12);
    Time::SetTimeScale(0.0f);
    system.Play();
    TheEngine.Step(Frame);
    ASSERT_EQ(system.GetParticleCount(), 12);
    // A copy, because GetParticles shows the live buffer and comparing that with itself would
    // prove nothing.
    const std::vector<Particle> held(system.GetParticles().begin(), system.GetParticles().end());
    TheEngine.RunFrames(30, Frame);
    ASSERT_EQ(system.GetParticleCount(), 12);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(system.GetParticles()[i].Position, held[i].Position);
        // Particles are born with age 0, and frozen frames add exactly nothing to it.
        EXPECT_EQ(system.GetParticles()[i].Age, 0.0f);
    }
    Time::SetTimeScale(1.0f);
    TheEngine.Step(Frame);
    EXPECT_GT(system.GetParticles()[0].Age, 0.0f);
    // At most 1 s of life, or 60 frames, is left after the freeze, so the 31 frozen frames did not
    // count towards it.
    EXPECT_LT(FramesUntilStopped(system), 61);
}

TEST_F(ParticleSystemTest, RateEmitsOnlyDuringTheDurationUnlessLooping)
{
    ParticleSystem& once = MakeBurst(0);
    once.RateOverTime = 60.0f;
    once.Duration = 0.5f;
    // Lives of 5 s outlast the 2 s run, so no particle dies and the count equals the number
    // emitted.
    once.StartLifetime = {5.0f, 5.0f};
    ParticleSystem& looping = MakeBurst(0);
    looping.RateOverTime = 60.0f;
    looping.Duration = 0.5f;
    looping.StartLifetime = {5.0f, 5.0f};
    looping.bLooping = true;
    once.Play();
    looping.Play();

    // 60 per second for 0.5 s makes 30. The extra half frame keeps rounding from ending the run a
    // step early.
    TheEngine.RunUntilGameTime(0.5 + Frame / 2, Frame);
    EXPECT_NEAR(once.GetParticleCount(), 30, 1);
    EXPECT_FALSE(once.IsEmitting());
    const int emitted = once.GetParticleCount();
    TheEngine.RunUntilGameTime(2.0, Frame);
    EXPECT_EQ(once.GetParticleCount(), emitted);
    EXPECT_TRUE(once.IsPlaying()); // its particles still live
    EXPECT_TRUE(looping.IsEmitting());
    // The looping system emits through all four 0.5 s cycles: 60 * 2.0 = 120.
    EXPECT_NEAR(looping.GetParticleCount(), 120, 3);
}

TEST_F(ParticleSystemTest, LoopingRepeatsTheBurstEachCycle)
{
    ParticleSystem& system = MakeBurst(4);
    system.bLooping = true;
    system.Duration = 0.25f;
    system.StartLifetime = {10.0f, 10.0f};
    system.Play();
    // Cycles start at 0, 0.25, 0.5 and 0.75 s, so four bursts of 4 make 16. The target lies half a
    // frame short of 1 s, where a fifth would start.
    TheEngine.RunUntilGameTime(1.0 - Frame / 2, Frame);
    EXPECT_EQ(system.GetParticleCount(), 16);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesTheParticles)
{
    ParticleSystem& system = MakeBurst(8);
    system.RateOverTime = 100.0f;
    system.Duration = 5.0f;
    system.Play();
    TheEngine.RunFrames(3, Frame);
    const int alive = system.GetParticleCount();
    // Without the argument, Stop ends emission but lets living particles run out, so the system
    // still counts as playing.
    system.Stop();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    TheEngine.Step(Frame);
    // At 100 per second a frame would add one or two particles, and none is old enough to die, so
    // an equal count shows that emission ended.
    EXPECT_EQ(system.GetParticleCount(), alive);
    system.Stop(true);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesStartOnTheShapeAndFallWithGravity)
{
    ParticleSystem& sphere = MakeBurst(200);
    sphere.ShapeRadius = 0.5f;
    sphere.StartSpeed = {2.0f, 2.0f};
    sphere.GetTransform().SetPosition({3, 4, 5});
    ParticleSystem& cone = MakeBurst(200);
    cone.Shape = ParticleShape::Cone;
    cone.ConeAngle = 20.0f;
    cone.ShapeRadius = 0.0f;
    cone.StartSpeed = {1.0f, 1.0f};
    cone.Gravity = {0, -10, 0};
    cone.GetTransform().SetEulerAngles({0, 90, 0}); // forward is world +X
    sphere.Play();
    cone.Play();
    // One step only: particles are checked in the frame of their birth, before speed and gravity
    // have moved them off the shape or bent their direction.
    TheEngine.Step(Frame);
    for (const Particle& p : sphere.GetParticles())
    {
        EXPECT_LE(glm::distance(p.Position, glm::vec3(3, 4, 5)), 0.5f + 1e-4f);
        EXPECT_NEAR(glm::length(p.Velocity), 2.0f, 1e-4f);
    }
    // A direction lies within 20 degrees of the axis when its dot product with the axis is at
    // least cos 20, about 0.94.
    const float cosLimit = std::cos(glm::radians(20.0f)) - 1e-4f;
    for (const Particle& p : cone.GetParticles())
    {
        EXPECT_GE(glm::dot(glm::normalize(p.Velocity), glm::vec3(1, 0, 0)), cosLimit);
    }
    const float before = cone.GetParticles()[0].Velocity.y;
    TheEngine.Step(0.1f);
    // Gravity of -10 over 0.1 s changes the vertical speed by -1.
    EXPECT_NEAR(cone.GetParticles()[0].Velocity.y, before - 1.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, SizeAndAlphaFollowTheLifetimeCurves)
{
    ParticleSystem& system = MakeBurst(1);
    system.StartSize = {2.0f, 2.0f};
    system.StartLifetime = {1.0f, 1.0f};
    system.SizeOverLifetime = {1.0f, 0.0f};
    system.AlphaOverLifetime = {1.0f, 0.5f};
    // Both start colours are equal, so the alpha is 0.8 whichever way a particle's colour is
    // picked from them.
    system.StartColor = system.StartColorAlt = {1, 1, 1, 0.8f};
    system.Play();
    TheEngine.Step(Frame);
    // The first step spawned the particle at age 0; this one brings it to half of its 1 s life.
    // Size is then 2 * 0.5 = 1, and the alpha curve gives 0.75 between 1 and 0.5.
    TheEngine.Step(0.5f);
    const Particle& p = system.GetParticles().at(0);
    EXPECT_NEAR(system.DrawnSize(p), 1.0f, 1e-4f);
    EXPECT_NEAR(system.DrawnAlpha(p), 0.8f * 0.75f, 1e-4f);
}

TEST_F(ParticleSystemTest, TheBufferCapsTheParticleCount)
{
    ParticleSystem& system = MakeBurst(500);
    system.MaxParticles = 64;
    system.Play();
    TheEngine.Step(Frame);
    // The burst asks for 500, and what does not fit into the 64 places is dropped.
    EXPECT_EQ(system.GetParticleCount(), 64);
}

TEST_F(ParticleSystemTest, EnablingPlaysWhenAskedTo)
{
    ParticleSystem& system = MakePooledBurst(3);
    SceneObject& object = system.GetSceneObject();
    // No Play call is needed: activating the object starts the system, as bPlayOnEnable is on by
    // default.
    object.SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
    TheEngine.Step(Frame);
    EXPECT_EQ(system.GetParticleCount(), 3);
    object.SetActive(false);
    TheEngine.RunFrames(100, Frame);
    EXPECT_EQ(system.GetParticleCount(), 3); // inactive: not simulated

    system.bPlayOnEnable = false;
    // Ends the first run, so that the last check sees only what enabling does with the flag off.
    system.Stop(true);
    object.SetActive(true);
    EXPECT_FALSE(system.IsPlaying());
}

// A pooled effect spends most of its life stopped: it is walked each frame only while it
// plays, and every hand-out plays it again.
TEST_F(ParticleSystemTest, OnlyAPlayingSystemIsWalkedAndEachReplayRunsAgain)
{
    ParticleSystem& system = MakePooledBurst(4);
    SceneObject& object = system.GetSceneObject();
    system.Duration = 0.1f;
    system.StartLifetime = {0.2f, 0.2f};
    EXPECT_FALSE(system.IsUpdateEnabled());
    for (int use = 0; use < 3; ++use)
    {
        SCOPED_TRACE(use);
        object.SetActive(true);
        EXPECT_TRUE(system.IsUpdateEnabled());
        TheEngine.Step(Frame);
        EXPECT_EQ(system.GetParticleCount(), 4);
        // A result below the limit of 60 means the system stopped by itself; a 0.2 s life needs
        // only about 12 frames.
        EXPECT_LT(FramesUntilStopped(system, 60), 60);
        EXPECT_FALSE(system.IsUpdateEnabled());
        object.SetActive(false);
    }
    // Played by hand while live, and stopped by hand.
    object.SetActive(true);
    // Lets the play started by activation finish, so the Play below has to switch updating on
    // again for an object that is already live.
    TheEngine.RunFrames(60, Frame);
    system.Play();
    TheEngine.Step(Frame);
    EXPECT_EQ(system.GetParticleCount(), 4);
    system.Stop(true);
    EXPECT_FALSE(system.IsUpdateEnabled());
}

TEST_F(ParticleSystemTest, PresetsPlayOnceAndFinish)
{
    struct Case
    {
        const char* Name;
        std::function<void(ParticleSystem&)> Configure;
    };
    const glm::vec4 color{1.0f, 0.6f, 0.1f, 1.0f};
    const Case cases[] = {
        {"merge burst", [&](ParticleSystem& s) { ParticlePresets::MergeBurst(s, color); }},
        {"bomb blast", [&](ParticleSystem& s) { ParticlePresets::BombBlast(s, color, {0.3f, 0.3f, 0.3f, 1.0f}); }},
        {"doubler sparkle", [&](ParticleSystem& s) { ParticlePresets::DoublerSparkle(s, color); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The preset is applied to a stopped, seeded system and brings its own emission settings
        // in place of the empty burst.
        ParticleSystem& system = MakeBurst(0);
        c.Configure(system);
        EXPECT_FALSE(system.bLooping);
        system.Play();
        TheEngine.Step(Frame);
        EXPECT_GT(system.GetParticleCount(), 0);
        EXPECT_EQ(system.GetParticles()[0].Color.a, color.a);
        // A particle may be emitted at the very end of the duration and still live the longest
        // lifetime, so the two add up.
        const float longest = system.Duration + system.StartLifetime.Max;
        EXPECT_LE(FramesUntilStopped(system), static_cast<int>(longest / Frame) + 2);
        EXPECT_FALSE(system.IsPlaying());
    }
}

TEST_F(ParticleSystemTest, AZeroDurationIsLoggedAndEmitsNothing)
{
    // Must exist before Play, which is where the warning is logged.
    LogCapture log;
    ParticleSystem& system = MakeBurst(5);
    system.Duration = 0.0f;
    system.Play();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "ParticleSystem: a duration of 0 or less emits nothing"));
    TheEngine.Step(Frame);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}
