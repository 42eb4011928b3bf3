#pragma once
// Placement of a scene object: local position, rotation (a quaternion) and scale relative
// to its parent, the parent and the ordered children. World values are derived from the
// parent chain on each read, level by level (translation, rotation, scale), without
// building matrices. Every change of local values or parent gets a new change stamp, so
// that a reader can tell cheaply whether a world placement may have changed since; the
// local and local-to-world matrices are kept and made again only when a stamp along the
// chain moved (renderers read them every frame, most of them unchanged). Euler angles are
// in degrees, applied about Z, then X, then Y (q = qY * qX * qZ), and read back in [0, 360).
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace tessel
{
class Transform final : public Component
{
public:
    Transform() = default;

    glm::vec3 GetLocalPosition() const { return LocalPosition; }
    void SetLocalPosition(const glm::vec3& position)
    {
        LocalPosition = position;
        Touch();
    }
    glm::quat GetLocalRotation() const { return LocalRotation; }
    void SetLocalRotation(const glm::quat& rotation)
    {
        LocalRotation = glm::normalize(rotation);
        Touch();
    }
    glm::vec3 GetLocalEulerAngles() const { return EulerFromQuat(LocalRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees)
    {
        LocalRotation = QuatFromEuler(degrees);
        Touch();
    }
    glm::vec3 GetLocalScale() const { return LocalScale; }
    void SetLocalScale(const glm::vec3& scale)
    {
        LocalScale = scale;
        Touch();
    }

    // Stamp of the latest change of this transform's own local values or parent; stamps
    // only grow, across all transforms.
    std::uint64_t GetChangeStamp() const { return ChangeStamp; }
    // The newest change stamp along the parent chain: as long as it stays the same, so does
    // the world placement.
    std::uint64_t GetPlacementStamp() const
    {
        std::uint64_t stamp = ChangeStamp;
        for (const Transform* t = Parent; t; t = t->Parent)
        {
            stamp = t->ChangeStamp > stamp ? t->ChangeStamp : stamp;
        }
        return stamp;
    }

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& position);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 GetEulerAngles() const { return EulerFromQuat(GetRotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // World scale, ignoring the skew a rotated, non-uniformly scaled parent would give.
    glm::vec3 GetLossyScale() const;

    glm::mat4 GetLocalMatrix() const { return LocalMatrix(); }
    glm::mat4 GetLocalToWorldMatrix() const { return WorldMatrix(); }
    // The same matrices by reference: valid until this transform or one above it changes.
    const glm::mat4& LocalMatrix() const;
    const glm::mat4& WorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }

    Transform* GetParent() const { return Parent; }
    // Re-parents (nullptr makes it a root of its scene). With `bWorldPositionStays` the world
    // placement is kept and the local values change; otherwise the local values are kept.
    void SetParent(Transform* parent, bool bWorldPositionStays = true);
    // Moves this transform to the end of its parent's children (drawn over its siblings).
    void SetAsLastSibling();
    int GetChildCount() const { return static_cast<int>(Children.size()); }
    Transform* GetChild(int index) const { return Children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& GetChildren() const { return Children; }
    // Makes room for `count` children, for objects that take children on and off in play
    // (an attachment hung under whichever object is in use); clones keep the room.
    void ReserveChildren(int count) { Children.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
    // The first direct child whose object has this name, or nullptr.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& GetRoot();

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    static glm::vec3 EulerFromQuat(const glm::quat& rotation);

private:
    friend class SceneObject;
    friend class Engine;

    void Touch() { ChangeStamp = ++LastStamp; }
    // This transform's local-to-world mapping of a point, and its inverse.
    glm::vec3 ToWorldPoint(const glm::vec3& local) const;
    glm::vec3 ToLocalPoint(const glm::vec3& world) const;

    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LocalScale{1.0f};
    Transform* Parent = nullptr;
    std::vector<Transform*> Children;
    std::uint64_t ChangeStamp = 0;
    static inline std::uint64_t LastStamp = 0;
    // The matrices last made and the stamps they were made at (NoStamp: never made).
    static constexpr std::uint64_t NoStamp = ~std::uint64_t{0};
    mutable std::uint64_t LocalMatrixStamp = NoStamp;
    mutable std::uint64_t WorldMatrixStamp = NoStamp;
    mutable glm::mat4 CachedLocalMatrix{1.0f};
    mutable glm::mat4 CachedWorldMatrix{1.0f};
};
} // namespace tessel
