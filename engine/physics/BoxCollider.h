#pragma once
// A box of `Size` (full edge lengths, object units) centred at `Center`.
#include "engine/physics/Collider.h"

namespace tessel
{
class BoxCollider : public Collider
{
public:
    BoxCollider() { SizeField = &Size; }
    // Copies the fields; the copy sizes its own shape.
    BoxCollider(const BoxCollider& other) : Collider(other), Size(other.Size), Center(other.Center)
    {
        SizeField = &Size;
    }

    glm::vec3 Size{1.0f};
    glm::vec3 Center{0.0f};

    glm::vec3 GetCenter() const override { return Center; }

protected:
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    bool ResizeShape(btCollisionShape& shape, const glm::vec3& worldScale) override;

private:
    glm::vec3 AppliedHalfExtents{-1.0f};
};
} // namespace tessel
