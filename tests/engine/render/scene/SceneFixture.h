/*
 * Lets a test render a small scene without a graphics card and then inspect what was drawn.
 * RenderFrame hands the engine, the device and the camera to the scene renderer, which calls
 * BeginFrame and Draw on RecordingDevice. That device passes each call on to its inner null device
 * for counting and stores a copy of the draw. BeginFrame empties the list, so Draws describes the
 * latest frame only, and references into it do not outlive the next one.
 */
#pragma once
// Shared set-up of the scene drawing tests: an engine with a camera looking at the floor
// from behind and above, a light, the stock cube mesh and material, and a device that
// records what it was asked to draw (on top of the null device's counting).
#include "engine/core/Engine.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshBuilder.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/SceneRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessel::test
{
// Forwards to a null device and keeps a copy of every draw command with its instance data.
class RecordingDevice final : public IRenderDevice
{
public:
    // Owns its instance floats, so they stay readable after Draw has returned. The pointer inside
    // Command is cleared when recording; read through Vec4 or Instances instead.
    struct Recorded
    {
        DrawCommand Command;
        std::vector<float> Instances;

        // Instance `index`'s vec4 number `slot`.
        glm::vec4 Vec4(std::uint32_t index, int slot) const
        {
            // Instances are packed back to back, four floats per slot. With 5 vec4s per instance,
            // slot 3 of instance 1 starts at float (1 * 5 + 3) * 4 = 32. Both arguments must be in
            // range.
            const float* v = &Instances[(index * Command.InstanceVec4s + static_cast<std::uint32_t>(slot)) * 4];
            return {v[0], v[1], v[2], v[3]};
        }
    };

    bool IsReal() const override { return false; }
    GpuHandle CreateShader(std::string_view name, std::string_view vertex, std::string_view fragment) override
    {
        return Inner.CreateShader(name, vertex, fragment);
    }
    GpuHandle CreateMesh(const MeshData& data, bool bDynamic) override { return Inner.CreateMesh(data, bDynamic); }
    void UpdateMesh(GpuHandle mesh, const MeshData& data) override { Inner.UpdateMesh(mesh, data); }
    GpuHandle CreateTexture(int width, int height, const std::uint8_t* rgba, bool bSmooth) override
    {
        return Inner.CreateTexture(width, height, rgba, bSmooth);
    }
    void UpdateTexture(GpuHandle texture, int width, int height, const std::uint8_t* rgba) override
    {
        Inner.UpdateTexture(texture, width, height, rgba);
    }
    void DestroyShader(GpuHandle shader) override { Inner.DestroyShader(shader); }
    void DestroyMesh(GpuHandle mesh) override { Inner.DestroyMesh(mesh); }
    void DestroyTexture(GpuHandle texture) override { Inner.DestroyTexture(texture); }
    void BeginFrame(int width, int height, const glm::vec4& clearColor) override
    {
        Inner.BeginFrame(width, height, clearColor);
        ClearColor = clearColor;
        Draws.clear();
        // Stats is inherited. Copying the inner device's counters after each forwarded call keeps
        // this device's own figures equal to them.
        Stats = Inner.GetStats();
    }
    void Draw(const DrawCommand& command) override
    {
        Inner.Draw(command);
        Stats = Inner.GetStats();
        Recorded& recorded = Draws.emplace_back();
        recorded.Command = command;
        // Widened first so the product is computed in size_t: two instances of 5 vec4s give 40
        // floats. A draw without instances gives 0 and copies nothing.
        const std::size_t floats = std::size_t{command.InstanceCount} * command.InstanceVec4s * 4;
        recorded.Instances.assign(command.InstanceData, command.InstanceData + floats);
        recorded.Command.InstanceData = nullptr;
    }
    void EndFrame() override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

    // Public so tests can ask it how many shaders and meshes are alive.
    NullRenderDevice Inner;
    std::vector<Recorded> Draws;
    glm::vec4 ClearColor{0.0f};
};

class SceneFixture : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so the engine and the material already exist
    // here.
    SceneFixture()
    {
        SceneObject& cameraObject = TheEngine.CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0.0f, 6.0f, -8.0f});
        cameraObject.GetTransform().SetEulerAngles({35.0f, 0.0f, 0.0f});
        MainCamera = cameraObject.AddComponent<Camera>();
        SceneObject& lightObject = TheEngine.CreateObject("Light");
        lightObject.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        lightObject.AddComponent<Light>();
        CubeMaterial->SetColor("_MainColor", {1.0f, 1.0f, 1.0f, 1.0f});
    }

    // A cube resting on the floor (y = 0) at x, z.
    MeshRenderer& AddCube(float x = 0.0f, float z = 0.0f, const std::shared_ptr<Mesh>& mesh = nullptr)
    {
        SceneObject& object = TheEngine.CreateObject("Cube");
        object.GetTransform().SetPosition({x, 0.5f, z});
        // Without a mesh argument the cube uses the shared CubeMesh, and cubes are given the same
        // CubeMaterial, which lets the renderer batch them.
        return *object.AddComponent<MeshRenderer>(mesh ? mesh : CubeMesh, CubeMaterial);
    }

    void AddCubes(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Rows of ten, 1.1 apart: cube 23 lands at x = 3.3, z = 2.2. Each call starts again at
            // the first cell.
            AddCube(static_cast<float>(i % 10) * 1.1f, static_cast<float>(i / 10) * 1.1f);
        }
    }

    // Uses the same renderer and device each time, so GPU resources made in one frame are still
    // there in the next.
    void RenderFrame() { Renderer.Render(TheEngine, Device, *MainCamera); }

    // First member, so it is destroyed last; MainCamera is a plain pointer to a component created
    // through it.
    Engine TheEngine;
    Camera* MainCamera = nullptr;
    std::shared_ptr<Mesh> CubeMesh = Mesh::Create(MeshBuilder::RoundedBox(0.1f, 4));
    std::shared_ptr<Material> CubeMaterial = std::make_shared<Material>("Cube");
    SceneRenderer Renderer;
    RecordingDevice Device;
};
} // namespace tessel::test
