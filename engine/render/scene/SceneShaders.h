#pragma once
// GLSL bodies of the scene renderer's shaders, without the version line: each compiles as
// GLSL 3.30 core and as GLSL ES 3.00 once the device prepends its version and precision.
// Instanced shaders read per-instance vec4s from location 4 on (VertexLocation).
#include <string_view>

namespace tessel
{
namespace SceneShaders
{
// Lit meshes. Per instance: model matrix columns (4 vec4s), base colour (1 vec4).
// Lambert with a wrap term (uWrap) so the shadowed side keeps some shape, plus a
// hemisphere ambient that is a little brighter on upward faces.
extern const std::string_view LitVertex;
extern const std::string_view LitFragment;
// Unlit meshes: base colour times vertex colour. Same instance layout as the lit shader.
extern const std::string_view UnlitVertex;
extern const std::string_view UnlitFragment;
// Shadow blobs: a unit quad laid on the floor. Per instance: centre and radius, then
// opacity. Radial falloff from the centre to the rim.
extern const std::string_view BlobVertex;
extern const std::string_view BlobFragment;
// Particles: a unit quad turned to the camera (uCameraRight, uCameraUp). Per instance:
// centre and size, then colour. A soft disc; alpha goes out unmultiplied.
extern const std::string_view BillboardVertex;
extern const std::string_view BillboardFragment;
// Lines and trails: world positions with vertex colours, unlit.
extern const std::string_view RibbonVertex;
extern const std::string_view RibbonFragment;
// Backdrop meshes: model and view-projection as uniforms; the vertex colour's channels
// weigh the four corner colours uCorner0..uCorner3.
extern const std::string_view CornerBlendVertex;
extern const std::string_view CornerBlendFragment;
// The background: clip-space positions with vertex colours.
extern const std::string_view BackgroundVertex;
extern const std::string_view BackgroundFragment;
} // namespace SceneShaders
} // namespace tessel
