#pragma once
// The game's stock effects: each sets every emission and look setting of a particle
// system (not its transform, seed or play-on-enable flag). The systems do not loop.
#include "engine/render/scene/ParticleSystem.h"

namespace tessel
{
namespace ParticlePresets
{
// A short burst of sparks flying out and falling, for two cubes merging.
void MergeBurst(ParticleSystem& system, const glm::vec4& color);
// A big, fast blast that fades from `color` to `smokeColor`, for a bomb.
void BombBlast(ParticleSystem& system, const glm::vec4& color, const glm::vec4& smokeColor);
// Small glints that rise for a moment around the spot, for a doubler.
void DoublerSparkle(ParticleSystem& system, const glm::vec4& color);
} // namespace ParticlePresets
} // namespace tessel
