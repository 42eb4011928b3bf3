/*
 * Builds a backdrop quad as a new scene object under the camera. InitBackground derives the
 * half-extents from the camera's projection, PlaneMesh turns them into four coloured vertices, and
 * the object then receives its material, shading and position.
 */
#include "game/framework/CameraBGPlane.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/scene/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"

#include <cmath>

namespace tessel::game
{
namespace
{
constexpr float DegreesToRadians = 0.017453292f;

std::shared_ptr<Mesh> PlaneMesh(float x, float y)
{
    MeshData data;
    // The layout must match the rows below: three position floats, four colour, two texture
    // coordinates.
    data.Layout.bColor = true;
    data.Layout.bTexCoord = true;
    // Corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right: position, colour, uv.
    const float corners[4][9] = {
        {-x, y, 1.0f, 1, 0, 0, 0, 0, 1},
        {x, y, 1.0f, 0, 1, 0, 0, 1, 1},
        {-x, -y, 1.0f, 0, 0, 1, 0, 0, 0},
        {x, -y, 1.0f, 0, 0, 0, 1, 1, 0},
    };
    for (const auto& corner : corners)
    {
        data.Vertices.insert(data.Vertices.end(), std::begin(corner), std::end(corner));
    }
    // Two triangles share the diagonal 1-2 and wind the same way, so both face the same side.
    data.Indices = {0, 1, 2, 1, 3, 2};
    return Mesh::Create(std::move(data));
}
} // namespace

void CameraBGPlane::InitBackground()
{
    Camera* camera = GetComponent<Camera>();
    if (!camera)
    {
        Log::Error("[ERROR] CameraGradientBackground must be attached to the Camera!", &GetSceneObject());
        return;
    }
    const float aspect = camera->Aspect();
    float x = 0.0f;
    float y = 0.0f;
    if (bOrtho)
    {
        // The view's extent divided by the aspect ratio, as designed: not the exact view.
        x = camera->OrthographicSize;
        y = camera->OrthographicSize / aspect;
    }
    else
    {
        // The corners' z of 1 plus the object's far - 2 puts the quad at far - 1. With far 101, a
        // 90 degree view and aspect 1.5, y is 100 and x 150.
        y = (camera->FarClipPlane - 1.0f) * std::tan(camera->FieldOfView * 0.5f * DegreesToRadians);
        x = y * aspect;
    }

    SceneObject& plane = GetSceneObject().GetEngine().CreateObject(PlaneName);
    MeshRenderer* renderer = plane.AddComponent<MeshRenderer>();
    renderer->SetMesh(PlaneMesh(x, y));
    // Works on a copy, so the colour set next does not alter the shared BGPlaneMat.
    auto material = std::make_shared<Material>(BGPlaneMat ? *BGPlaneMat : Material("Background"));
    material->SetColor("_SecondTextureUV", {aspect * 2.8f, 2.0f, 0.0f, 0.0f});
    renderer->SetSharedMaterial(std::move(material));
    renderer->Shading = MeshShading::CornerBlend;
    renderer->bCastsShadow = false;

    Transform& transform = plane.GetTransform();
    // Parented before positioning, so that the local z is measured from the camera.
    transform.SetParent(&camera->GetTransform(), false);
    transform.SetLocalPosition({0.0f, 0.0f, camera->FarClipPlane - 2.0f});
    transform.SetParent(&GetTransform(), true);
    if (Scale > 0.0f)
    {
        transform.SetLocalScale(glm::vec3(Scale));
    }
}
} // namespace tessel::game
