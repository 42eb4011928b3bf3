#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"

#include <algorithm>

namespace tessel
{
namespace
{
constexpr float DefaultMargin = 0.04f;
} // namespace

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() const
{
    return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

bool BoxCollider::ResizeShape(btCollisionShape& shape, const glm::vec3& worldScale)
{
    const glm::vec3 half = glm::max(glm::abs(Size * worldScale) * 0.5f, glm::vec3(1e-6f));
    if (half == AppliedHalfExtents)
    {
        return false;
    }
    AppliedHalfExtents = half;
    // Resized in place (no new shape, so contact pairs and their caches stay valid). The
    // margin lies inside the box and shrinks with very small boxes.
    auto& box = static_cast<btBoxShape&>(shape);
    const float margin = std::min(DefaultMargin, 0.25f * std::min({half.x, half.y, half.z}));
    box.setMargin(margin);
    box.setImplicitShapeDimensions(bullet::ToBt(half) - btVector3(margin, margin, margin));
    return true;
}
} // namespace tessel
