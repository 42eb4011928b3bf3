/*
 * Wraps one Bullet rigid body and keeps it in step with the component's settings, its collider's
 * shape and its object's transform. Setters store a value and pass it on through the Apply
 * methods, which are also rerun when the mass, the kinematic state or the shape changes.
 * PushPlacement carries the transform to Bullet and PullPlacement brings the simulated result
 * back, both recording what was placed so that later writes to the transform can be told apart.
 * Entering and leaving the world goes through PhysicsWorld, and a body out of the world may stay
 * parked in Bullet, so ParkedIn is checked apart from World.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessel
{
using bullet::ToBt;
using bullet::ToGlm;

namespace
{
constexpr float SleepingSpeed = 0.1f;
constexpr float SleepingSpin = 0.1f;

// One shared shape stands for "no shape", since a Bullet body needs one. ApplyMass recognises it
// by its address, so there must be just one instance.
btCollisionShape& EmptyShape()
{
    static btEmptyShape shape;
    return shape;
}

// Bullet's damping d scales the velocity by (1 - d)^dt per step; drag divides it by
// (1 + drag * dt). Both agree for the fixed step.
float DampingForDrag(float drag)
{
    // If the step were 0.02 and drag 1, perStep would be 1 / 1.02 = 0.9804 and the result 1 -
    // 0.9804^50 = 0.628; Bullet then computes (1 - 0.628)^0.02 = 0.9804 again. Negative drag
    // counts as 0 and gives no damping.
    const float dt = Time::FixedDeltaTime;
    const float perStep = 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// A frozen axis gets factor 0 and a free one 1: FreezeY alone gives (1, 0, 1).
btVector3 AngularFactor(std::uint8_t frozen)
{
    return btVector3((frozen & FreezeX) ? 0.0f : 1.0f, (frozen & FreezeY) ? 0.0f : 1.0f,
                     (frozen & FreezeZ) ? 0.0f : 1.0f);
}
// All three components +0: a rotation of it is +0 again, and subtracting that changes nothing.
bool IsPositiveZero(const glm::vec3& v)
{
    constexpr glm::vec3 zero{0.0f};
    // The bytes are compared because == would also accept -0.
    return std::memcmp(&v, &zero, sizeof(v)) == 0;
}
} // namespace

Rigidbody::Rigidbody()
{
    btRigidBody::btRigidBodyConstructionInfo info(Mass, nullptr, &EmptyShape(), btVector3(0, 0, 0));
    Body = std::make_unique<btRigidBody>(info);
    Body->setUserIndex2(0);
    Body->setSleepingThresholds(SleepingSpeed, SleepingSpin);
    ApplyMass();
    ApplyDamping();
    ApplyGravity();
}

// Copies the settings and the current velocities into a Bullet body of its own. The copy starts
// with the empty shape and takes over neither the collider link nor a pending move target.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), Mass(other.Mass), Drag(other.Drag), AngularDrag(other.AngularDrag),
      bKinematic(other.bKinematic), bUseGravity(other.bUseGravity), FrozenAxes(other.FrozenAxes)
{
    btRigidBody::btRigidBodyConstructionInfo info(Mass, nullptr, &EmptyShape(), btVector3(0, 0, 0));
    Body = std::make_unique<btRigidBody>(info);
    Body->setUserIndex2(0);
    Body->setSleepingThresholds(SleepingSpeed, SleepingSpin);
    ApplyMass();
    ApplyDamping();
    ApplyGravity();
    Body->setAngularFactor(AngularFactor(FrozenAxes));
    Body->setLinearVelocity(other.Body->getLinearVelocity());
    Body->setAngularVelocity(other.Body->getAngularVelocity());
}

Rigidbody::~Rigidbody()
{
    // Leaving the world can park the body, so the parked entry is dropped after this and not
    // before. Both must be done while Body still exists, as Bullet holds a raw pointer to it.
    if (World)
    {
        World->RemoveBody(*this);
    }
    if (ParkedIn)
    {
        ParkedIn->Unpark(*this);
    }
    // The collider may outlive this body, so its back pointer is cleared.
    if (ShapeCollider)
    {
        ShapeCollider->ShapeUser = nullptr;
        ShapeCollider = nullptr;
        bShapeFollowsScale = false;
    }
}

void Rigidbody::SetMass(float mass)
{
    // Written as a negated test so that NaN is refused along with zero and negative masses.
    if (!(mass > 0.0f))
    {
        Log::Error("A body's mass must be positive; it keeps its mass", this);
        return;
    }
    Mass = mass;
    ApplyMass();
    // Bullet stores gravity as a force, acceleration times mass, so it has to be set again after
    // each change of mass.
    ApplyGravity();
    Wake();
}

void Rigidbody::SetDrag(float drag)
{
    Drag = std::max(drag, 0.0f);
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag)
{
    AngularDrag = std::max(drag, 0.0f);
    ApplyDamping();
}

void Rigidbody::SetKinematic(bool bIsKinematic)
{
    if (bKinematic == bIsKinematic)
    {
        return;
    }
    bKinematic = bIsKinematic;
    // Switched in place: the body stays in the world and keeps its broadphase entry.
    Body->clearForces();
    // Bullet derives a kinematic body's velocity from the difference between its interpolation
    // transform and its current one. Making them equal keeps the switch from producing a false
    // speed.
    Body->setInterpolationWorldTransform(Body->getWorldTransform());
    bHasMoveTarget = false;
    ApplyMass();
    ApplyGravity();
    // A body turned kinematic stops at once; one turned dynamic goes on with the velocity Bullet
    // holds for it.
    if (bKinematic)
    {
        Body->setLinearVelocity(btVector3(0, 0, 0));
        Body->setAngularVelocity(btVector3(0, 0, 0));
    }
    Body->setInterpolationLinearVelocity(Body->getLinearVelocity());
    Body->setInterpolationAngularVelocity(Body->getAngularVelocity());
}

void Rigidbody::SetUseGravity(bool bUse)
{
    // Setting what is already set changes nothing, and does not wake a sleeping body (games
    // set it on every contact).
    if (bUse == bUseGravity)
    {
        return;
    }
    bUseGravity = bUse;
    ApplyGravity();
    Wake();
}

glm::vec3 Rigidbody::GetVelocity() const { return ToGlm(Body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const glm::vec3& velocity)
{
    Body->setLinearVelocity(ToBt(velocity));
    Wake();
}

glm::vec3 Rigidbody::GetAngularVelocity() const { return ToGlm(Body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity)
{
    // Spin about frozen axes is dropped here, because Bullet's setter stores the velocity without
    // applying the factors.
    Body->setAngularVelocity(ToBt(velocity) * AngularFactor(FrozenAxes));
    Wake();
}

void Rigidbody::SetFrozenAxes(std::uint8_t axes)
{
    FrozenAxes = static_cast<std::uint8_t>(axes & FreezeAll);
    const btVector3 factor = AngularFactor(FrozenAxes);
    Body->setAngularFactor(factor);
    // Spin already present about a newly frozen axis stops immediately.
    Body->setAngularVelocity(Body->getAngularVelocity() * factor);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode)
{
    if (bKinematic)
    {
        return;
    }
    // An impulse changes the velocity right away, while a force is gathered by Bullet and takes
    // effect in the next step.
    if (mode == ForceMode::Impulse)
    {
        Body->applyCentralImpulse(ToBt(force));
    }
    else
    {
        Body->applyCentralForce(ToBt(force));
    }
    Wake();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    if (bKinematic)
    {
        return;
    }
    if (mode == ForceMode::Impulse)
    {
        Body->applyTorqueImpulse(ToBt(torque));
        KeepFrozenAxes();
    }
    else
    {
        Body->applyTorque(ToBt(torque));
    }
    Wake();
}

// A dynamic body is teleported at once. A kinematic one only records a target, leaving its
// transform untouched here.
void Rigidbody::MovePosition(const glm::vec3& position)
{
    Transform& transform = GetTransform();
    if (!bKinematic)
    {
        transform.SetPosition(position);
        if (World)
        {
            PushPlacement(true);
            Wake();
        }
        return;
    }
    // The first move since the last target fills in the other half from the present transform.
    // MovePosition followed by MoveRotation therefore keeps both requests, in either order.
    if (!bHasMoveTarget)
    {
        MoveTargetRotation = transform.GetRotation();
        bHasMoveTarget = true;
    }
    MoveTargetPosition = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation)
{
    Transform& transform = GetTransform();
    if (!bKinematic)
    {
        transform.SetRotation(rotation);
        if (World)
        {
            PushPlacement(true);
            Wake();
        }
        return;
    }
    if (!bHasMoveTarget)
    {
        MoveTargetPosition = transform.GetPosition();
        bHasMoveTarget = true;
    }
    MoveTargetRotation = glm::normalize(rotation);
}

// This is the shape's centre as Bullet has it, which differs from the object's position by the
// rotated shape offset and does not show transform changes that were not pushed yet.
glm::vec3 Rigidbody::GetWorldCenter() const { return ToGlm(Body->getWorldTransform().getOrigin()); }

bool Rigidbody::IsSleeping() const { return World && !Body->isActive(); }

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->Reconcile(GetSceneObject());
    }
    else
    {
        Log::Warning("No physics world: the body is not simulated", this);
    }
}

void Rigidbody::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        // The flag is up only while Reconcile runs, marking this body as the one going out.
        bLeaving = true;
        world->Reconcile(GetSceneObject());
        bLeaving = false;
    }
    // Done after leaving, so a pooled body that returns does not carry on with its old speed,
    // forces or move target.
    ClearMotion();
}

void Rigidbody::OnDestroy()
{
    if (ParkedIn)
    {
        ParkedIn->Unpark(*this);
    }
}

void Rigidbody::ApplyMass()
{
    int flags = Body->getCollisionFlags();
    // A parked body stays out of the simulation whatever it is switched to (pooled copies
    // are made kinematic after they have gone back); it gets its state when it returns.
    const bool bParked = ParkedIn != nullptr;
    if (bKinematic)
    {
        Body->setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (!bParked)
        {
            Body->forceActivationState(DISABLE_DEACTIVATION);
        }
    }
    else
    {
        // A cube of side 1 has inertia m / 6 about each axis, so mass 3 gives 0.5.
        btVector3 inertia(Mass / 6.0f, Mass / 6.0f, Mass / 6.0f); // a unit box when shapeless
        btCollisionShape* shape = Body->getCollisionShape();
        if (shape && shape != &EmptyShape())
        {
            shape->calculateLocalInertia(Mass, inertia);
        }
        Body->setMassProps(Mass, inertia);
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        // Only the state set for kinematic bodies is undone, so a sleeping dynamic body is not
        // woken by a change of mass properties. It has to be forced, since Bullet's ordinary
        // setter refuses to leave DISABLE_DEACTIVATION.
        if (!bParked && Body->getActivationState() == DISABLE_DEACTIVATION)
        {
            Body->forceActivationState(ACTIVE_TAG);
        }
    }
    // Never Bullet's static kind: bodies stay in the moving set, so switching between
    // kinematic and dynamic needs no re-insertion.
    flags &= ~btCollisionObject::CF_STATIC_OBJECT;
    // The body's flags are read afresh because setMassProps itself raises the static flag for zero
    // mass; comparing with the value read at the top would miss that.
    if (flags != Body->getCollisionFlags())
    {
        Body->setCollisionFlags(flags);
        PhysicsWorld::NoteObjectsChanged();
    }
    Body->updateInertiaTensor();
}

void Rigidbody::ApplyGravity()
{
    if (bUseGravity && !bKinematic)
    {
        // With the flag set, Bullet's world does not overwrite the body's gravity when the body is
        // added or the world's gravity changes.
        Body->setFlags(Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        const glm::vec3 gravity = World ? World->GetGravity() : glm::vec3(0.0f, -9.81f, 0.0f);
        Body->setGravity(ToBt(gravity));
    }
    else
    {
        Body->setFlags(Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        Body->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::ApplyDamping() { Body->setDamping(DampingForDrag(Drag), DampingForDrag(AngularDrag)); }

void Rigidbody::ApplyCollisionFlags()
{
    int flags = Body->getCollisionFlags();
    const bool bTrigger = ShapeCollider && ShapeCollider->bIsTrigger;
    if (bTrigger)
    {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    else
    {
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    // Change is noted only when something differs, so repeated calls do not needlessly invalidate
    // the contact collection's view.
    if (flags != Body->getCollisionFlags() || Body->getUserIndex2() != (bTrigger ? 1 : 0))
    {
        Body->setCollisionFlags(flags);
        Body->setUserIndex2(bTrigger ? 1 : 0); // read by the contact collection
        PhysicsWorld::NoteObjectsChanged();
    }
    if (ShapeCollider)
    {
        Body->setFriction(ShapeCollider->Friction);
        Body->setRestitution(ShapeCollider->Bounce);
        AppliedMaterial = ShapeCollider->GetMaterial();
    }
    FlagsFrom = ShapeCollider;
}

// Switches the body to another collider's shape, or to the empty shape for null. A collider that
// cannot be dynamic is still linked, but the body gets the empty shape. The shape is swapped only
// while the body is out of Bullet, whether it was in the world or parked.
void Rigidbody::UseShapeOf(Collider* collider)
{
    if (collider == ShapeCollider)
    {
        return;
    }
    if (ShapeCollider)
    {
        ShapeCollider->ShapeUser = nullptr;
    }
    ShapeCollider = collider;
    bShapeFollowsScale = collider && collider->CanBeDynamic();
    btCollisionShape* shape = &EmptyShape();
    if (collider)
    {
        collider->ShapeUser = this;
        if (collider->CanBeDynamic())
        {
            shape = &collider->GetShape();
            collider->SyncShape(GetTransform().GetLossyScale());
        }
        else
        {
            Log::Error("This collider cannot shape a body; the body has no shape", collider);
        }
    }
    Body->setUserPointer(collider);
    PhysicsWorld::NoteObjectsChanged();
    // A new shape needs a new broadphase entry (pairs choose their algorithm by shape).
    PhysicsWorld* world = World;
    if (world)
    {
        world->BulletRemove(*this);
    }
    if (ParkedIn)
    {
        ParkedIn->Unpark(*this);
    }
    Body->setCollisionShape(shape);
    // Must follow setCollisionShape, as the inertia is computed from the shape in place.
    ApplyMass();
    ApplyCollisionFlags();
    if (world)
    {
        // Placed before it is added, so that the new broadphase entry is made at the right spot.
        PushPlacement(true);
        world->BulletAdd(*this);
    }
}

void Rigidbody::PushPlacement(bool bTeleport)
{
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.GetPosition();
    const glm::quat rotation = transform.GetRotation();
    const glm::vec3 scale = transform.GetLossyScale();
    const glm::vec3 center = ShapeCollider ? ShapeCollider->ShapeOffset(scale) : glm::vec3(0.0f);
    // Bullet's origin is the shape's centre: an unrotated object at (0, 2, 0) with centre (0, 0.5,
    // 0) is placed at (0, 2.5, 0). PullPlacement subtracts the same offset.
    const btTransform placed = bullet::MakeTransform(position + rotation * center, rotation);
    Body->setWorldTransform(placed);
    if (bTeleport)
    {
        // Without this, a jump would count as motion from the old place.
        Body->setInterpolationWorldTransform(placed);
    }
    PlacedPosition = position;
    PlacedRotation = rotation;
    PlacedScale = scale;
    PlacedStamp = transform.GetPlacementStamp();
}

void Rigidbody::PullPlacement()
{
    Transform& transform = *Placement; // only bodies in a world are written back
    const btTransform& placed = Body->getWorldTransform();
    const glm::quat rotation = ToGlm(placed.getRotation());
    // Uses the scale of the last push, so the offset taken off is the one that was added.
    const glm::vec3 center = ShapeCollider ? ShapeCollider->ShapeOffset(PlacedScale) : glm::vec3(0.0f);
    // A shape centred on its object (every cube) turns its offset into exactly nothing.
    const glm::vec3 origin = ToGlm(placed.getOrigin());
    const glm::vec3 position = IsPositiveZero(center) ? origin : origin - rotation * center;
    transform.SetPositionAndRotation(position, rotation);
    // The values written, and the stamp they got: until code writes the transform again,
    // the next step takes them as they are (see PushPlacements). Stamps only grow, so the
    // one just given is the newest along the parent chain.
    PlacedPosition = position;
    PlacedRotation = rotation;
    PlacedStamp = transform.GetChangeStamp();
}

void Rigidbody::ClearMotion()
{
    Body->setLinearVelocity(btVector3(0, 0, 0));
    Body->setAngularVelocity(btVector3(0, 0, 0));
    Body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    Body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    Body->clearForces();
    bHasMoveTarget = false;
}

void Rigidbody::KeepFrozenAxes()
{
    // Bullet scales the torque, not the resulting spin, by the axis factors: a turned body
    // would leak a little spin into its frozen axes.
    if (FrozenAxes != FreezeNone)
    {
        Body->setAngularVelocity(Body->getAngularVelocity() * AngularFactor(FrozenAxes));
    }
}

void Rigidbody::Wake()
{
    // Kinematic bodies never sleep in the world, and a body outside it must stay inert, so neither
    // is activated.
    if (!bKinematic && World)
    {
        Body->activate(true);
    }
}
} // namespace tessel
