#pragma once
// Gives its object the main camera's orientation after every frame's updates: it looks
// along the camera's forward direction with the camera's up as its up. The camera is looked
// up each time the component is enabled.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace tessel::game
{
class FaceToCamera : public Component
{
public:
    Handle<Camera> FaceToMe;

    void OnEnable() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(FaceToMe); }
};
} // namespace tessel::game
