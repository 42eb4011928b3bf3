#pragma once
// A particle effect. Play() starts it: a burst of `BurstCount` particles on the first
// frame of each cycle and `RateOverTime` particles per second while the cycle runs; a
// cycle lasts `Duration` seconds and repeats with `bLooping`. Without looping nothing is
// emitted after the duration, and the system stops playing once its last particle dies.
// Particles are simulated in world space in Update, by Time::DeltaTime() times
// `SimulationSpeed`; each one starts on the emitter's shape with a speed, size, lifetime
// and colour drawn from the ranges, falls with `Gravity`, and scales its size and alpha
// over its life. Random values come from the system's own source, reseeded at each Play()
// (from `Seed`, or from the engine's source when `Seed` is 0), so a seeded effect plays
// the same way every time. The scene renderer draws the particles as camera-facing soft
// discs, all systems of one blend mode in one instanced draw.
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/RenderDevice.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tessel
{
struct FloatRange
{
    float Min = 0.0f;
    float Max = 0.0f;
};

enum class ParticleShape : std::uint8_t
{
    Sphere, // from a ball of ShapeRadius, flying outward in every direction
    Cone    // from a disc of ShapeRadius, flying along local forward within ConeAngle
};

struct Particle
{
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    glm::vec4 Color{1.0f};
    float Size = 1.0f;
    float Age = 0.0f;
    float Lifetime = 1.0f;
};

class ParticleSystem final : public Component
{
public:
    ParticleSystem();
    // A copy has the same settings and is not playing; it starts on enable like any other.
    ParticleSystem(const ParticleSystem& other);
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    float Duration = 1.0f;
    bool bLooping = false;
    // Play() each time the component is enabled.
    bool bPlayOnEnable = true;
    float SimulationSpeed = 1.0f;
    int MaxParticles = 256;

    int BurstCount = 0;
    float RateOverTime = 10.0f;
    FloatRange StartSpeed{1.0f, 2.0f};
    FloatRange StartSize{0.1f, 0.2f};
    FloatRange StartLifetime{0.5f, 1.0f};
    // Each particle's colour is a random mix of these two.
    glm::vec4 StartColor{1.0f};
    glm::vec4 StartColorAlt{1.0f};
    // World units per second squared.
    glm::vec3 Gravity{0.0f};
    // Multipliers at birth (Min) and at death (Max), linear in between.
    FloatRange SizeOverLifetime{1.0f, 1.0f};
    FloatRange AlphaOverLifetime{1.0f, 0.0f};

    ParticleShape Shape = ParticleShape::Sphere;
    float ShapeRadius = 0.0f;
    // Half angle of the cone, degrees.
    float ConeAngle = 25.0f;
    BlendMode Blend = BlendMode::Additive;
    std::uint64_t Seed = 0;

    // Starts (or restarts) the effect from time 0, keeping particles already alive.
    void Play();
    // Ends emission; with `bClear` the live particles are removed too.
    void Stop(bool bClear = false);
    void Clear() { Particles.clear(); }
    // From Play() until stopped, or, without looping, until the duration has passed and
    // the last particle has died.
    bool IsPlaying() const { return bPlaying; }
    bool IsEmitting() const { return bPlaying && bEmitting; }
    int GetParticleCount() const { return static_cast<int>(Particles.size()); }
    const std::vector<Particle>& GetParticles() const { return Particles; }
    // Seconds of the current cycle (simulated time, already scaled).
    float GetTime() const { return CycleTime; }
    // Particle size and alpha now, after the over-lifetime curves.
    float DrawnSize(const Particle& particle) const;
    float DrawnAlpha(const Particle& particle) const;

    void OnEnable() override;
    void Update() override;

private:
    void SetPlaying(bool bIsPlaying);
    void Advance(float seconds);
    void Emit(int count);

    std::vector<Particle> Particles;
    Random Source;
    float CycleTime = 0.0f;
    float EmitCarry = 0.0f;
    bool bPlaying = false;
    bool bEmitting = false;
    bool bBurstDue = false;
};
} // namespace tessel
