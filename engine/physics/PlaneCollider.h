#pragma once
// A plane through the object's position, facing the object's up axis: the top face of a
// slab 2000 units wide and 1 unit thick (a box, so that boxes rest on it as steadily as on
// any box). Not scaled by the object. For the static field only: it cannot shape a body.
#include "engine/physics/Collider.h"

namespace tessel
{
class PlaneCollider : public Collider
{
public:
    PlaneCollider() = default;
    PlaneCollider(const PlaneCollider& other) = default;

    bool CanBeDynamic() const override { return false; }
    glm::vec3 ShapeOffset(const glm::vec3& worldScale) const override
    {
        (void)worldScale;
        return glm::vec3(0.0f, -0.5f, 0.0f);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    bool ResizeShape(btCollisionShape& shape, const glm::vec3& worldScale) override;
};
} // namespace tessel
