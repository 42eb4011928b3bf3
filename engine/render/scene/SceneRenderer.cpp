/*
 * Turns the components found live in an engine into draw commands, refilling the same member lists
 * on each Draw. Draw binds the device first, because Program and the mesh cache work against
 * whichever device is bound, then gathers one kind of component at a time and hands it to the
 * matching pass. Opaque meshes are sorted into runs that share a mesh and shading, and each run
 * becomes one instanced command. The shadow pass reads the item list and instance matrices the
 * mesh pass left behind, so it has to follow it. The blended passes come last, testing against the
 * depth the opaque meshes wrote. A mesh or program handle of 0 means that draw is skipped and the
 * frame goes on.
 */
#include "engine/render/scene/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/scene/BackgroundPlane.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/MeshBuilder.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/SceneShaders.h"
#include "engine/render/scene/TrailRenderer.h"

#include <algorithm>
#include <cmath>

namespace tessel
{
namespace
{
// Blobs sit this far above the floor so that they do not fight with its depth.
constexpr float BlobLift = 0.004f;

// Without a live light the scene is lit from above, in front and to the right.
const glm::vec3 DefaultLightDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
const glm::vec3 DefaultLightColor{1.0f, 0.97f, 0.92f};
const glm::vec3 DefaultAmbientColor{0.42f, 0.44f, 0.50f};

// Shared state for blobs, ribbons and particles. Depth is tested but not written, so opaque meshes
// in front hide these surfaces while the surfaces do not cut holes in one another. Culling is off
// because a strip can show either side to the camera. Instanced callers still have to set their
// instance data, count and record size.
DrawCommand TransparentCommand(GpuHandle shader, GpuHandle mesh, BlendMode blend, const glm::mat4& viewProjection)
{
    DrawCommand command;
    command.Shader = shader;
    command.Mesh = mesh;
    command.Blend = blend;
    command.bDepthTest = true;
    command.bDepthWrite = false;
    command.bCullBackFaces = false;
    command.SetUniform("uViewProjection", viewProjection);
    return command;
}
} // namespace

// The quad is made without a device; its GPU copy is requested through the mesh cache by the blob
// and particle passes, which share it.
SceneRenderer::SceneRenderer() : UnitQuad(Mesh::Create(MeshBuilder::Quad()))
{
    // The per-frame lists start with room for a busy scene (a full field of pooled cubes,
    // every pooled effect at once), so that objects coming out of a pool in numbers never
    // seen before do not make a frame allocate; past these they still grow.
    constexpr std::size_t Objects = 1024;
    constexpr std::size_t Particles = 2048;
    Renderers.reserve(Objects);
    Items.reserve(Objects);
    Batches.reserve(64);
    InstanceData.reserve(Objects);
    BlobData.reserve(Objects);
    ParticleData.reserve(Particles);
    Lights.reserve(8);
    Lines.reserve(64);
    Trails.reserve(128);
    TrailSlots.reserve(16);
    Systems.reserve(128);
    Backgrounds.reserve(8);
}

// A shader added here also has to be listed in All(), since the loops that build, release and
// forget programs walk that list.
SceneRenderer::Shaders::Shaders()
    : Lit("scene.lit", SceneShaders::LitVertex, SceneShaders::LitFragment),
      Unlit("scene.unlit", SceneShaders::UnlitVertex, SceneShaders::UnlitFragment),
      Blob("scene.blob", SceneShaders::BlobVertex, SceneShaders::BlobFragment),
      Billboard("scene.billboard", SceneShaders::BillboardVertex, SceneShaders::BillboardFragment),
      Ribbon("scene.ribbon", SceneShaders::RibbonVertex, SceneShaders::RibbonFragment),
      Background("scene.background", SceneShaders::BackgroundVertex, SceneShaders::BackgroundFragment),
      CornerBlend("scene.cornerblend", SceneShaders::CornerBlendVertex, SceneShaders::CornerBlendFragment)
{
}

void SceneRenderer::Shaders::ForgetAll()
{
    for (DeviceShader* shader : All())
    {
        shader->Forget();
    }
}

// Without ReleaseResources the device is taken to be gone already.
SceneRenderer::~SceneRenderer() { Programs.ForgetAll(); }

// A repeated call with the same device returns at once, so handles survive from frame to frame.
void SceneRenderer::Bind(IRenderDevice& device)
{
    if (Device == &device)
    {
        return;
    }
    // Another device: whatever was made on the previous one went with it.
    Meshes.Forget();
    Programs.ForgetAll();
    // Cleared so that the next frame with scene content builds the whole set again on the new
    // device.
    bProgramsBuilt = false;
    Device = &device;
}

// A null device or a failed build both give 0, which callers treat as a reason to skip the draw.
GpuHandle SceneRenderer::Program(DeviceShader& shader)
{
    return Device != nullptr && shader.Ensure(*Device) ? shader.Get() : 0;
}

// Does nothing for a device other than the bound one, as the handles held here would mean nothing
// to it.
void SceneRenderer::ReleaseResources(IRenderDevice& device)
{
    if (Device != &device)
    {
        return;
    }
    for (DeviceShader* shader : Programs.All())
    {
        shader->Release();
    }
    bProgramsBuilt = false;
    Meshes.Release(device);
    // With no device bound, the next Draw goes through Bind again and rebuilds what it needs, even
    // on this same device.
    Device = nullptr;
}

void SceneRenderer::Render(Engine& engine, IRenderDevice& device, Camera& camera)
{
    device.BeginFrame(Screen::Width(), Screen::Height(), camera.BackgroundColor);
    Draw(engine, device, camera);
}

void SceneRenderer::Draw(Engine& engine, IRenderDevice& device, Camera& camera)
{
    Bind(device);
    Meshes.Sweep(device);
    Stats = SceneRenderStats{};
    // The device's counter may already include draws made earlier in the frame, so the renderer's
    // own share is taken as a difference at the end. With 5 before and 17 after, it reports 12.
    const int drawsBefore = device.GetStats().DrawCalls;
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();

    Backgrounds.clear();
    engine.GetLiveComponents(Backgrounds);
    Renderers.clear();
    engine.GetLiveComponents(Renderers);
    // The first frame with anything of a 3D scene builds every program, so that play never
    // waits on the first trail or burst; frames without one (panels only) build none.
    if (!bProgramsBuilt && (!Backgrounds.empty() || !Renderers.empty()))
    {
        for (DeviceShader* shader : Programs.All())
        {
            // The result is not looked at here: Program asks again at each draw and skips that
            // draw if the shader is unusable.
            shader->Ensure(device);
        }
        bProgramsBuilt = true;
    }
    DrawBackground(device, viewProjection);

    Lights.clear();
    engine.GetLiveComponents(Lights);
    // Lights must be gathered before this call, and the shadow call must come right after it,
    // while Items and InstanceData still describe this frame.
    DrawMeshes(device, viewProjection);
    DrawShadows(device, viewProjection);

    Lines.clear();
    engine.GetLiveComponents(Lines);
    Trails.clear();
    engine.GetLiveComponents(Trails);
    DrawRibbons(device, viewProjection, camera.GetTransform().GetPosition());

    Systems.clear();
    engine.GetLiveComponents(Systems);
    DrawParticles(device, viewProjection, camera);

    Stats.DrawCalls = device.GetStats().DrawCalls - drawsBefore;
}

void SceneRenderer::DrawBackground(IRenderDevice& device, const glm::mat4& viewProjection)
{
    for (BackgroundPlane* background : Backgrounds)
    {
        if (!background->IsActiveAndEnabled())
        {
            continue;
        }
        const GpuHandle mesh = Meshes.Get(device, background->BuildMesh());
        const GpuHandle program = mesh != 0 ? Program(Programs.Background) : 0;
        if (program != 0)
        {
            // No view-projection is set because the background's vertices are already in clip
            // space, so it stays put however the camera moves.
            DrawCommand command;
            command.Shader = program;
            command.Mesh = mesh;
            command.bDepthTest = false;
            command.bDepthWrite = false;
            command.bCullBackFaces = false;
            device.Draw(command);
            Stats.bBackground = true;
        }
        // Reached by the first enabled plane whether or not it could be drawn; a later plane does
        // not step in for one that failed.
        break;
    }
    for (MeshRenderer* renderer : Renderers)
    {
        if (renderer->Shading != MeshShading::CornerBlend || !renderer->IsActiveAndEnabled() || !renderer->bVisible)
        {
            continue;
        }
        const GpuHandle mesh = Meshes.Get(device, renderer->GetMesh());
        const GpuHandle program = mesh != 0 ? Program(Programs.CornerBlend) : 0;
        if (program == 0)
        {
            continue;
        }
        DrawCommand command;
        command.Shader = program;
        command.Mesh = mesh;
        command.bDepthTest = false;
        command.bDepthWrite = false;
        command.bCullBackFaces = false;
        command.SetUniform("uViewProjection", viewProjection);
        command.SetUniform("uModel", renderer->GetTransform().GetLocalToWorldMatrix());
        static constexpr const char* Corners[4] = {"uCorner0", "uCorner1", "uCorner2", "uCorner3"};
        for (int i = 0; i < 4; ++i)
        {
            // The i-th name in MeshCornerColors feeds the i-th uniform, so the two lists have to
            // keep the same order.
            command.SetUniform(Corners[i], renderer->GetDrawnColor(MeshCornerColors::Names[i]));
        }
        device.Draw(command);
        ++Stats.Backdrops;
    }
}

void SceneRenderer::DrawMeshes(IRenderDevice& device, const glm::mat4& viewProjection)
{
    Items.clear();
    for (MeshRenderer* renderer : Renderers)
    {
        const std::shared_ptr<Mesh>& mesh = renderer->GetMesh();
        if (renderer->IsActiveAndEnabled() && renderer->bVisible && mesh && !mesh->IsEmpty() &&
            renderer->Shading != MeshShading::CornerBlend)
        {
            // A renderer gets in only with a non-null, non-empty mesh, which lets the batching and
            // shadow code dereference it without checking again.
            Items.push_back(MeshItem{mesh->GetId(), static_cast<std::uint8_t>(renderer->Shading), renderer});
        }
    }
    // Brings equal shading and mesh pairs next to each other, which the run detection below
    // depends on. Order within a run is not fixed, as the sort is not stable.
    std::sort(Items.begin(), Items.end(), [](const MeshItem& a, const MeshItem& b)
              { return a.Shading != b.Shading ? a.Shading < b.Shading : a.MeshId < b.MeshId; });

    InstanceData.clear();
    Batches.clear();
    for (std::size_t i = 0; i < Items.size(); ++i)
    {
        const MeshItem& item = Items[i];
        // A change of mesh or shading opens a new batch. Items with mesh ids 3, 3, 7 and one
        // shading give two batches: First 0 with Count 2, then First 2 with Count 1.
        if (i == 0 || item.MeshId != Items[i - 1].MeshId || item.Shading != Items[i - 1].Shading)
        {
            const std::shared_ptr<Mesh>& mesh = item.Renderer->GetMesh();
            Batch batch;
            batch.Mesh = Meshes.Get(device, mesh);
            batch.Shading = item.Shading;
            batch.bVertexColor = mesh->GetData().Layout.bColor;
            // Kept as an index because InstanceData may still grow and move its storage while
            // later items are added.
            batch.First = static_cast<std::uint32_t>(InstanceData.size());
            Batches.push_back(batch);
        }
        const glm::mat4 model = item.Renderer->GetTransform().GetLocalToWorldMatrix();
        // Exactly one record is added per item, even when the batch's mesh has no handle, so that
        // index i means the same object in Items and InstanceData.
        InstanceData.push_back({{model[0], model[1], model[2], model[3], item.Renderer->GetDrawnColor()}});
        ++Batches.back().Count;
    }

    glm::vec3 lightDirection = DefaultLightDirection;
    glm::vec3 lightColor = DefaultLightColor;
    glm::vec3 ambient = DefaultAmbientColor;
    for (Light* light : Lights)
    {
        if (light->IsActiveAndEnabled())
        {
            // Intensity scales the direct colour only; the ambient colour is passed on as it is.
            // The loop stops here, so later lights add nothing.
            lightDirection = light->GetDirection();
            lightColor = light->Color * light->Intensity;
            ambient = light->AmbientColor;
            break;
        }
    }

    for (const Batch& batch : Batches)
    {
        const bool bLit = batch.Shading == static_cast<std::uint8_t>(MeshShading::Lit);
        DrawCommand command;
        command.Mesh = batch.Mesh;
        command.Shader = command.Mesh != 0 ? Program(bLit ? Programs.Lit : Programs.Unlit) : 0;
        if (command.Shader == 0 || command.Mesh == 0)
        {
            // Skipping a batch leaves its records in place, so the First of the batches after it
            // stays correct.
            continue;
        }
        command.InstanceData = InstanceFloats(InstanceData.data() + batch.First);
        command.InstanceCount = batch.Count;
        command.InstanceVec4s = MeshInstance::Vec4Count;
        command.SetUniform("uViewProjection", viewProjection);
        if (bLit)
        {
            command.SetUniform("uLightDirection", lightDirection);
            command.SetUniform("uLightColor", lightColor);
            command.SetUniform("uAmbientColor", ambient);
            command.SetUniform("uWrap", LightWrap);
        }
        else
        {
            // Tells the unlit shader whether this mesh's layout has a colour channel to multiply
            // by.
            command.SetUniform("uUseVertexColor", batch.bVertexColor ? 1.0f : 0.0f);
        }
        device.Draw(command);
        Stats.MeshInstances += static_cast<int>(batch.Count);
        ++Stats.MeshBatches;
    }
}

void SceneRenderer::DrawShadows(IRenderDevice& device, const glm::mat4& viewProjection)
{
    if (!bShadowBlobs)
    {
        return;
    }
    BlobData.clear();
    // Keeps the division below defined when the fade height is set to zero or less.
    const float fadeHeight = std::max(ShadowFadeHeight, 1e-4f);
    for (std::size_t i = 0; i < Items.size(); ++i)
    {
        const MeshRenderer& renderer = *Items[i].Renderer;
        if (!renderer.bCastsShadow || renderer.Shading != MeshShading::Lit)
        {
            continue;
        }
        const Mesh& mesh = *renderer.GetMesh();
        // The model matrix written for the instance draw: items and instances share one order.
        const glm::vec4* columns = InstanceData[i].V;
        const glm::mat4 model(columns[0], columns[1], columns[2], columns[3]);
        const glm::vec3 center = glm::vec3(model * glm::vec4(mesh.GetBoundsCenter(), 1.0f));
        // World half size of the rotated bounds.
        const glm::vec3 extents = mesh.GetBoundsExtents();
        glm::vec3 half(0.0f);
        for (int column = 0; column < 3; ++column)
        {
            // Summing the absolute axis columns, each scaled by its extent, gives the axis-aligned
            // box around the rotated bounds. A cube with extents 0.5 turned 45 degrees about y
            // gets half.x = 0.5 * 0.707 + 0.5 * 0.707, about 0.707.
            half += glm::abs(glm::vec3(model[column])) * extents[column];
        }
        if (center.y < FloorHeight)
        {
            continue; // sunk through the floor or fallen off it: nothing to rest on
        }
        // Clamped at zero so that an object partly sunk into the floor, its centre still above it,
        // gets a full-strength blob and not a fade above 1.
        const float height = std::max(0.0f, center.y - half.y - FloorHeight);
        const float fade = 1.0f - height / fadeHeight;
        if (fade <= 0.0f)
        {
            continue;
        }
        // The blob widens as it fades. With the default settings, a bottom 0.5 above the floor
        // gives fade 0.75, so a half size of 0.5 gives a radius of 0.5 * 1.5 * 1.075, about 0.81.
        const float radius = std::max(half.x, half.z) * ShadowSizeFactor * (1.0f + 0.3f * (1.0f - fade));
        // The drawn alpha is a factor too, so an object fading out takes its shadow with it.
        BlobData.push_back({{{center.x, FloorHeight + BlobLift, center.z, radius},
                             {ShadowStrength * fade * renderer.GetDrawnColor().a, 0.0f, 0.0f, 0.0f}}});
        ++Stats.ShadowBlobs;
    }
    const GpuHandle quad = Meshes.Get(device, UnitQuad);
    const GpuHandle program = Stats.ShadowBlobs != 0 && quad != 0 ? Program(Programs.Blob) : 0;
    if (program == 0)
    {
        return;
    }
    DrawCommand command = TransparentCommand(program, quad, BlendMode::Alpha, viewProjection);
    command.InstanceData = InstanceFloats(BlobData.data());
    // Equals the size of BlobData, because Draw resets the stats and this pass adds one count per
    // record.
    command.InstanceCount = static_cast<std::uint32_t>(Stats.ShadowBlobs);
    command.InstanceVec4s = BlobInstance::Vec4Count;
    command.SetUniform("uShadowColor", ShadowColor);
    device.Draw(command);
}

void SceneRenderer::DrawRibbons(IRenderDevice& device, const glm::mat4& viewProjection,
                                const glm::vec3& cameraPosition)
{
    for (LineRenderer* line : Lines)
    {
        if (line->IsActiveAndEnabled() && line->bVisible)
        {
            const GpuHandle mesh = Meshes.Get(device, line->BuildMesh(cameraPosition));
            const GpuHandle program = mesh != 0 ? Program(Programs.Ribbon) : 0;
            if (program != 0)
            {
                device.Draw(TransparentCommand(program, mesh, BlendMode::Alpha, viewProjection));
                ++Stats.Lines;
            }
        }
    }
    // Advances only after a trail is drawn. If the second of three trails is empty, the three use
    // slots 0, 1 and 1.
    std::size_t slot = 0;
    for (TrailRenderer* trail : Trails)
    {
        if (trail->IsActiveAndEnabled())
        {
            if (slot == TrailSlots.size())
            {
                TrailSlots.push_back(std::make_shared<Mesh>(MeshData{}, true));
                Ribbon::Reserve(TrailSlots.back()->EditData(), TrailRenderer::ReservedPoints);
            }
            Mesh& strip = *TrailSlots[slot];
            trail->BuildInto(strip.EditData(), cameraPosition);
            // The strip is rewritten in place within the same Mesh object, so the change has to be
            // marked before the cache is asked for its handle.
            strip.MarkChanged();
            const GpuHandle mesh = Meshes.Get(device, TrailSlots[slot]);
            const GpuHandle program = mesh != 0 ? Program(Programs.Ribbon) : 0;
            if (program != 0)
            {
                device.Draw(TransparentCommand(program, mesh, BlendMode::Alpha, viewProjection));
                ++Stats.Trails;
                ++slot; // an empty ribbon leaves its slot to the next trail
            }
        }
    }
}

void SceneRenderer::DrawParticles(IRenderDevice& device, const glm::mat4& viewProjection, const Camera& camera)
{
    const GpuHandle quad = Meshes.Get(device, UnitQuad);
    if (quad == 0)
    {
        return;
    }
    const Transform& view = camera.GetTransform();
    // Additive particles go second so that they brighten the alpha-blended ones; the other way
    // round, alpha particles would cover the glow.
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive})
    {
        ParticleData.clear();
        std::uint32_t count = 0;
        for (const ParticleSystem* system : Systems)
        {
            // Compares only whether each side is additive, so a system with any other blend mode
            // lands in the alpha pass and none is drawn twice.
            if (!system->IsActiveAndEnabled() || (system->Blend == BlendMode::Additive) != (blend == BlendMode::Additive))
            {
                continue;
            }
            for (const Particle& particle : system->GetParticles())
            {
                // Size and alpha are evaluated at the particle's current age, while position and
                // RGB are taken as stored.
                ParticleData.push_back({{glm::vec4(particle.Position, system->DrawnSize(particle)),
                                         glm::vec4(glm::vec3(particle.Color), system->DrawnAlpha(particle))}});
                ++count;
            }
        }
        const GpuHandle program = count != 0 ? Program(Programs.Billboard) : 0;
        if (program == 0)
        {
            continue;
        }
        DrawCommand command = TransparentCommand(program, quad, blend, viewProjection);
        command.InstanceData = InstanceFloats(ParticleData.data());
        command.InstanceCount = count;
        command.InstanceVec4s = ParticleInstance::Vec4Count;
        // One pair of camera axes serves the whole draw, so all quads lie parallel to the view
        // plane and no per-particle rotation is needed.
        command.SetUniform("uCameraRight", view.Right());
        command.SetUniform("uCameraUp", view.Up());
        device.Draw(command);
        Stats.Particles += static_cast<int>(count);
    }
}
} // namespace tessel
