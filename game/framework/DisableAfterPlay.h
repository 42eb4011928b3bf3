#pragma once
// Ends a particle effect's object once the effect has played: each time it is enabled, and
// only with an effect set, AfterPlay runs (effect duration / simulation speed + Delay)
// seconds of game time later. AfterPlay gives the object back with PoolDestroy (to its pool
// when pooled, else destroyed) with bDestroy, and deactivates it otherwise. An effect that
// does not advance (speed 0 or less) never ends it.
#include "engine/core/Component.h"
#include "engine/render/scene/ParticleSystem.h"

namespace tessel::game
{
class DisableAfterPlay : public Component
{
public:
    Handle<ParticleSystem> PS;
    bool bDestroy = false;
    float Delay = 0.0f; // seconds

    void AfterPlay();

    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(PS); }
};
} // namespace tessel::game
