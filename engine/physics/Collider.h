#pragma once
// Base of the collision shapes of a scene object. On an object with an enabled Rigidbody the
// first enabled collider gives the body its shape (later ones are ignored); on an object
// without one every enabled collider is a static part of the world. The collider follows its
// object's world placement, and its size is multiplied by the object's world scale.
// Public fields may be changed at any time; they take effect at the next physics step.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <cstring>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace tessel
{
class PhysicsWorld;
class Rigidbody;

class Collider : public Component
{
public:
    ~Collider() override;

    bool bIsTrigger = false; // reports overlaps and pushes nothing
    float Friction = 0.6f;
    float Bounce = 0.0f; // restitution, 0 (no bounce) to 1

    // What of the fields above Bullet is given (a body's or a static object's flags,
    // friction and restitution); compared each step to tell when to give it again.
    struct Material
    {
        bool bTrigger = false;
        float Friction = 0.0f;
        float Bounce = 0.0f;
        friend bool operator==(const Material&, const Material&) = default;
    };
    Material GetMaterial() const { return {bIsTrigger, Friction, Bounce}; }

    // The enabled body this collider shapes, or nullptr (static collider or unused).
    Rigidbody* GetAttachedRigidbody() const { return ShapeUser; }

    void OnEnable() override;
    void OnDisable() override;

    // Offset of the shape's centre from the object's origin, in the object's local units.
    virtual glm::vec3 GetCenter() const { return glm::vec3(0.0f); }
    // Offset of the shape's centre in world units for the object's world scale.
    virtual glm::vec3 ShapeOffset(const glm::vec3& worldScale) const { return GetCenter() * worldScale; }
    // Whether the shape may move (a plane may not give a dynamic body its shape).
    virtual bool CanBeDynamic() const { return true; }

    // Engine side (used by the physics world).
    btCollisionShape& GetShape();
    // Brings the shape to the current size fields and world scale; true when it changed.
    // Asked every step for every body: the same size and scale as last time are told apart
    // here, bit for bit (cheaper than as numbers; a NaN or a zero of the other sign only
    // costs working the shape out again).
    bool SyncShape(const glm::vec3& worldScale)
    {
        const glm::vec3 size = SizeField ? *SizeField : glm::vec3(1.0f);
        if (bShapeSynced && std::memcmp(&size, &SyncedSize, sizeof(size)) == 0 &&
            std::memcmp(&worldScale, &SyncedScale, sizeof(worldScale)) == 0)
        {
            return false;
        }
        bShapeSynced = true;
        SyncedSize = size;
        SyncedScale = worldScale;
        return ResizeShape(Shape ? *Shape : GetShape(), worldScale);
    }
    // Serial of the static collider's latest entry into the world.
    std::uint32_t GetWorldEntry() const { return WorldEntry; }

protected:
    Collider();
    Collider(const Collider& other);
    virtual std::unique_ptr<btCollisionShape> MakeShape() const = 0;
    // Resizes `shape` (made by MakeShape) for a world scale; true when it changed.
    virtual bool ResizeShape(btCollisionShape& shape, const glm::vec3& worldScale) = 0;
    // The public field the shape's size follows besides the world scale, if any (a box's
    // Size); set by the subclass's constructors, never copied.
    const glm::vec3* SizeField = nullptr;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    std::unique_ptr<btCollisionShape> Shape;
    // What SyncShape last resized the shape for.
    glm::vec3 SyncedSize{0.0f};
    glm::vec3 SyncedScale{0.0f};
    bool bShapeSynced = false;
    std::unique_ptr<btCollisionObject> StaticObject; // while this is a static collider
    PhysicsWorld* StaticWorld = nullptr;              // world holding StaticObject
    Rigidbody* ShapeUser = nullptr;
    // What a static collider last gave Bullet: while its transform's placement stamp and
    // these stay the same, it is not placed again.
    std::uint64_t PlacedStamp = ~std::uint64_t{0};
    glm::vec3 PlacedScale{1.0f};
    glm::vec3 PlacedOffset{0.0f};
    Material PlacedMaterial;
    std::uint32_t WorldEntry = 0;
    bool bLeaving = false; // inside OnDisable
};
} // namespace tessel
