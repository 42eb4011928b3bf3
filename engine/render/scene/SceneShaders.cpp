/*
 * Holds the GLSL text that places and colours each kind of scene geometry. Every vertex shader
 * pairs with the fragment shader after it, and the out and in names of a pair must agree. Inputs
 * at locations 0 to 2 come from the mesh, those from 4 on from the instance rows that
 * SceneRenderer packs, and uniform names must match its SetUniform calls.
 */
#include "engine/render/scene/SceneShaders.h"

namespace tessel
{
// Dividing by squared axis lengths before multiplying by the matrix leaves a net factor of 1 /
// scale: for scale 2, 1 / 4 * 2 = 1 / 2. This holds while the axes are perpendicular; the 1e-8
// floor avoids dividing by zero on a flattened axis.
const std::string_view SceneShaders::LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main()
{
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 linear = mat3(model);
    // Inverse transpose of rotation * scale: divide by the squared axis lengths.
    vec3 squared = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vNormal = linear * (aNormal / max(squared, vec3(1e-8)));
    vColor = iColor;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The light direction points away from the light, hence the minus sign. With uWrap 0.35 a surface
// edge-on to the light still gets 0.35 / 1.35, about 0.26, and diffuse reaches zero at facing
// -0.35. The sky factor runs from 0.7 facing down to 1.0 facing up.
const std::string_view SceneShaders::LitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform float uWrap;
out vec4 oColor;
void main()
{
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection);
    float diffuse = max((facing + uWrap) / (1.0 + uWrap), 0.0);
    float sky = 0.85 + 0.15 * n.y;
    vec3 light = uAmbientColor * sky + uLightColor * diffuse;
    oColor = vec4(vColor.rgb * light, vColor.a);
}
)";

// With uUseVertexColor at 0 the mix yields white, so a mesh without vertex colours shows its
// instance colour alone.
const std::string_view SceneShaders::UnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
uniform float uUseVertexColor;
out vec4 vColor;
void main()
{
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vColor = iColor * mix(vec4(1.0), aColor, uUseVertexColor);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

const std::string_view SceneShaders::UnlitFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main()
{
    oColor = vColor;
}
)";

// The quad's x and y become world x and z, which lays it flat. A corner at 0.5 moves out by 0.5 *
// 2 * radius, so iPlacement.w is a half width.
const std::string_view SceneShaders::BlobVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iPlacement;
layout(location = 5) in vec4 iShade;
uniform mat4 uViewProjection;
out vec2 vOffset;
out float vOpacity;
void main()
{
    vOffset = aPosition.xy * 2.0;
    vOpacity = iShade.x;
    vec3 world = iPlacement.xyz + vec3(aPosition.x, 0.0, aPosition.y) * (2.0 * iPlacement.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Squaring the falloff gathers the darkness near the centre: halfway out it is 0.5 * 0.5 = 0.25.
// Beyond the rim smoothstep stays at 1, so the quad's corners are fully transparent.
const std::string_view SceneShaders::BlobFragment = R"(
in vec2 vOffset;
in float vOpacity;
uniform vec3 uShadowColor;
out vec4 oColor;
void main()
{
    float r = length(vOffset);
    float falloff = 1.0 - smoothstep(0.0, 1.0, r);
    oColor = vec4(uShadowColor, vOpacity * falloff * falloff);
}
)";

// Here iCenter.w is the full width, unlike the blob's radius: a corner at 0.5 moves by half of it.
const std::string_view SceneShaders::BillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iCenter;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vOffset;
out vec4 vColor;
void main()
{
    vOffset = aPosition.xy * 2.0;
    vColor = iColor;
    vec3 world = iCenter.xyz + (uCameraRight * aPosition.x + uCameraUp * aPosition.y) * iCenter.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The curve f * (2 - f) keeps the disc fuller than a linear fade: halfway out it gives 0.5 * 1.5 =
// 0.75.
const std::string_view SceneShaders::BillboardFragment = R"(
in vec2 vOffset;
in vec4 vColor;
out vec4 oColor;
void main()
{
    float r = length(vOffset);
    float falloff = clamp(1.0 - r, 0.0, 1.0);
    oColor = vec4(vColor.rgb, vColor.a * falloff * (2.0 - falloff));
}
)";

const std::string_view SceneShaders::RibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main()
{
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string_view SceneShaders::RibbonFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main()
{
    oColor = vColor;
}
)";

const std::string_view SceneShaders::CornerBlendVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec4 vWeights;
void main()
{
    vWeights = aColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// The blend keeps its brightness only if a vertex's four weights add up to 1. Output alpha is
// fixed at 1, so the corner colours' alpha has no effect.
const std::string_view SceneShaders::CornerBlendFragment = R"(
in vec4 vWeights;
uniform vec4 uCorner0;
uniform vec4 uCorner1;
uniform vec4 uCorner2;
uniform vec4 uCorner3;
out vec4 oColor;
void main()
{
    vec4 color = uCorner0 * vWeights.r + uCorner1 * vWeights.g + uCorner2 * vWeights.b + uCorner3 * vWeights.a;
    oColor = vec4(color.rgb, 1.0);
}
)";

// Skips the camera matrices and the mesh's z, so the background stays fixed on screen however the
// camera moves.
const std::string_view SceneShaders::BackgroundVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
out vec4 vColor;
void main()
{
    vColor = aColor;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";

const std::string_view SceneShaders::BackgroundFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main()
{
    oColor = vec4(vColor.rgb, 1.0);
}
)";
} // namespace tessel
