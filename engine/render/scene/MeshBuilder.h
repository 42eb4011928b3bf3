#pragma once
// Builders of the engine's stock meshes. All are centred on the origin and one unit across.
// Triangles face outward by the engine's winding: seen from the front in its left-handed
// frame, a triangle's corners run counter-clockwise on screen (so cross(b - a, c - a)
// points away from the viewer, into the surface).
#include "engine/render/scene/Mesh.h"

#include <memory>

namespace tessel
{
namespace MeshBuilder
{
// A unit box whose edges and corners are rounded with `bevelRadius` (clamped to [0, 0.5]),
// each quarter circle split into `bevelSegments` steps (at least 1). Normals follow the
// rounding, so the bevels shade smoothly; the flat faces have the face normal. Positions,
// normals and texture coordinates (each face 0..1).
MeshData RoundedBox(float bevelRadius = 0.08f, int bevelSegments = 4);
// A unit quad in the XY plane facing -Z (towards a camera looking along +Z), with normals
// and texture coordinates (0, 0) at the bottom left.
MeshData Quad();
// A unit plane in the XZ plane facing +Y, split into `subdivisions` cells per side
// (at least 1); normals and texture coordinates.
MeshData Plane(int subdivisions = 1);

// Appends triangle (a, b, c) to `data`, ordered so that it faces along `outward`.
void AddTriangleFacing(MeshData& data, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward);
} // namespace MeshBuilder
} // namespace tessel
