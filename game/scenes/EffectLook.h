#pragma once
// The visual effect templates shown when a launchable object goes: each a template root
// whose particle systems play when a copy is enabled and are all dead, drawing nothing,
// after the lifetime named below. The pool can take a copy back after that long.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace tessel::game
{
namespace EffectLook
{
// Seconds from enabling a copy until its last particle has died.
inline constexpr float MergeBurstLifetime = 1.0f;
inline constexpr float BombBlastLifetime = 1.3f;
inline constexpr float DoublerSparkleLifetime = 1.4f;
} // namespace EffectLook

// "MergeVFX": white and warm sparks bursting out and falling, with a quick soft flash;
// shown where a cube was merged away.
SceneObject& BuildMergeEffectTemplate(Scene& scene);
// "BombVFX": an orange fireball fading into dark smoke, with a bright flash.
SceneObject& BuildBombEffectTemplate(Scene& scene);
// "DoublerVFX": golden glints rising around the spot.
SceneObject& BuildDoublerEffectTemplate(Scene& scene);
} // namespace tessel::game
