/*
 * Links a collider's life and enabled state to the physics world, which decides in Reconcile how
 * the object's colliders are used. The shape is built on first demand, since the pure virtual
 * MakeShape cannot be called from the base constructor.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace tessel
{
Collider::Collider() = default;

// Only the settings are copied: the shape, the body and the world entry belong to the original.
Collider::Collider(const Collider& other)
    : Component(other), bIsTrigger(other.bIsTrigger), Friction(other.Friction), Bounce(other.Bounce)
{
}

Collider::~Collider()
{
    if (ShapeUser)
    {
        // The body must not keep a shape that is about to go.
        Rigidbody* user = ShapeUser;
        user->UseShapeOf(nullptr);
    }
    if (StaticWorld)
    {
        StaticWorld->SetStatic(*this, false);
    }
}

void Collider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->Reconcile(GetSceneObject());
    }
}

// bLeaving is set only during Reconcile, to mark this collider as going. With no current world,
// the body is detached directly.
void Collider::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        bLeaving = true;
        world->Reconcile(GetSceneObject());
        bLeaving = false;
    }
    else if (ShapeUser)
    {
        ShapeUser->UseShapeOf(nullptr);
    }
}

btCollisionShape& Collider::GetShape()
{
    if (!Shape)
    {
        Shape = MakeShape();
    }
    return *Shape;
}

} // namespace tessel
