#include "game/core/TouchControl.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/core/AllCubes.h"
#include "game/core/GameMode.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessel::game
{
namespace
{
// Rays this close to parallel with the launch level meet it too far away to mean a spot on
// the lane (a finger at the horizon); such a finger falls back to the screen-width spread.
constexpr float MinRaySlope = 1e-4f;

// Where `ray` meets the plane through `frame`'s origin across its up axis, in `frame`'s units.
std::optional<glm::vec3> HitLaneLevel(const Ray& ray, const Transform& frame)
{
    const glm::vec3 origin = frame.TransformPoint(glm::vec3(0.0f));
    const glm::vec3 up = glm::normalize(frame.GetRotation() * glm::vec3(0.0f, 1.0f, 0.0f));
    const float slope = glm::dot(ray.Direction, up);
    if (std::abs(slope) < MinRaySlope)
    {
        return std::nullopt;
    }
    const float distance = glm::dot(origin - ray.Origin, up) / slope;
    if (distance <= 0.0f)
    {
        return std::nullopt; // the level lies behind the camera along this ray
    }
    return frame.InverseTransformPoint(ray.GetPoint(distance));
}
} // namespace

const Transform* TouchControl::LaneFrame() const
{
    const game::GameMode* mode = GameMode.Get();
    const game::AllCubes* registry = mode ? mode->AllCubes.Get() : nullptr;
    return registry ? &registry->GetTransform() : nullptr;
}

float TouchControl::ScreenWidthToLaneX(float screenX) const
{
    const float width = static_cast<float>(std::max(Screen::Width(), 1));
    return FieldWidth * (screenX - width * 0.5f) / width;
}

float TouchControl::FingerToLaneX(const glm::vec2& screen) const
{
    const Camera* camera = Cam.Get();
    const Transform* lane = LaneFrame();
    if (camera && lane)
    {
        if (const std::optional<glm::vec3> hit = HitLaneLevel(camera->ScreenPointToRay(screen), *lane))
        {
            return hit->x;
        }
    }
    return ScreenWidthToLaneX(screen.x);
}

glm::vec2 TouchControl::LaneXToFinger(float laneX, float screenY) const
{
    const Camera* camera = Cam.Get();
    const Transform* lane = LaneFrame();
    const float width = static_cast<float>(std::max(Screen::Width(), 1));
    if (camera && lane)
    {
        // The lane point at the depth the finger's height looks at, moved across to laneX.
        if (const std::optional<glm::vec3> hit = HitLaneLevel(camera->ScreenPointToRay({width * 0.5f, screenY}), *lane))
        {
            const glm::vec3 screen = camera->WorldToScreenPoint(lane->TransformPoint({laneX, 0.0f, hit->z}));
            return {screen.x, screen.y};
        }
    }
    return {width * 0.5f + laneX * width / FieldWidth, screenY};
}

void TouchControl::Update()
{
    if (!Input::HasCurrent() || Input::Current().GameTouchCount() == 0)
    {
        bFingerDown = false; // a drag never outlives its finger
        return;
    }
    const Touch& touch = Input::Current().GetGameTouch(0);
    if (touch.Phase == TouchPhase::Began)
    {
        // Decided afresh by every touch: one that begins in the upper half, or while input
        // is off, drags nothing, whatever the touch before it did.
        bFingerDown = CanPlay && touch.Position.y <= static_cast<float>(Screen::Height() / 2);
        DragTouchId = touch.Id;
        return;
    }
    if (!bFingerDown || touch.Id != DragTouchId)
    {
        return;
    }
    if (!CanPlay || touch.Phase == TouchPhase::Cancelled)
    {
        // Input is off (the drag waits, and is dropped if the finger lifts now), or the
        // touch was taken away.
        bFingerDown = touch.Phase != TouchPhase::Ended && touch.Phase != TouchPhase::Cancelled;
        return;
    }
    game::GameMode* mode = GameMode.Get();
    if (!mode)
    {
        return;
    }
    const float x = std::clamp(FingerToLaneX(touch.Position), -BorderHalf, BorderHalf);
    mode->OnInputStarted(glm::vec3(x, 0.0f, 0.0f));
    if (touch.Phase == TouchPhase::Ended)
    {
        mode->OnInputEnded();
        bFingerDown = false;
    }
}
} // namespace tessel::game
