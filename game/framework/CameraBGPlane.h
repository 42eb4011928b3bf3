#pragma once
// A background quad built in front of its camera when the component is created: four
// corners at z = 1 reaching the edges of the view near the far plane, each marking one
// vertex-colour channel (top-left red, top-right green, bottom-left blue, bottom-right
// alpha) for the material to blend, drawn as the scene's backdrop (MeshShading::CornerBlend)
// with a copy of BGPlaneMat on a new object "Gradient Plane" under the camera at local
// z = far clip - 2. The copy's vector "_SecondTextureUV" (a named vec4 of the material) is
// (aspect x 2.8, 2, 0, 0); a Scale above 0 scales the plane.
//
// Half-extents: perspective, Y = (far - 1) x tan(field of view / 2) and X = Y x aspect;
// with bOrtho, X = the camera's orthographic size and Y = that size / aspect. On an object
// without a camera it logs "[ERROR] CameraGradientBackground must be attached to the
// Camera!" and builds nothing.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace tessel::game
{
class CameraBGPlane : public Component
{
public:
    std::shared_ptr<Material> BGPlaneMat; // scene setting; empty: a plain material
    bool bOrtho = false;
    float Scale = 0.0f;

    static constexpr const char* PlaneName = "Gradient Plane";

    // Builds the plane again.
    void InitBackground();

    void Awake() override { InitBackground(); }
};
} // namespace tessel::game
