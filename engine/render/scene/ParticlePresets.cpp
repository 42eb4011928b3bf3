/*
 * Fills in a particle system's settings for three one-shot effects. The functions only assign
 * fields: they neither start the system nor clear live particles, so the caller has to call Play()
 * or rely on play-on-enable. ConeAngle is left alone because the presets here use the sphere
 * shape, which does not read it.
 */
#include "engine/render/scene/ParticlePresets.h"

namespace tessel
{
void ParticlePresets::MergeBurst(ParticleSystem& system, const glm::vec4& color)
{
    system.Duration = 0.6f;
    system.bLooping = false;
    system.SimulationSpeed = 1.0f;
    system.MaxParticles = 64;
    system.BurstCount = 28;
    system.RateOverTime = 0.0f;
    system.StartSpeed = {2.0f, 5.0f};
    system.StartSize = {0.15f, 0.35f};
    system.StartLifetime = {0.35f, 0.7f};
    system.StartColor = color;
    // Half way to white, alpha included, so sparks vary between the given colour and a paler one.
    system.StartColorAlt = glm::mix(color, glm::vec4(1.0f), 0.5f);
    system.Gravity = {0.0f, -9.0f, 0.0f};
    system.SizeOverLifetime = {1.0f, 0.2f};
    system.AlphaOverLifetime = {1.0f, 0.0f};
    system.Shape = ParticleShape::Sphere;
    system.ShapeRadius = 0.3f;
    system.Blend = BlendMode::Additive;
}

void ParticlePresets::BombBlast(ParticleSystem& system, const glm::vec4& color, const glm::vec4& smokeColor)
{
    system.Duration = 0.8f;
    system.bLooping = false;
    system.SimulationSpeed = 1.0f;
    system.MaxParticles = 128;
    system.BurstCount = 70;
    system.RateOverTime = 0.0f;
    system.StartSpeed = {4.0f, 10.0f};
    system.StartSize = {0.3f, 0.9f};
    system.StartLifetime = {0.5f, 1.1f};
    system.StartColor = color;
    // Each particle keeps one random mix of the two colours for life; only its alpha changes with
    // age.
    system.StartColorAlt = smokeColor;
    system.Gravity = {0.0f, -4.0f, 0.0f};
    system.SizeOverLifetime = {1.0f, 1.8f};
    system.AlphaOverLifetime = {1.0f, 0.0f};
    system.Shape = ParticleShape::Sphere;
    system.ShapeRadius = 0.5f;
    system.Blend = BlendMode::Alpha;
}

void ParticlePresets::DoublerSparkle(ParticleSystem& system, const glm::vec4& color)
{
    system.Duration = 0.8f;
    system.bLooping = false;
    system.SimulationSpeed = 1.0f;
    system.MaxParticles = 64;
    system.BurstCount = 12;
    // Over 0.8 seconds this adds about 24 particles to the burst of 12, under the limit of 64.
    system.RateOverTime = 30.0f;
    system.StartSpeed = {0.4f, 1.4f};
    system.StartSize = {0.08f, 0.22f};
    system.StartLifetime = {0.4f, 0.8f};
    system.StartColor = color;
    system.StartColorAlt = glm::vec4(1.0f);
    system.Gravity = {0.0f, 1.5f, 0.0f};
    system.SizeOverLifetime = {0.6f, 1.2f};
    system.AlphaOverLifetime = {1.0f, 0.0f};
    system.Shape = ParticleShape::Sphere;
    system.ShapeRadius = 0.6f;
    system.Blend = BlendMode::Additive;
}
} // namespace tessel
