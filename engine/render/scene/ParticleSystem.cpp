/*
 * Simulates a pool of short-lived particles on the CPU. Play() seeds the random source and starts
 * a cycle, then Update() passes scaled frame time to Advance(), which ages and moves the live
 * particles before Emit() adds new ones. Emission ends with the cycle or with Stop(), but the
 * system keeps updating until the last particle has died. The drawn size and alpha are worked out
 * on request from a particle's age and are not stored.
 */
#include "engine/render/scene/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace tessel
{
namespace
{
// Emission per frame is capped, so a long frame cannot flood the buffer in one go.
constexpr int MaxEmitPerFrame = 4096;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// A uniform height z with a uniform angle around the axis spreads directions evenly over the
// sphere. The max() keeps rounding from giving sqrt a negative value.
glm::vec3 RandomUnitVector(Random& random)
{
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}
} // namespace

ParticleSystem::ParticleSystem()
{
    Particles.reserve(static_cast<std::size_t>(MaxParticles));
    SetUpdateEnabled(false);
}

// The live particles, random source and cycle progress are left out of the list, so a copy starts
// empty and has to be played itself.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), Duration(other.Duration), bLooping(other.bLooping), bPlayOnEnable(other.bPlayOnEnable),
      SimulationSpeed(other.SimulationSpeed), MaxParticles(other.MaxParticles), BurstCount(other.BurstCount),
      RateOverTime(other.RateOverTime), StartSpeed(other.StartSpeed), StartSize(other.StartSize),
      StartLifetime(other.StartLifetime), StartColor(other.StartColor), StartColorAlt(other.StartColorAlt),
      Gravity(other.Gravity), SizeOverLifetime(other.SizeOverLifetime), AlphaOverLifetime(other.AlphaOverLifetime),
      Shape(other.Shape), ShapeRadius(other.ShapeRadius), ConeAngle(other.ConeAngle), Blend(other.Blend),
      Seed(other.Seed)
{
    Particles.reserve(static_cast<std::size_t>(std::max(0, MaxParticles)));
    SetUpdateEnabled(false);
}

void ParticleSystem::SetPlaying(bool bIsPlaying)
{
    bPlaying = bIsPlaying;
    // Only a playing system has anything to do in a frame: the others (most of an effect
    // pool's copies) stay off the frame's walk.
    SetUpdateEnabled(bIsPlaying);
}

// Restarts the cycle but does not clear Particles, so those of an earlier run live on beside the
// new ones.
void ParticleSystem::Play()
{
    if (Duration <= 0.0f)
    {
        Log::Warning("ParticleSystem: a duration of 0 or less emits nothing", this);
    }
    // A non-zero Seed repeats the same random sequence on every Play(); zero joins two 32-bit
    // global draws into a fresh 64-bit seed.
    Source.Seed(Seed != 0 ? Seed : (static_cast<std::uint64_t>(Random::Global().NextU32()) << 32) |
                                       Random::Global().NextU32());
    Particles.reserve(static_cast<std::size_t>(std::max(0, MaxParticles)));
    CycleTime = 0.0f;
    EmitCarry = 0.0f;
    SetPlaying(true);
    bEmitting = Duration > 0.0f;
    bBurstDue = bEmitting;
}

void ParticleSystem::Stop(bool bClear)
{
    bEmitting = false;
    bBurstDue = false;
    if (bClear)
    {
        Particles.clear();
        SetPlaying(false);
    }
    else if (Particles.empty())
    {
        // With particles still alive the system stays playing, and Advance() switches it off after
        // the last one dies.
        SetPlaying(false);
    }
}

void ParticleSystem::OnEnable()
{
    if (bPlayOnEnable)
    {
        Play();
    }
}

void ParticleSystem::Update()
{
    if (bPlaying)
    {
        // A negative speed counts as 0, so ages never run backwards.
        Advance(Time::DeltaTime() * std::max(0.0f, SimulationSpeed));
    }
}

void ParticleSystem::Advance(float seconds)
{
    // A frame of frozen game time (a panel over the game) ages and moves nothing, and every
    // particle is younger than its lifetime after the last advance: only a burst due or a
    // carried emission has anything to do.
    if (seconds == 0.0f && !bBurstDue && EmitCarry < 1.0f)
    {
        return;
    }
    // Age and move the live particles; the dead ones leave by swapping with the last.
    for (std::size_t i = 0; i < Particles.size();)
    {
        Particle& p = Particles[i];
        p.Age += seconds;
        if (p.Age >= p.Lifetime)
        {
            // The index stays put because the particle moved into this slot has not been aged yet.
            p = Particles.back();
            Particles.pop_back();
            continue;
        }
        // Velocity changes first, so the position step already uses this frame's gravity.
        p.Velocity += Gravity * seconds;
        p.Position += p.Velocity * seconds;
        ++i;
    }

    if (bEmitting)
    {
        int toEmit = 0;
        if (bBurstDue)
        {
            toEmit += BurstCount;
            bBurstDue = false;
        }
        const float cycleEnd = CycleTime + seconds;
        // Only time inside the cycle emits: with Duration 1, CycleTime 0.9 and a step of 0.2, it
        // is 0.1 s.
        const float emitting = std::max(0.0f, std::min(cycleEnd, Duration) - CycleTime);
        EmitCarry += RateOverTime * emitting;
        // The fraction is carried over: 50 per second over 0.03 s gives 1.5, so one is emitted and
        // 0.5 waits. Taking the minimum before the cast also keeps a huge carry within int range.
        const int fromRate = static_cast<int>(std::min(EmitCarry, static_cast<float>(MaxEmitPerFrame)));
        EmitCarry -= static_cast<float>(fromRate);
        toEmit += fromRate;
        Emit(std::min(toEmit, MaxEmitPerFrame));
        CycleTime = cycleEnd;
        if (CycleTime >= Duration)
        {
            if (bLooping && Duration > 0.0f)
            {
                // Keeps the overshoot, so 1.1 in a cycle of 1 goes on from 0.1; the new burst
                // waits for the next Advance().
                CycleTime = std::fmod(CycleTime, Duration);
                bBurstDue = true;
            }
            else
            {
                bEmitting = false;
            }
        }
    }
    if (!bEmitting && Particles.empty())
    {
        SetPlaying(false);
    }
}

void ParticleSystem::Emit(int count)
{
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.GetPosition();
    const glm::quat rotation = transform.GetRotation();
    // Particles beyond the room left are dropped, not postponed: with 95 of 100 alive, a request
    // for 20 adds 5.
    const int room = std::max(0, MaxParticles - static_cast<int>(Particles.size()));
    count = std::min(count, room);
    for (int i = 0; i < count; ++i)
    {
        Particle p;
        glm::vec3 offset(0.0f);
        glm::vec3 direction(0.0f, 0.0f, 1.0f);
        if (Shape == ParticleShape::Sphere)
        {
            direction = RandomUnitVector(Source);
            // The cube root fills the ball evenly: a draw of 0.125 lands at half the radius, which
            // encloses an eighth of the volume.
            offset = direction * (ShapeRadius * std::cbrt(Source.Value()));
        }
        else
        {
            const float spin = Source.Range(0.0f, glm::two_pi<float>());
            // The square root does the same for a disc: a draw of 0.25 gives half the radius, a
            // quarter of the area.
            const float disc = ShapeRadius * std::sqrt(Source.Value());
            offset = glm::vec3(std::cos(spin) * disc, std::sin(spin) * disc, 0.0f);
            // Uniform over the cone's cap.
            const float cosMax = std::cos(glm::radians(std::clamp(ConeAngle, 0.0f, 180.0f)));
            // ConeAngle is measured from the axis to the edge: at 60 degrees cosMax is 0.5, and a
            // draw of 0.5 gives a cosine of 0.75.
            const float cosTheta = Lerp(1.0f, cosMax, Source.Value());
            const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            const float around = Source.Range(0.0f, glm::two_pi<float>());
            direction = glm::vec3(std::cos(around) * sinTheta, std::sin(around) * sinTheta, cosTheta);
        }
        // Placed once at birth, so later moves of the transform do not drag live particles along.
        p.Position = origin + rotation * offset;
        p.Velocity = rotation * direction * Source.Range(StartSpeed.Min, StartSpeed.Max);
        p.Size = Source.Range(StartSize.Min, StartSize.Max);
        // The floor keeps the age divisions in DrawnSize() and DrawnAlpha() away from zero.
        p.Lifetime = std::max(1e-4f, Source.Range(StartLifetime.Min, StartLifetime.Max));
        const float mix = Source.Value();
        p.Color = StartColor + (StartColorAlt - StartColor) * mix;
        Particles.push_back(p);
    }
}

// Min is the factor at birth and Max the one at death, so Min may be the larger: size 0.2 going
// from 1 to 0 is 0.15 after a quarter of the lifetime.
float ParticleSystem::DrawnSize(const Particle& particle) const
{
    const float t = std::clamp(particle.Age / particle.Lifetime, 0.0f, 1.0f);
    return particle.Size * Lerp(SizeOverLifetime.Min, SizeOverLifetime.Max, t);
}

float ParticleSystem::DrawnAlpha(const Particle& particle) const
{
    const float t = std::clamp(particle.Age / particle.Lifetime, 0.0f, 1.0f);
    return std::clamp(particle.Color.a * Lerp(AlphaOverLifetime.Min, AlphaOverLifetime.Max, t), 0.0f, 1.0f);
}
} // namespace tessel
