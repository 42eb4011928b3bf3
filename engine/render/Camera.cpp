/*
 * Maps between world space, clip space and screen pixels using the camera's transform and the
 * current Screen size. GetEffectiveFieldOfView() supplies the vertical angle for the perspective
 * branch of the projection matrix, of WorldToScreenPoint() and of ScreenPointToRay(), so a change
 * to the framing there reaches all three alike. Nothing is cached: each call reads the transform
 * and screen afresh.
 */
#include "engine/render/Camera.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tessel
{
namespace
{
// Depths closer to the camera plane than this are divided by it instead: such points map
// far outside the screen rather than to infinities or NaN.
constexpr float MinDepth = 1e-6f;
// Wider views than this are no perspective a camera can show.
constexpr float MaxFieldOfView = 179.0f;
} // namespace

float Camera::Aspect() const
{
    const int height = Screen::Height();
    return height > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(height) : 1.0f;
}

float Camera::GetEffectiveFieldOfView() const
{
    if (MinHorizontalFieldOfView <= 0.0f)
    {
        return FieldOfView;
    }
    const PixelRect area = Screen::PlayArea();
    if (area.Width <= 0.0f || area.Height <= 0.0f)
    {
        return FieldOfView;
    }
    // Half extents at depth 1: a 90 degree minimum gives half width 1, so a 1000 by 2000 play area
    // needs half height 2, about 126.9 degrees. The result only ever widens FieldOfView.
    const float halfWidth = std::tan(glm::radians(std::min(MinHorizontalFieldOfView, MaxFieldOfView)) * 0.5f);
    const float neededHalfHeight = halfWidth * area.Height / area.Width;
    const float needed = glm::degrees(2.0f * std::atan(neededHalfHeight));
    return std::min(std::max(FieldOfView, needed), MaxFieldOfView);
}

glm::mat4 Camera::GetViewMatrix() const
{
    const Transform& transform = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform.GetPosition()) * glm::mat4_cast(transform.GetRotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::GetProjectionMatrix() const
{
    if (bOrthographic)
    {
        const float halfWidth = OrthographicSize * Aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -OrthographicSize, OrthographicSize, NearClipPlane, FarClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(GetEffectiveFieldOfView()), Aspect(), NearClipPlane, FarClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const Transform& transform = GetTransform();
    // Applies the same scale-free position and rotation as GetViewMatrix(), so both agree on
    // camera space.
    const glm::vec3 local = glm::inverse(transform.GetRotation()) * (world - transform.GetPosition());
    float depth = local.z;
    if (std::abs(depth) < MinDepth)
    {
        // Keeps the sign, so a point just behind the camera stays on that side.
        depth = std::copysign(MinDepth, depth);
    }
    float ndcX = 0.0f;
    float ndcY = 0.0f;
    if (bOrthographic)
    {
        ndcX = local.x / (OrthographicSize * Aspect());
        ndcY = local.y / OrthographicSize;
    }
    else
    {
        // At 90 degrees focal is 1: local y 2 at depth 4 gives ndcY 0.5, three quarters up the
        // screen.
        const float focal = 1.0f / std::tan(glm::radians(GetEffectiveFieldOfView()) * 0.5f);
        ndcX = focal / Aspect() * local.x / depth;
        ndcY = focal * local.y / depth;
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Returns the unclamped local.z. Points behind the camera still get x and y, mirrored by the
    // negative depth, so callers must check the sign of z.
    return {(ndcX + 1.0f) * 0.5f * width, (ndcY + 1.0f) * 0.5f * height, local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Inverse of the pixel mapping in WorldToScreenPoint(): x 150 on a 200 pixel width gives 0.5.
    // A screen without size uses the centre.
    const float ndcX = width > 0.0f ? screen.x / width * 2.0f - 1.0f : 0.0f;
    const float ndcY = height > 0.0f ? screen.y / height * 2.0f - 1.0f : 0.0f;
    const Transform& transform = GetTransform();
    const glm::quat rotation = transform.GetRotation();
    Ray ray;
    if (bOrthographic)
    {
        // Parallel rays from the near plane, straight ahead.
        const glm::vec3 start(ndcX * OrthographicSize * Aspect(), ndcY * OrthographicSize, NearClipPlane);
        ray.Origin = transform.GetPosition() + rotation * start;
        ray.Direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        return ray;
    }
    const float halfHeight = std::tan(glm::radians(GetEffectiveFieldOfView()) * 0.5f);
    // Direction to the point at depth 1 in camera space.
    const glm::vec3 local(ndcX * halfHeight * Aspect(), ndcY * halfHeight, 1.0f);
    // local has z 1, so scaling it by NearClipPlane lands exactly on the near plane; normalizing
    // first would start off-centre rays short of it.
    ray.Origin = transform.GetPosition() + rotation * (local * NearClipPlane);
    ray.Direction = glm::normalize(rotation * local);
    return ray;
}
} // namespace tessel
