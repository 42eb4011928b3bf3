#pragma once
// Base of everything the player launches (number cubes and perks): the physics body, the
// pop-out at the launch spot, following the finger, the launch impulse, and the way back
// to the object pool with an optional visual effect. The fields are set on the template.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CType.h"

#include <glm/glm.hpp>

#include <string>

namespace tessel::game
{
class CObject : public tessel::Component
{
public:
    // Pool tag of the effect shown by DestroyThisObject(true).
    std::string VFXName;
    // Offset of that effect from the object's world position.
    glm::vec3 VFXOffset{0.0f};
    CType Type = CType::CUBE;
    tessel::Handle<tessel::Rigidbody> RB;
    // True while the object waits at the launch spot, false once launched.
    bool bIsLoaded = false;

    bool bIsPerk() const { return Type != CType::CUBE; }

    // Kinematic, still, at local `touchPos`: the object follows the finger.
    void OnInputStarted(const glm::vec3& touchPos);

    // Back to the pool, first showing the VFXName effect when `bShowVFX`.
    virtual void DestroyThisObject(bool bShowVFX);
    // The launch: dynamic again, `StartForce` added as an impulse.
    virtual void OnInputEnded(const glm::vec3& StartForce);
    // Pops the object out at the launch spot (local origin of its parent).
    virtual void SetBasicParams();

    void RemapReferences(const tessel::CloneMap& map) override { map.Remap(RB); }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
};
} // namespace tessel::game
