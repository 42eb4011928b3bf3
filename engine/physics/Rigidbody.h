#pragma once
// A physics body on its scene object, shaped by the object's first enabled collider (a body
// without one is a point that still moves). Placement follows the object's transform:
//  - before each step, a kinematic body takes its object's world position and rotation (a
//    teleport, no velocity), or the target of MovePosition/MoveRotation (moved with the
//    velocity that reaches it in one step); a dynamic body whose transform was moved by
//    code since the last step is teleported there;
//  - after each step, a dynamic body writes its world position and rotation back.
// The object's world scale scales the collider. A disabled body or an inactive object is
// out of the world; on the way out its velocities and pending forces are cleared, and on
// the way back it starts from its object's transform. Settings survive both.
// A body that stays below 0.1 units/s and 0.1 rad/s for 2 s sleeps (costs nothing, keeps
// its contacts) until something touches or pushes it. Works without a physics world too
// (values are kept; nothing moves).
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>

class btRigidBody;

namespace tessel
{
class Collider;
class PhysicsWorld;

enum class ForceMode
{
    Force,  // continuous: applied over the next physics step (change = v * step / mass)
    Impulse // at once: velocity changes by v / mass
};

// World axes about which a body may not turn.
enum RotationAxes : std::uint8_t
{
    FreezeNone = 0,
    FreezeX = 1u << 0,
    FreezeY = 1u << 1,
    FreezeZ = 1u << 2,
    FreezeAll = FreezeX | FreezeY | FreezeZ
};

class Rigidbody : public Component
{
public:
    Rigidbody();
    // Copies the settings and velocities; the copy has its own Bullet body.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float GetMass() const { return Mass; }
    void SetMass(float mass);
    // Linear drag: the velocity is divided by (1 + drag * step) each step.
    float GetDrag() const { return Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return AngularDrag; }
    void SetAngularDrag(float drag);
    bool IsKinematic() const { return bKinematic; }
    void SetKinematic(bool bIsKinematic);
    bool UsesGravity() const { return bUseGravity; }
    // A change wakes the body; setting the current value does nothing.
    void SetUseGravity(bool bUse);

    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about the world axes.
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    bool IsRotationFrozen() const { return FrozenAxes == FreezeAll; }
    void SetFreezeRotation(bool bFreeze) { SetFrozenAxes(bFreeze ? FreezeAll : FreezeNone); }
    std::uint8_t GetFrozenAxes() const { return FrozenAxes; }
    // Also stops any turning about the newly frozen axes.
    void SetFrozenAxes(std::uint8_t axes);

    // No effect on kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step. Dynamic: teleports there now.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // The body's world position (its shape's centre) as the simulation sees it.
    glm::vec3 GetWorldCenter() const;
    bool IsInWorld() const { return World != nullptr; }
    // In the world and asleep (see above).
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    // A parked body (see PhysicsWorld.h) leaves Bullet as soon as it is destroyed.
    void OnDestroy() override;

    // Engine side (used by the physics world).
    btRigidBody& GetBulletBody() const { return *Body; }
    // Serial of the body's latest entry into the world (names its contact pairs).
    std::uint32_t GetWorldEntry() const { return WorldEntry; }

private:
    friend class PhysicsWorld;
    friend class Collider;

    void ApplyMass();
    void ApplyGravity();
    void ApplyDamping();
    void ApplyCollisionFlags();
    // ApplyCollisionFlags when the shaping collider's trigger flag, friction or bounce
    // differ from those last applied (each step; Bullet's side is not read otherwise).
    void RefreshCollisionFlags()
    {
        const Collider* collider = ShapeCollider;
        if (!collider || collider != FlagsFrom || collider->GetMaterial() != AppliedMaterial)
        {
            ApplyCollisionFlags();
        }
    }
    void UseShapeOf(Collider* collider);
    void PushPlacement(bool bTeleport);
    void PullPlacement();
    void ClearMotion();
    void KeepFrozenAxes();
    void Wake();

    std::unique_ptr<btRigidBody> Body;
    PhysicsWorld* World = nullptr;
    // The object's transform, taken on entering the world (every step reads and writes it).
    Transform* Placement = nullptr;
    PhysicsWorld* ParkedIn = nullptr; // out of the world but still in its Bullet world
    Collider* ShapeCollider = nullptr;
    bool bShapeFollowsScale = false; // ShapeCollider gives the body its shape (it can be dynamic)
    // What ApplyCollisionFlags last gave Bullet, and from which collider.
    const Collider* FlagsFrom = nullptr;
    Collider::Material AppliedMaterial;
    float Mass = 1.0f;
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    bool bKinematic = false;
    bool bUseGravity = true;
    bool bHasMoveTarget = false;
    bool bAwakeLastStep = false;
    std::uint8_t FrozenAxes = FreezeNone;
    glm::vec3 MoveTargetPosition{0.0f};
    glm::quat MoveTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 PlacedPosition{0.0f}; // object's world placement last pushed or written back
    glm::quat PlacedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 PlacedScale{1.0f};
    // The transform's placement stamp when the Placed values were taken: while it is the same,
    // nothing moved the object and the world values need not be read again.
    std::uint64_t PlacedStamp = ~std::uint64_t{0};
    std::uint32_t WorldEntry = 0;
    bool bLeaving = false; // inside OnDisable
};
} // namespace tessel
