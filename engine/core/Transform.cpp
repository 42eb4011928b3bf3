#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tessel
{
namespace
{
float NormalizeDegrees(float degrees)
{
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 below, while 750 becomes 30.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
    {
        d += 360.0f;
    }
    // fmod of a value just below a multiple of 360 may round to 360 itself.
    return d >= 360.0f ? 0.0f : d;
}

// Most parents (a field's holder, a panel's root) are moved but neither turned nor scaled:
// carrying a point or a turn through them is the same arithmetic without the rotation and
// the division, whose results it gives exactly.
bool IsUnturnedAndUnscaled(const glm::quat& rotation, const glm::vec3& scale)
{
    return rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f &&
           scale == glm::vec3(1.0f);
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b)
{
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
    {
        // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN: (6, 5, 4)
        // by (2, 0, 4) is (3, 0, 1).
        r[i] = b[i] == 0.0f ? 0.0f : a[i] / b[i];
    }
    return r;
}
} // namespace

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: Z, then X, then Y. EulerFromQuat takes angles apart in this
    // same order, so the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& rotation)
{
    // M = Ry * Rx * Rz, so M[row 1][col 2] = -sin(x); glm indexes [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f)
    {
        // Both arguments carry the same factor cos(x), which is positive here and cancels out.
        // Near 90 degrees it nears 0 and the angles become noise, hence the limit above, reached
        // at about 89.7 degrees.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Looking straight up or down: Y and Z turn about the same axis; give it all to Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)), NormalizeDegrees(glm::degrees(z))};
}

const glm::mat4& Transform::LocalMatrix() const
{
    if (LocalMatrixStamp != ChangeStamp)
    {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), LocalPosition);
        m *= glm::mat4_cast(LocalRotation);
        CachedLocalMatrix = glm::scale(m, LocalScale);
        LocalMatrixStamp = ChangeStamp;
    }
    return CachedLocalMatrix;
}

const glm::mat4& Transform::WorldMatrix() const
{
    // Stamps only grow and every change anywhere gets a new one, so the newest stamp along
    // the chain moves whenever anything on it changed (a re-parented level stamps itself).
    const std::uint64_t stamp = GetPlacementStamp();
    if (WorldMatrixStamp != stamp)
    {
        CachedWorldMatrix = Parent ? Parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
        WorldMatrixStamp = stamp;
    }
    return CachedWorldMatrix;
}

// The local-to-world matrix of a transform is the product of translate * rotate * scale
// of every level, so a point is carried level by level; the same result as through the
// matrices, for a fraction of the arithmetic (bodies are placed this way every step).
glm::vec3 Transform::ToWorldPoint(const glm::vec3& local) const
{
    // Scale, then rotate, then offset: with position (10, 0, 0), scale 2 and no rotation, (1, 0,
    // 0) becomes (12, 0, 0) in the parent's space.
    const glm::vec3 inParent = LocalPosition + LocalRotation * (LocalScale * local);
    return Parent ? Parent->ToWorldPoint(inParent) : inParent;
}

glm::vec3 Transform::ToLocalPoint(const glm::vec3& world) const
{
    const glm::vec3 inParent = Parent ? Parent->ToLocalPoint(world) : world;
    if (IsUnturnedAndUnscaled(LocalRotation, LocalScale))
    {
        return inParent - LocalPosition;
    }
    return SafeDivide(glm::inverse(LocalRotation) * (inParent - LocalPosition), LocalScale);
}

glm::vec3 Transform::GetPosition() const { return Parent ? Parent->ToWorldPoint(LocalPosition) : LocalPosition; }

void Transform::SetPosition(const glm::vec3& position)
{
    LocalPosition = Parent ? Parent->ToLocalPoint(position) : position;
    Touch();
}

glm::quat Transform::GetRotation() const { return Parent ? Parent->GetRotation() * LocalRotation : LocalRotation; }

void Transform::SetRotation(const glm::quat& rotation)
{
    const glm::quat r = glm::normalize(rotation);
    // GetRotation multiplies the parent's rotation by the local one, so the parent's inverse goes
    // on the left.
    LocalRotation = Parent ? glm::normalize(glm::inverse(Parent->GetRotation()) * r) : r;
    Touch();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    // As SetPosition then SetRotation (the same arithmetic), with one change stamp: bodies
    // write their placement back this way after every step.
    const glm::quat r = glm::normalize(rotation);
    // Under parents that are all moved only (bodies under a field's holder), one walk up
    // tells so, and the point is carried down root first as ToLocalPoint does level by
    // level; their rotations multiply to exactly none, so the turn is as below.
    constexpr int MaxWalked = 8;
    const Transform* chain[MaxWalked];
    int depth = 0;
    bool bMovedOnly = true;
    for (const Transform* t = Parent; t && bMovedOnly; t = t->Parent)
    {
        bMovedOnly = depth < MaxWalked && IsUnturnedAndUnscaled(t->LocalRotation, t->LocalScale);
        if (bMovedOnly)
        {
            chain[depth++] = t;
        }
    }
    if (Parent && bMovedOnly)
    {
        glm::vec3 local = position;
        while (depth > 0)
        {
            local = local - chain[--depth]->LocalPosition;
        }
        LocalPosition = local;
        LocalRotation = glm::normalize(r);
    }
    else if (Parent)
    {
        LocalPosition = Parent->ToLocalPoint(position);
        const glm::quat parentRotation = Parent->GetRotation();
        LocalRotation = parentRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                            ? glm::normalize(r)
                            : glm::normalize(glm::inverse(parentRotation) * r);
    }
    else
    {
        LocalPosition = position;
        LocalRotation = r;
    }
    Touch();
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated, unevenly scaled
// chain it only approximates the real stretch.
glm::vec3 Transform::GetLossyScale() const { return Parent ? Parent->GetLossyScale() * LocalScale : LocalScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const { return ToWorldPoint(local); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const { return ToLocalPoint(world); }

// Looks at direct children only and returns the first match in child order.
Transform* Transform::Find(std::string_view name) const
{
    for (Transform* child : Children)
    {
        if (child->GetSceneObject().GetObjectName() == name)
        {
            return child;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // making a transform its own parent.
    for (const Transform* t = this; t; t = t->Parent)
    {
        if (t == &ancestor)
        {
            return true;
        }
    }
    return false;
}

Transform& Transform::GetRoot()
{
    Transform* t = this;
    while (t->Parent)
    {
        t = t->Parent;
    }
    return *t;
}

void Transform::SetAsLastSibling()
{
    if (Parent && Parent->Children.back() != this)
    {
        std::erase(Parent->Children, this);
        Parent->Children.push_back(this);
        Touch();
    }
}

void Transform::SetParent(Transform* parent, bool bWorldPositionStays)
{
    SceneObject& object = GetSceneObject();
    if (parent == Parent || !object.IsAlive())
    {
        return;
    }
    if (parent && parent->IsChildOf(*this))
    {
        assert(false && "a transform cannot become a child of its own descendant");
        return;
    }
    assert((!parent || parent->GetSceneObject().IsTemplate() == object.IsTemplate()) &&
           "templates and live objects do not mix in one hierarchy");

    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();

    if (Parent)
    {
        std::erase(Parent->Children, this);
    }
    else if (Scene* scene = object.GetScene())
    {
        std::erase(scene->RootListFor(object), &object);
    }
    Parent = parent;
    Touch();
    Scene* newScene = object.GetScene();
    if (parent)
    {
        parent->Children.push_back(this);
        newScene = parent->GetSceneObject().GetScene();
    }
    else if (newScene)
    {
        newScene->RootListFor(object).push_back(&object);
    }
    // The subtree now belongs to the scene of its new root.
    if (newScene != object.GetScene())
    {
        struct Walk
        {
            static void SetScene(Transform& t, Scene* scene)
            {
                t.GetSceneObject().OwningScene = scene;
                for (Transform* child : t.Children)
                {
                    SetScene(*child, scene);
                }
            }
        };
        Walk::SetScene(*this, newScene);
    }

    if (bWorldPositionStays)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        LocalScale = Parent ? SafeDivide(worldScale, Parent->GetLossyScale()) : worldScale;
        Touch();
    }

    const bool bShouldBeActive = object.IsActiveSelf() && object.ParentAllowsActive();
    if (bShouldBeActive != object.IsActiveInHierarchy())
    {
        object.PropagateActive(bShouldBeActive);
    }
}
} // namespace tessel
