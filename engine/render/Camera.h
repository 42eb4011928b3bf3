#pragma once
// A perspective camera, or an orthographic one with bOrthographic. It looks along its transform's forward axis; camera space is the
// transform's own frame without scale: +X right, +Y up, +Z forward (the viewing
// direction), a left-handed frame like the rest of the engine's placement. The aspect
// ratio is always the screen's (Screen::Width() / Screen::Height()).
//
// Screen points are in pixels, x from the left edge and y from the bottom edge (the same
// convention as touches), and z is the depth of the point along the camera's forward
// axis in world units: positive in front of the camera, negative behind it. Points are
// not clipped against the near and far planes; those only shape the projection matrix.
//
// The view is framed for the screen's play area (Screen::PlayArea), which is centred: a
// screen wider than the play area shows the same picture in it, with more of the world
// at the sides. FieldOfView is the vertical angle; MinHorizontalFieldOfView, when set,
// is the horizontal angle the play area must show at least: on a play area too narrow
// for it at FieldOfView, the vertical angle grows (GetEffectiveFieldOfView) until it
// does, so a tall phone sees more above and below instead of losing the sides.
#include "engine/core/Component.h"
#include "engine/core/Ray.h"

#include <glm/glm.hpp>

namespace tessel
{
class Camera final : public Component
{
public:
    // Vertical field of view, degrees.
    float FieldOfView = 60.0f;
    // Least horizontal field of view of the play area, degrees; 0 for none.
    float MinHorizontalFieldOfView = 0.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    // Orthographic: parallel projection; OrthographicSize is half the view's height in world
    // units (the width follows the aspect ratio). The field of view is then unused.
    bool bOrthographic = false;
    float OrthographicSize = 5.0f;
    // Colour the view is cleared to, RGBA in [0, 1].
    glm::vec4 BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // Screen width over height; 1 when the screen has no height.
    float Aspect() const;
    // The vertical field of view in use, degrees: FieldOfView, or more on a play area too
    // narrow for MinHorizontalFieldOfView.
    float GetEffectiveFieldOfView() const;
    // World to camera space.
    glm::mat4 GetViewMatrix() const;
    // Camera space to clip space (depth mapped to [-1, 1], w = camera-space z).
    glm::mat4 GetProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the near plane through the screen point `screen` (pixels, as above).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};
} // namespace tessel
