/*
 * Builds the plane as a Bullet box from half extents, so 0.5 becomes 1 unit of thickness, whatever
 * the scale.
 */
#include "engine/physics/PlaneCollider.h"

#include "engine/physics/BulletConvert.h"

namespace tessel
{
std::unique_ptr<btCollisionShape> PlaneCollider::MakeShape() const
{
    return std::make_unique<btBoxShape>(btVector3(1000.0f, 0.5f, 1000.0f));
}

bool PlaneCollider::ResizeShape(btCollisionShape& shape, const glm::vec3& worldScale)
{
    (void)shape;
    (void)worldScale;
    return false;
}
} // namespace tessel
