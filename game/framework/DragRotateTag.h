#pragma once
// Lets the player spin a model about its vertical axis by dragging, with inertia, a tap
// callback and a fast-rotation event. It sits on a UI element (it takes the element's
// pointer presses); a press counts when a ray from the main camera through the pointer
// meets HeroVisual's collider first (PhysicsWorld::Raycast).
//
// Pointer positions are taken in world units: the screen point at depth 10 in front of
// Cam, with z dropped. Each frame, while pressed, the step DeltaPos = RotationSpeed x
// (previous - current position) / 3; a press that has gone farther than ROTATE_THRESHOLD
// (squared distance from the press point) is a drag, which turns HeroVisual by DeltaPos.x
// degrees about its own vertical axis. Released, the step fades by 0.9 each frame until it
// is within float resolution of 0. Squared press distances summed within 2 s of the last
// drag step raise EventOnFastRotation when they reach FastRotationThreshold. A release of
// a press that never became a drag calls OnPointerUpEvent.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/ui/IPointerHandler.h"

#include <glm/glm.hpp>

#include <functional>

namespace tessel::game
{
class DragRotateTag : public Component, public IPointerHandler
{
public:
    Event<> EventOnFastRotation;
    Handle<Camera> Cam; // the main camera, found when created
    Handle<SceneObject> HeroVisual; // scene setting: the model hit-tested and turned
    glm::vec3 PrevMousePos{0.0f};   // (0, 0, 0): none yet
    glm::vec3 DeltaPos{0.0f};       // the turn step; only x is used
    glm::vec3 ClickPos{0.0f};
    bool bRaycastHit = false;
    bool bMoved = false;
    bool bPointerDown = false;
    float ROTATE_THRESHOLD = 1.0f;
    float RotationSpeed = 10.0f; // degrees per world unit, before the division by 3
    std::function<void()> OnPointerUpEvent;
    float CummulativeDeltaPosX = 0.0f;
    float LastRotationTime = 0.0f; // seconds since the scene loaded
    float FastRotationThreshold = 3500.0f;

    static constexpr float PointerDepth = 10.0f;
    static constexpr float Inertia = 0.9f;
    static constexpr float FastRotationWindow = 2.0f; // seconds

    bool CheckDragTreshold(float distance) const { return ROTATE_THRESHOLD < distance; }
    // `screen` (pixels) as a world position at PointerDepth in front of Cam, z set to 0.
    glm::vec3 PointerToWorld(glm::vec2 screen) const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void Awake() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void CheckHold();

    int PressingTouch = -1;
    glm::vec2 LastScreenPosition{0.0f};
};
} // namespace tessel::game
