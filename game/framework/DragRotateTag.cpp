/*
 * Turns a model by pointer drags. The pointer handlers record the press and its starting point;
 * Update does the work each frame, first through CheckHold, which makes DeltaPos from the
 * pointer's movement or lets it fade, then by rotating the model. bMoved tells OnPointerUp whether
 * the press became a drag, and CheckHold clears it once the pointer is up.
 */
#include "game/framework/DragRotateTag.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/MainCamera.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace tessel::game
{
namespace
{
constexpr float RayReach = 1.0e6f;

// Within float resolution of 0: the smallest steps of a float, or a millionth of the value.
bool IsApproximatelyZero(float value)
{
    const float magnitude = std::abs(value);
    // For a non-zero value only the tiny constant can decide, so a step of 1 fading by 0.9 a frame
    // keeps turning the model for over 900 frames.
    return magnitude < std::max(1e-6f * magnitude, 8.0f * std::numeric_limits<float>::denorm_min());
}

float SquaredDistance(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}
} // namespace

void DragRotateTag::Awake() { Cam = MainCamera(GetSceneObject().GetEngine()); }

glm::vec3 DragRotateTag::PointerToWorld(glm::vec2 screen) const
{
    const Camera* camera = Cam.Get();
    if (!camera)
    {
        return glm::vec3(0.0f);
    }
    const Ray ray = camera->ScreenPointToRay(screen);
    const glm::vec3 forward = camera->GetTransform().Forward();
    // Depth is measured along the camera's forward axis, not along the ray. An origin at depth 0.3
    // and a direction with 0.97 forward need a factor of 9.7 / 0.97 = 10.
    const float originDepth = glm::dot(ray.Origin - camera->GetTransform().GetPosition(), forward);
    const float perDepth = glm::dot(ray.Direction, forward);
    glm::vec3 world = ray.Origin + ray.Direction * ((PointerDepth - originDepth) / perDepth);
    world.z = 0.0f;
    return world;
}

void DragRotateTag::OnPointerDown(const PointerEventData& data)
{
    // Stays set after a release, so Update can go on turning the model while the step fades. A new
    // press that misses stops the fade.
    bRaycastHit = false;
    const Camera* camera = MainCamera(GetSceneObject().GetEngine());
    const PhysicsWorld* world = PhysicsWorld::Current();
    if (camera && world)
    {
        const std::optional<RaycastHit> hit = world->Raycast(camera->ScreenPointToRay(data.Position), RayReach);
        bRaycastHit = hit && &hit->HitCollider->GetSceneObject() == HeroVisual.Get();
    }
    if (bRaycastHit)
    {
        bPointerDown = true;
        PressingTouch = data.TouchId;
    }
    PrevMousePos = glm::vec3(0.0f);
    DeltaPos = glm::vec3(0.0f);
    LastScreenPosition = data.Position;
    ClickPos = PointerToWorld(data.Position);
}

void DragRotateTag::OnPointerUp(const PointerEventData& data)
{
    (void)data;
    // bPointerDown is set only by a press that hit the model, so releasing a missed press calls
    // nothing.
    if (!bMoved && bPointerDown && OnPointerUpEvent)
    {
        OnPointerUpEvent();
    }
    bPointerDown = false;
    PressingTouch = -1;
}

void DragRotateTag::CheckHold()
{
    if (!bPointerDown)
    {
        bMoved = false;
        DeltaPos.x *= Inertia;
        return;
    }
    if (Input::HasCurrent())
    {
        // If the touch is not found, the last position is used again and the step comes out as
        // zero.
        if (const Touch* touch = Input::Current().FindTouch(PressingTouch))
        {
            LastScreenPosition = touch->Position;
        }
    }
    const glm::vec3 position = PointerToWorld(LastScreenPosition);
    if (PrevMousePos == glm::vec3(0.0f))
    {
        // The first held frame only records a position; a step measured from the zero marker would
        // make the model jump.
        PrevMousePos = position;
        return;
    }
    // Moving 0.6 units to the right gives 10 * -0.6 / 3 = -2 degrees.
    DeltaPos = RotationSpeed * (PrevMousePos - position) / 3.0f;
    PrevMousePos = position;
    if (bMoved)
    {
        return;
    }
    const float distance = SquaredDistance(ClickPos, position);
    // Only frames before a press becomes a drag get here. Their sum carries over from press to
    // press while each follows the last drag within the window.
    if (Time::TimeSinceLevelLoad() - LastRotationTime > FastRotationWindow)
    {
        CummulativeDeltaPosX = 0.0f;
    }
    else
    {
        CummulativeDeltaPosX += distance;
        if (CummulativeDeltaPosX >= FastRotationThreshold)
        {
            EventOnFastRotation.Raise();
            CummulativeDeltaPosX = 0.0f;
        }
    }
    bMoved = CheckDragTreshold(distance);
    if (bMoved)
    {
        LastRotationTime = Time::TimeSinceLevelLoad();
    }
    else
    {
        // Below the threshold the model must stay still, so the step just computed is dropped.
        DeltaPos = glm::vec3(0.0f);
    }
}

void DragRotateTag::Update()
{
    CheckHold();
    SceneObject* hero = HeroVisual.Get();
    if (hero && bRaycastHit && !IsApproximatelyZero(DeltaPos.x))
    {
        Transform& transform = hero->GetTransform();
        transform.SetLocalRotation(transform.GetLocalRotation() *
                                   glm::angleAxis(glm::radians(DeltaPos.x), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    else
    {
        DeltaPos = glm::vec3(0.0f);
    }
}

void DragRotateTag::RemapReferences(const CloneMap& map)
{
    map.Remap(Cam);
    map.Remap(HeroVisual);
}
} // namespace tessel::game
