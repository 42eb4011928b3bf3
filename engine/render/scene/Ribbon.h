#pragma once
// A flat strip through a polyline: each point has a width and a colour; the strip is
// widened sideways to the line, either within a plane given by its normal (an aim line on
// the floor) or facing a viewer (trails). Written into a MeshData of positions and
// vertex colours, reusing its capacity.
#include "engine/render/RenderDevice.h"

#include <glm/glm.hpp>

#include <span>

namespace tessel
{
struct RibbonPoint
{
    glm::vec3 Position{0.0f};
    float Width = 0.1f;
    glm::vec4 Color{1.0f};
};

namespace Ribbon
{
// Rewrites `out` with the strip. With `bFaceViewer` the strip turns towards `facing`
// (the viewer's position); otherwise it lies across `facing` (a plane normal). Points
// closer than a tiny distance to the previous one are skipped; fewer than two points
// give an empty mesh.
void Build(MeshData& out, std::span<const RibbonPoint> points, const glm::vec3& facing, bool bFaceViewer);
// Gives `out` room for a strip of `points` points, so that building one allocates nothing.
void Reserve(MeshData& out, std::size_t points);
} // namespace Ribbon
} // namespace tessel
