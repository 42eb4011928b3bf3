#pragma once
// The component every pooled copy carries: which pool it belongs to, its slot in that
// pool, when it was last enabled and, optionally, how long it stays out before it returns
// itself to its pool.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace tessel::game
{
class PoolObject : public tessel::Component
{
public:
    // Tag of the owning pool; set once when the copy is made.
    std::string PoolTag;
    // Index of the copy's slot in its pool's in-use array; 0, 1, 2, ... in creation order.
    std::int32_t PoolID = 0;
    // Time since the scene loaded when the copy was last enabled, seconds.
    float ActivationTime = 0.0f;
    // When above 0, the copy returns itself to its pool after being active this long (seconds).
    // Taken when the copy is enabled: a copy out without one is not visited each frame, and
    // one given a Lifetime while it is out counts it from when it is next handed out.
    float Lifetime = -1.0f;
    // Active time accumulated toward Lifetime; reset only when the lifetime runs out, so a
    // copy returned early resumes the count the next time it is handed out.
    float Timer = 0.0f;

    void Init(std::string tagToSet, std::int32_t idToSet);
    // "{tag} {id} Time: {activation time}".
    std::string ToString() const;

    void OnEnable() override;
    void Update() override;
};
} // namespace tessel::game
