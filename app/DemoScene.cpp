#include "app/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

#include <array>
#include <cmath>

namespace tessel
{
namespace
{
// Per instance: position and turn about y (radians), size, colour.
constexpr int InstanceVec4s = 3;

constexpr const char* VertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in vec4 aPlacement;
layout(location = 5) in vec4 aSize;
layout(location = 6) in vec4 aTint;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vTint;
void main()
{
    float c = cos(aPlacement.w);
    float s = sin(aPlacement.w);
    mat3 turn = mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
    vec3 world = turn * (aPosition * aSize.xyz) + aPlacement.xyz;
    vNormal = turn * aNormal;
    vTint = aTint;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* FragmentBody = R"(
in vec3 vNormal;
in vec4 vTint;
uniform vec3 uLightDirection;
uniform vec3 uAmbient;
out vec4 fragColor;
void main()
{
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    fragColor = vec4(vTint.rgb * (uAmbient + (vec3(1.0) - uAmbient) * diffuse), vTint.a);
}
)";

// A unit cube centred on the origin, each face wound counter-clockwise seen from outside.
MeshData MakeCube()
{
    MeshData mesh;
    mesh.Layout.bNormal = true;
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals)
    {
        const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(n, v);
        const auto first = static_cast<std::uint32_t>(mesh.VertexCount());
        for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        {
            const glm::vec3 p = 0.5f * (n + corner.x * u + corner.y * v);
            mesh.Vertices.insert(mesh.Vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        mesh.Indices.insert(mesh.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    return mesh;
}
} // namespace

DemoScene::DemoScene(Engine& engine, IRenderDevice& device)
    : Device(device)
{
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 4.5f, -7.0f));
    cameraObject.GetTransform().SetEulerAngles(glm::vec3(28.0f, 0.0f, 0.0f));
    View = cameraObject.AddComponent<Camera>();
    View->BackgroundColor = glm::vec4(0.16f, 0.20f, 0.30f, 1.0f);
    Shader = Device.CreateShader("demo lit", VertexBody, FragmentBody);
    Cube = Device.CreateMesh(MakeCube());
}

DemoScene::~DemoScene()
{
    Device.DestroyShader(Shader);
    Device.DestroyMesh(Cube);
}

void DemoScene::DrawFrame(double seconds)
{
    Device.BeginFrame(Screen::Width(), Screen::Height(), View->BackgroundColor);
    const float turn = static_cast<float>(std::fmod(seconds * 0.8, 6.283185307179586));
    // clang-format off
    const float instances[] = {
        // floor
        0.0f, -0.1f, 1.0f, 0.0f,     7.0f, 0.2f, 11.0f, 0.0f,    0.80f, 0.78f, 0.74f, 1.0f,
        // a red cube and a blue cube resting on it
        -1.1f, 0.6f, 0.5f, turn,     1.2f, 1.2f, 1.2f, 0.0f,     0.92f, 0.22f, 0.20f, 1.0f,
        1.2f, 0.6f, 1.2f, -turn,     1.2f, 1.2f, 1.2f, 0.0f,     0.20f, 0.42f, 0.92f, 1.0f,
    };
    // clang-format on
    DrawCommand command;
    command.Shader = Shader;
    command.Mesh = Cube;
    command.InstanceData = instances;
    command.InstanceCount = 3;
    command.InstanceVec4s = InstanceVec4s;
    command.SetUniform("uViewProjection", View->GetProjectionMatrix() * View->GetViewMatrix());
    command.SetUniform("uLightDirection", glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f)));
    command.SetUniform("uAmbient", glm::vec3(0.35f));
    Device.Draw(command);
    Device.EndFrame();
}
} // namespace tessel
