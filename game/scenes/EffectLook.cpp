#include "game/scenes/EffectLook.h"

#include "engine/render/scene/ParticlePresets.h"
#include "engine/render/scene/ParticleSystem.h"

#include <string>

namespace tessel::game
{
namespace
{
// Every effect emits in its first moments only; what keeps it on screen afterwards is
// its particles' lifetimes, each kept below the effect's lifetime in EffectLook.
constexpr float BurstDuration = 0.1f;

// The floor is light, so sparks are alpha blended in strong colours (added light would
// vanish into it); only the short flashes add light.
const glm::vec4 MergeSparkColor{1.0f, 0.74f, 0.16f, 1.0f};
const glm::vec4 MergeSparkColorAlt{1.0f, 0.42f, 0.34f, 1.0f};
const glm::vec4 FlashColor{1.0f, 0.95f, 0.75f, 0.6f};
const glm::vec4 BlastColor{1.0f, 0.55f, 0.16f, 1.0f};
const glm::vec4 SmokeColor{0.24f, 0.21f, 0.24f, 0.9f};
const glm::vec4 BlastFlashColor{1.0f, 0.86f, 0.52f, 1.0f};
const glm::vec4 DoublerSparkColor{1.0f, 0.76f, 0.12f, 1.0f};
const glm::vec4 DoublerSparkColorAlt{1.0f, 0.92f, 0.50f, 1.0f};
const glm::vec4 DoublerFlashColor{1.0f, 0.85f, 0.4f, 0.6f};

// Cone emitters are turned to fly up: particles sent downward would cut through the
// floor, where the depth test slices the soft discs with a hard line.
constexpr glm::vec3 UpwardEuler{-90.0f, 0.0f, 0.0f};

ParticleSystem& AddSystem(Scene& scene, SceneObject& root, std::string name, bool bUpward = false)
{
    SceneObject& child = scene.CreateTemplate(std::move(name));
    child.GetTransform().SetParent(&root.GetTransform(), false);
    if (bUpward)
    {
        child.GetTransform().SetLocalEulerAngles(UpwardEuler);
    }
    ParticleSystem* system = child.AddComponent<ParticleSystem>();
    system->bPlayOnEnable = true;
    return *system;
}

// A few big soft discs that swell and fade within a fifth of a second: the pop.
void MakeFlash(ParticleSystem& flash, const glm::vec4& color, float size, float lifetime)
{
    flash.Duration = BurstDuration;
    flash.bLooping = false;
    flash.MaxParticles = 4;
    flash.BurstCount = 3;
    flash.RateOverTime = 0.0f;
    flash.StartSpeed = {0.0f, 0.2f};
    flash.StartSize = {size * 0.8f, size};
    flash.StartLifetime = {lifetime * 0.7f, lifetime};
    flash.StartColor = color;
    flash.StartColorAlt = color;
    flash.Gravity = glm::vec3(0.0f);
    flash.SizeOverLifetime = {0.6f, 1.5f};
    flash.AlphaOverLifetime = {1.0f, 0.0f};
    flash.Shape = ParticleShape::Sphere;
    flash.ShapeRadius = 0.0f;
    flash.Blend = BlendMode::Additive;
}
} // namespace

SceneObject& BuildMergeEffectTemplate(Scene& scene)
{
    SceneObject& root = scene.CreateTemplate("MergeVFX");
    ParticleSystem& sparks = AddSystem(scene, root, "Sparks", true);
    ParticlePresets::MergeBurst(sparks, MergeSparkColor);
    sparks.Duration = BurstDuration; // lifetimes up to 0.7 s
    sparks.StartColorAlt = MergeSparkColorAlt;
    sparks.Blend = BlendMode::Alpha;
    sparks.BurstCount = 36;
    sparks.StartSize = {0.35f, 0.6f};
    sparks.SizeOverLifetime = {1.0f, 0.4f};
    sparks.StartSpeed = {3.0f, 6.0f};
    sparks.Shape = ParticleShape::Cone;
    sparks.ConeAngle = 70.0f;
    MakeFlash(AddSystem(scene, root, "Flash"), FlashColor, 1.3f, 0.16f);
    return root;
}

SceneObject& BuildBombEffectTemplate(Scene& scene)
{
    SceneObject& root = scene.CreateTemplate("BombVFX");
    ParticleSystem& blast = AddSystem(scene, root, "Blast", true);
    ParticlePresets::BombBlast(blast, BlastColor, SmokeColor);
    blast.Duration = BurstDuration;
    blast.StartLifetime = {0.45f, 1.0f}; // the preset's smoke lingers past a second
    blast.StartSpeed = {3.0f, 7.0f};
    blast.Shape = ParticleShape::Cone;
    blast.ConeAngle = 80.0f;
    blast.Gravity = {0.0f, -2.0f, 0.0f};
    MakeFlash(AddSystem(scene, root, "Flash"), BlastFlashColor, 2.4f, 0.2f);
    return root;
}

SceneObject& BuildDoublerEffectTemplate(Scene& scene)
{
    SceneObject& root = scene.CreateTemplate("DoublerVFX");
    ParticleSystem& glints = AddSystem(scene, root, "Glints");
    ParticlePresets::DoublerSparkle(glints, DoublerSparkColor);
    glints.Duration = 0.45f; // emitting for 0.45 s, lifetimes up to 0.8 s
    glints.BurstCount = 24;
    glints.StartColorAlt = DoublerSparkColorAlt;
    glints.Blend = BlendMode::Alpha;
    glints.StartSize = {0.28f, 0.5f};
    glints.StartSpeed = {0.8f, 2.2f};
    MakeFlash(AddSystem(scene, root, "Flash"), DoublerFlashColor, 1.4f, 0.18f);
    return root;
}
} // namespace tessel::game
