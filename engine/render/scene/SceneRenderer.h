#pragma once
// Draws the live 3D scene of an engine through a render device, as seen by a camera. A
// frame, in order:
//   1. clear to the camera's background colour; then the first live BackgroundPlane and
//      the CornerBlend (backdrop) mesh renderers, all without depth;
//   2. opaque MeshRenderers, instanced: every visible renderer with the same mesh and the
//      same shading is one draw call, each instance carrying its model matrix and its
//      drawn "_MainColor", so the draw calls do not grow with the number of objects;
//      lit ones use the main Light (the first live one; a soft default without any);
//   3. shadow blobs: for each visible lit renderer that casts a shadow, a soft dark disc on
//      the floor plane (y = FloorHeight) under it, sized by the object's footprint and
//      fading out as its bottom rises to ShadowFadeHeight above the floor; none for an
//      object below the floor. All blobs are one draw;
//   4. transparent features without depth writes: lines, trails, then particles (all
//      systems of one blend mode in one draw).
// Shaders are made once per device, all at its first frame with a 3D scene; meshes are
// uploaded lazily (GpuMeshCache), and every per-frame buffer is reused, so a steady scene
// renders without heap allocation.
// A renderer serves one device at a time: given another device it forgets the old one's
// resources (that device is taken to be gone); ReleaseResources frees them explicitly.
#include "engine/render/Camera.h"
#include "engine/render/DeviceShader.h"
#include "engine/render/InstanceRecord.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/GpuMeshCache.h"

#include <array>
#include <memory>
#include <vector>

namespace tessel
{
class Engine;
class MeshRenderer;
class Light;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
class BackgroundPlane;

// What the last frame drew, counted by feature.
struct SceneRenderStats
{
    int DrawCalls = 0;
    int MeshInstances = 0;
    int MeshBatches = 0;
    int ShadowBlobs = 0;
    int Lines = 0;
    int Trails = 0;
    int Particles = 0;
    int Backdrops = 0;
    bool bBackground = false;
};

class SceneRenderer
{
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    float FloorHeight = 0.0f;
    bool bShadowBlobs = true;
    // Opacity of a blob under an object resting on the floor.
    float ShadowStrength = 0.5f;
    // Height of an object's bottom above the floor at which its blob has faded out.
    float ShadowFadeHeight = 2.0f;
    // Blob radius relative to the object's horizontal half size.
    float ShadowSizeFactor = 1.5f;
    glm::vec3 ShadowColor{0.0f, 0.0f, 0.03f};
    // 0 is plain Lambert; higher values let light wrap around to the shadowed side.
    float LightWrap = 0.35f;

    // Begins the device's frame (cleared to the camera's background colour, the screen's
    // size) and draws the scene. The caller draws overlays and ends the frame.
    void Render(Engine& engine, IRenderDevice& device, Camera& camera);
    // Draws the scene into the frame in progress, without clearing.
    void Draw(Engine& engine, IRenderDevice& device, Camera& camera);
    // Destroys every shader and mesh made on `device`.
    void ReleaseResources(IRenderDevice& device);

    const SceneRenderStats& GetStats() const { return Stats; }

private:
    // Built on a device at the first frame that has anything of a 3D scene, all at once: a
    // screen of panels only (the first start's terms) needs none of them, and compiled
    // programs take memory in a GL driver.
    struct Shaders
    {
        Shaders();
        DeviceShader Lit;
        DeviceShader Unlit;
        DeviceShader Blob;
        DeviceShader Billboard;
        DeviceShader Ribbon;
        DeviceShader Background;
        DeviceShader CornerBlend;

        std::array<DeviceShader*, 7> All()
        {
            return {&Lit, &Unlit, &Blob, &Billboard, &Ribbon, &Background, &CornerBlend};
        }
        // Drops every program without destroying it: its device is taken to be gone.
        void ForgetAll();
    };
    using MeshInstance = InstanceRecord<5>;     // model matrix columns, colour
    using BlobInstance = InstanceRecord<2>;     // centre and radius, strength
    using ParticleInstance = InstanceRecord<2>; // position and size, colour and alpha
    struct MeshItem
    {
        std::uint64_t MeshId = 0;
        std::uint8_t Shading = 0;
        MeshRenderer* Renderer = nullptr;
    };
    struct Batch
    {
        GpuHandle Mesh = 0;
        std::uint8_t Shading = 0;
        bool bVertexColor = false;
        std::uint32_t First = 0; // instance index into InstanceData
        std::uint32_t Count = 0;
    };

    void Bind(IRenderDevice& device);
    // `shader`'s program on the bound device, built now if it is not yet; 0 when it failed.
    GpuHandle Program(DeviceShader& shader);
    void DrawBackground(IRenderDevice& device, const glm::mat4& viewProjection);
    void DrawMeshes(IRenderDevice& device, const glm::mat4& viewProjection);
    void DrawShadows(IRenderDevice& device, const glm::mat4& viewProjection);
    void DrawRibbons(IRenderDevice& device, const glm::mat4& viewProjection, const glm::vec3& cameraPosition);
    void DrawParticles(IRenderDevice& device, const glm::mat4& viewProjection, const Camera& camera);

    IRenderDevice* Device = nullptr;
    Shaders Programs;
    bool bProgramsBuilt = false; // on Device
    GpuMeshCache Meshes;
    std::shared_ptr<Mesh> UnitQuad;
    SceneRenderStats Stats;

    // Reused every frame.
    std::vector<MeshRenderer*> Renderers;
    std::vector<MeshItem> Items;
    std::vector<Batch> Batches;
    std::vector<MeshInstance> InstanceData;
    std::vector<BlobInstance> BlobData;
    std::vector<ParticleInstance> ParticleData;
    std::vector<Light*> Lights;
    std::vector<LineRenderer*> Lines;
    std::vector<TrailRenderer*> Trails;
    // The meshes trails are drawn through: the i-th trail drawn in a frame uses slot i, so
    // there are only as many as trails were ever drawn at once.
    std::vector<std::shared_ptr<Mesh>> TrailSlots;
    std::vector<ParticleSystem*> Systems;
    std::vector<BackgroundPlane*> Backgrounds;
};
} // namespace tessel
