#pragma once
// A flat line drawn as a strip of quads (the aim line): through `Points`, or, with no
// points, from the object's origin along its local forward axis for `Length`. Width and
// colour (with alpha) run from the start values to the end values along the line. The
// strip lies flat across the object's up axis, or turns to the camera with
// `bFaceCamera`; it is unlit, alpha blended and drawn after the opaque scene.
#include "engine/core/Component.h"
#include "engine/render/scene/Mesh.h"
#include "engine/render/scene/Ribbon.h"

#include <memory>
#include <vector>

namespace tessel
{
class LineRenderer final : public Component
{
public:
    LineRenderer();
    // A copy has the same settings and a mesh of its own.
    LineRenderer(const LineRenderer& other);
    LineRenderer& operator=(const LineRenderer&) = delete;

    bool bVisible = true;
    // Points of the line; in the object's own space with `bUseLocalSpace`, else world space.
    std::vector<glm::vec3> Points;
    bool bUseLocalSpace = true;
    // Length along local forward, used when there are no points.
    float Length = 1.0f;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f};
    bool bFaceCamera = false;

    // Sets a straight line of two points.
    void SetPositions(const glm::vec3& start, const glm::vec3& end);

    // Rewrites the strip for a camera at `cameraPosition` (world) and returns its mesh.
    const std::shared_ptr<Mesh>& BuildMesh(const glm::vec3& cameraPosition);

private:
    std::shared_ptr<Mesh> StripMesh;
    std::vector<RibbonPoint> Scratch;
};
} // namespace tessel
