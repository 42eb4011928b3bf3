#pragma once
// One side's view of a touching pair after a physics step: the collider of this side, the
// collider of the other side and where they touch. The pointers are valid during the
// callback that receives the contact only; keep a Handle to keep a reference.
#include <glm/glm.hpp>

namespace tessel
{
class Collider;
class Rigidbody;
class SceneObject;

struct Contact
{
    Collider* This = nullptr;
    Collider* Other = nullptr;
    glm::vec3 Point{0.0f};  // a contact point, world space
    glm::vec3 Normal{0.0f}; // unit normal from the other side toward this side

    Collider& GetOther() const { return *Other; }
    SceneObject& GetOtherObject() const;
    // The other side's body, or nullptr for a static collider.
    Rigidbody* GetOtherBody() const;
};
} // namespace tessel
