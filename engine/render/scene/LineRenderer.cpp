/*
 * Turns a line into a ribbon mesh. BuildMesh gathers world-space points with interpolated width
 * and colour in Scratch, then has Ribbon::Build fill the strip mesh from them, on every call.
 */
#include "engine/render/scene/LineRenderer.h"

#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tessel
{
LineRenderer::LineRenderer() : StripMesh(std::make_shared<Mesh>(MeshData{}, true)) { StripMesh->EditData().Layout.bColor = true; }

// The copy gets its own strip mesh, so building one line does not overwrite the other's geometry.
LineRenderer::LineRenderer(const LineRenderer& other)
    : Component(other), bVisible(other.bVisible), Points(other.Points), bUseLocalSpace(other.bUseLocalSpace),
      Length(other.Length), StartWidth(other.StartWidth), EndWidth(other.EndWidth), StartColor(other.StartColor),
      EndColor(other.EndColor), bFaceCamera(other.bFaceCamera), StripMesh(std::make_shared<Mesh>(MeshData{}, true))
{
    StripMesh->EditData().Layout.bColor = true;
}

void LineRenderer::SetPositions(const glm::vec3& start, const glm::vec3& end)
{
    Points.clear();
    Points.push_back(start);
    Points.push_back(end);
}

const std::shared_ptr<Mesh>& LineRenderer::BuildMesh(const glm::vec3& cameraPosition)
{
    const Transform& transform = GetTransform();
    const glm::mat4 toWorld = transform.GetLocalToWorldMatrix();
    Scratch.clear();
    const auto add = [&](const glm::vec3& world, float along)
    {
        RibbonPoint point;
        point.Position = world;
        point.Width = StartWidth + (EndWidth - StartWidth) * along;
        point.Color = StartColor + (EndColor - StartColor) * along;
        Scratch.push_back(point);
    };
    // Without points, the line runs from the transform's position along its forward axis for
    // Length.
    if (Points.empty())
    {
        add(transform.GetPosition(), 0.0f);
        add(transform.GetPosition() + transform.Forward() * Length, 1.0f);
    }
    else
    {
        // Spreads width and colour by point index, not distance: three points get 0, 0.5 and 1. A
        // single point divides by 1, not 0.
        const std::size_t last = Points.size() > 1 ? Points.size() - 1 : 1;
        for (std::size_t i = 0; i < Points.size(); ++i)
        {
            const glm::vec3 world = bUseLocalSpace ? glm::vec3(toWorld * glm::vec4(Points[i], 1.0f)) : Points[i];
            add(world, static_cast<float>(i) / static_cast<float>(last));
        }
    }
    // The third argument is the camera position when facing the camera, otherwise the transform's
    // up axis; the flag says which.
    Ribbon::Build(StripMesh->EditData(), Scratch, bFaceCamera ? cameraPosition : transform.Up(), bFaceCamera);
    StripMesh->MarkChanged();
    return StripMesh;
}
} // namespace tessel
