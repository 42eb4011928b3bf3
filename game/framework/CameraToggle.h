#pragma once
// Keeps its object active only where its camera is the main one (MainCamera.h): before its
// first frame, the object is activated when it is, deactivated otherwise.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace tessel::game
{
class CameraToggle : public Component
{
public:
    Handle<Camera> CamComp; // the camera on the same object, found when created

    void Awake() override;
    void Start() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(CamComp); }
};
} // namespace tessel::game
