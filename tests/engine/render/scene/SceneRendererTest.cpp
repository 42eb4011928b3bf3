/*
 * Renders small scenes through SceneRenderer and checks the draw commands, instance data, uniforms
 * and statistics that come out. The fixture supplies an engine with a camera and a light, helpers
 * that add cubes, and a device that records the draws of a frame; tests that need only totals use
 * a NullRenderDevice. A test changes the scene, renders a frame and reads the result, so every
 * scene change needs another render before it shows. Draw indices follow the frame's order:
 * background or backdrop, opaque meshes, shadow blobs, then lines and particles.
 */
#include "SceneFixture.h"

#include "engine/render/scene/BackgroundPlane.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticlePresets.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/TrailRenderer.h"

#include "AllocationCounter.h"

#include <memory>

using namespace tessel;
using tessel::test::SceneFixture;

namespace
{
using SceneRendererTest = SceneFixture;
} // namespace

TEST_F(SceneRendererTest, DrawCallsDoNotGrowWithTheNumberOfCubes)
{
    int drawsWithTen = 0;
    // Kept across both passes, so the second one adds 190 cubes to the 10 already there.
    int added = 0;
    for (int count : {10, 200})
    {
        SCOPED_TRACE(count);
        for (; added < count; ++added)
        {
            // Rows of 20 cubes spaced 1.1 apart: cube 45 goes to column 5 of row 2, at 5.5 and
            // 2.2.
            AddCube(static_cast<float>(added % 20) * 1.1f, static_cast<float>(added / 20) * 1.1f);
        }
        // A new device and renderer for each pass, so the draw counts start from zero.
        NullRenderDevice device;
        SceneRenderer renderer;
        renderer.Render(TheEngine, device, *MainCamera);
        // One instanced draw of the cubes, one of their shadow blobs.
        EXPECT_EQ(device.GetStats().DrawCalls, 2);
        EXPECT_EQ(renderer.GetStats().MeshInstances, count);
        EXPECT_EQ(renderer.GetStats().ShadowBlobs, count);
        EXPECT_EQ(device.GetStats().Instances, 2 * count);
        // Each cube gives a third of its index count in triangles, and its blob is a quad of two.
        // The cast makes the product 64-bit.
        EXPECT_EQ(device.GetStats().Triangles,
                  static_cast<std::int64_t>(count) * CubeMesh->IndexCount() / 3 + 2 * count);
        if (count == 10)
        {
            drawsWithTen = device.GetStats().DrawCalls;
        }
        else
        {
            EXPECT_EQ(device.GetStats().DrawCalls, drawsWithTen);
        }
    }
}

TEST_F(SceneRendererTest, OneBatchPerMeshAndShadingAndHiddenRenderersAreLeftOut)
{
    // A separate Mesh object, so its cubes cannot share a batch with those of the fixture's mesh.
    const std::shared_ptr<Mesh> otherMesh = Mesh::Create(MeshBuilder::RoundedBox(0.2f, 2));
    AddCubes(5);
    AddCube(0, 5, otherMesh);
    AddCube(1, 5, otherMesh);
    AddCube(2, 5).Shading = MeshShading::Unlit;
    // From here on, four ways to be left out: hidden, component disabled, object inactive, and no
    // mesh at all.
    AddCube(3, 5).bVisible = false;
    AddCube(4, 5).SetEnabled(false);
    AddCube(5, 5).GetSceneObject().SetActive(false);
    AddCube(6, 5).SetMesh(nullptr);

    RenderFrame();
    // The lit cube mesh, the other mesh and the unlit cube make three batches, holding 5 + 2 + 1 =
    // 8 instances.
    EXPECT_EQ(Renderer.GetStats().MeshBatches, 3);
    EXPECT_EQ(Renderer.GetStats().MeshInstances, 8);
    // Unlit renderers cast no blob.
    EXPECT_EQ(Renderer.GetStats().ShadowBlobs, 7);
    // Three mesh batches, and one draw for all the blobs.
    EXPECT_EQ(Renderer.GetStats().DrawCalls, 4);
}

TEST_F(SceneRendererTest, EachInstanceCarriesItsTransformAndItsDrawnColour)
{
    MeshRenderer& red = AddCube(-2, 0);
    MeshRenderer& plain = AddCube(2, 0);
    red.GetTransform().SetLocalScale(glm::vec3(1.2f));
    // Changes this renderer's own material and not the shared one, as the last check of the test
    // shows.
    red.GetMaterial().SetColor("_MainColor", {1, 0, 0, 1});

    RenderFrame();
    ASSERT_EQ(Device.ClearColor, MainCamera->BackgroundColor);
    const auto* cubes = &Device.Draws.at(0);
    // Both cubes stay in one draw although their colours differ, because colour travels with the
    // instance.
    ASSERT_EQ(cubes->Command.InstanceCount, 2u);
    // Four vec4s hold the columns of the transform and the fifth the colour, so index 3 is the
    // translation and index 4 the colour.
    ASSERT_EQ(cubes->Command.InstanceVec4s, 5);
    int seen = 0;
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        const glm::vec4 translation = cubes->Vec4(i, 3);
        const glm::vec4 color = cubes->Vec4(i, 4);
        // Tells the cubes apart by position, so the test does not depend on the order of
        // instances.
        if (translation.x < 0.0f)
        {
            EXPECT_EQ(color, glm::vec4(1, 0, 0, 1));
            // Without rotation, the x of the first matrix column is the scale along x.
            EXPECT_FLOAT_EQ(cubes->Vec4(i, 0).x, 1.2f);
            ++seen;
        }
        else
        {
            EXPECT_EQ(glm::vec3(translation), plain.GetTransform().GetPosition());
            EXPECT_EQ(color, glm::vec4(1, 1, 1, 1));
            ++seen;
        }
    }
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(CubeMaterial->GetColor("_MainColor"), glm::vec4(1, 1, 1, 1));
}

TEST_F(SceneRendererTest, ShadowBlobsFollowTheCastersAndFadeWithHeight)
{
    struct Case
    {
        const char* Name;
        float Y;
        float Scale;
        bool bCasts;
        bool bExpectBlob;
        // Falls evenly from 1 at the floor to 0 at the fade height, measured from the bottom of
        // the cube. At Y 1.5 the bottom is at 1.0, so 1 - 1.0 / 2.0 = 0.5. The big cube at Y 1.0
        // has its bottom at 0 and gets the full strength.
        float ExpectedStrengthFraction; // of ShadowStrength
    };
    const Case cases[] = {
        {"resting on the floor", 0.5f, 1.0f, true, true, 1.0f},
        {"bottom half way to the fade height", 1.5f, 1.0f, true, true, 0.5f},
        {"at the fade height", 2.5f, 1.0f, true, false, 0.0f},
        {"high above", 10.0f, 1.0f, true, false, 0.0f},
        {"fallen through the floor", -0.5f, 1.0f, true, false, 0.0f},
        {"not a caster", 0.5f, 1.0f, false, false, 0.0f},
        {"a big cube resting", 1.0f, 2.0f, true, true, 1.0f},
    };
    Renderer.ShadowFadeHeight = 2.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        MeshRenderer& cube = AddCube(3.0f, 1.0f);
        cube.GetTransform().SetPosition({3.0f, c.Y, 1.0f});
        cube.GetTransform().SetLocalScale(glm::vec3(c.Scale));
        cube.bCastsShadow = c.bCasts;
        RenderFrame();
        // A strength of 0 means no blob instance, not an invisible one. A cube whose bottom is
        // under the floor gets none either.
        ASSERT_EQ(Renderer.GetStats().ShadowBlobs, c.bExpectBlob ? 1 : 0);
        if (c.bExpectBlob)
        {
            // The scene holds nothing else transparent, so the blobs are the last draw.
            const auto& blob = Device.Draws.back();
            EXPECT_EQ(blob.Command.Blend, BlendMode::Alpha);
            EXPECT_FALSE(blob.Command.bDepthWrite);
            // The first vec4 carries the blob's centre in xyz and its size in w; the x of the
            // second is the strength.
            const glm::vec4 placement = blob.Vec4(0, 0);
            EXPECT_NEAR(placement.x, 3.0f, 1e-5f);
            EXPECT_NEAR(placement.y, Renderer.FloorHeight, 0.01f);
            EXPECT_NEAR(placement.z, 1.0f, 1e-5f);
            const float resting = 0.5f * c.Scale * Renderer.ShadowSizeFactor;
            // Only a lower bound: a blob may be larger than at rest, but not smaller.
            EXPECT_GE(placement.w, resting - 1e-4f);
            EXPECT_NEAR(blob.Vec4(0, 1).x, Renderer.ShadowStrength * c.ExpectedStrengthFraction, 1e-4f);
        }
        // Removed at once, since no engine step runs between cases and the next one counts on a
        // single cube.
        TheEngine.DestroyImmediate(cube.GetSceneObject());
    }
}

TEST_F(SceneRendererTest, ShadowsFollowTheFloorHeightAndCanBeSwitchedOff)
{
    AddCubes(3);
    Renderer.FloorHeight = 2.0f; // the cubes sit below it now
    RenderFrame();
    EXPECT_EQ(Renderer.GetStats().ShadowBlobs, 0);
    Renderer.FloorHeight = -0.5f;
    RenderFrame();
    EXPECT_EQ(Renderer.GetStats().ShadowBlobs, 3);
    Renderer.bShadowBlobs = false;
    RenderFrame();
    EXPECT_EQ(Renderer.GetStats().ShadowBlobs, 0);
    // With blobs switched off their draw call goes too, which leaves only the cubes' batch.
    EXPECT_EQ(Renderer.GetStats().DrawCalls, 1);
}

TEST_F(SceneRendererTest, ShadersAreMadeOnceAndFreedMeshesLeaveTheDevice)
{
    RenderFrame();
    EXPECT_EQ(Device.Inner.LiveShaders(), 0) << "nothing of a 3D scene: no program is built";
    AddCubes(4);
    // The renderer is the only owner of this plane mesh, which matters for the release further
    // down.
    MeshRenderer& odd = AddCube(0, 3, Mesh::Create(MeshBuilder::Plane(2)));
    RenderFrame();
    const int shaders = Device.Inner.LiveShaders();
    EXPECT_EQ(shaders, 7); // all at once, before the first trail or burst needs its own
    const int meshes = Device.Inner.LiveMeshes();
    EXPECT_EQ(meshes, 3); // the cube, the plane, the blob quad
    for (int i = 0; i < 5; ++i)
    {
        // Repeated frames must find the shaders and meshes already on the device and create none
        // again.
        RenderFrame();
    }
    EXPECT_EQ(Device.Inner.LiveShaders(), shaders);
    EXPECT_EQ(Device.Inner.LiveMeshes(), meshes);

    odd.SetMesh(nullptr); // the plane's last owner lets go
    // The device copy goes during the next rendered frame, so the count is read after this call.
    RenderFrame();
    EXPECT_EQ(Device.Inner.LiveMeshes(), meshes - 1);

    // Frees the device side only. The cube mesh still lives in the scene, and the next frame
    // uploads it again.
    Renderer.ReleaseResources(Device);
    EXPECT_EQ(Device.Inner.LiveShaders(), 0);
    EXPECT_EQ(Device.Inner.LiveMeshes(), 0);
    RenderFrame(); // made again on demand
    EXPECT_EQ(Device.Inner.LiveShaders(), shaders);
}

TEST_F(SceneRendererTest, BackgroundComesFirstAndTransparentFeaturesLast)
{
    AddCubes(2);
    SceneObject& effects = TheEngine.CreateObject("Effects");
    effects.AddComponent<BackgroundPlane>()->SetGradient({0, 0, 1, 1}, {0, 0, 0.2f, 1});
    LineRenderer& line = *effects.AddComponent<LineRenderer>();
    line.Length = 5.0f;
    ParticleSystem& burst = *effects.AddComponent<ParticleSystem>();
    ParticlePresets::MergeBurst(burst, {1, 0.5f, 0, 1});
    // Set after the preset, so the seed holds whatever the preset writes.
    burst.Seed = 3;
    burst.Play();
    // Not played by hand: the system starts by itself when it is added to an active object.
    ParticleSystem& smoke = *TheEngine.CreateObject("Smoke").AddComponent<ParticleSystem>();
    ParticlePresets::BombBlast(smoke, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1});
    smoke.Seed = 4;
    // The bursts come out in this step; without it there would be no particles to draw.
    TheEngine.Step(1.0f / 60.0f);

    RenderFrame();
    const auto& draws = Device.Draws;
    ASSERT_EQ(draws.size(), 6u); // background, cubes, blobs, line, alpha particles, additive particles
    EXPECT_TRUE(Renderer.GetStats().bBackground);
    // With neither depth test nor depth write, the background covers nothing that is drawn after
    // it.
    EXPECT_FALSE(draws[0].Command.bDepthTest);
    EXPECT_FALSE(draws[0].Command.bDepthWrite);
    EXPECT_EQ(draws[1].Command.Blend, BlendMode::Opaque);
    EXPECT_TRUE(draws[1].Command.bDepthWrite);
    // Blobs, line and particles are blended, so they leave the depth buffer alone and cannot cut
    // holes into each other.
    for (std::size_t i = 2; i < draws.size(); ++i)
    {
        EXPECT_FALSE(draws[i].Command.bDepthWrite) << i;
    }
    // The smoke was created after the burst but is drawn before it: blend mode decides the order
    // here, alpha first and additive second.
    EXPECT_EQ(draws[4].Command.Blend, BlendMode::Alpha);
    EXPECT_EQ(draws[4].Command.InstanceCount, static_cast<std::uint32_t>(smoke.GetParticleCount()));
    EXPECT_EQ(draws[5].Command.Blend, BlendMode::Additive);
    EXPECT_EQ(draws[5].Command.InstanceCount, static_cast<std::uint32_t>(burst.GetParticleCount()));
    EXPECT_EQ(Renderer.GetStats().Particles, burst.GetParticleCount() + smoke.GetParticleCount());
}

TEST_F(SceneRendererTest, SteadyFrameMakesNoHeapAllocation)
{
    AddCubes(60);
    AddCube(0, 8).GetMaterial().SetColor("_MainColor", {0, 1, 0, 1});
    SceneObject& effects = TheEngine.CreateObject("Effects");
    effects.AddComponent<BackgroundPlane>();
    effects.AddComponent<LineRenderer>()->SetPositions({0, 0.1f, 0}, {0, 0.1f, 6});
    ParticleSystem& sparkle = *effects.AddComponent<ParticleSystem>();
    ParticlePresets::DoublerSparkle(sparkle, {1, 1, 0, 1});
    // Looping keeps particles alive through the 20 frames of warm-up, so the measured frame has
    // some to draw.
    sparkle.bLooping = true;
    sparkle.Seed = 11;
    sparkle.Play();
    SceneObject& flyer = TheEngine.CreateObject("Flyer");
    flyer.AddComponent<TrailRenderer>();
    for (int frame = 0; frame < 20; ++frame)
    {
        // Moves 0.3 per frame, because a trail needs a moving object to have a length to draw.
        flyer.GetTransform().SetPosition({0.0f, 1.0f, 0.3f * static_cast<float>(frame)});
        TheEngine.Step(1.0f / 60.0f);
    }
    ASSERT_GT(sparkle.GetParticleCount(), 0);

    // This device is used in place of the recording one, whose list of draws could allocate by
    // itself.
    NullRenderDevice device;
    SceneRenderer renderer;
    // The first renders create shaders, upload meshes and grow buffers. They run before the
    // counting so that only a steady frame is measured.
    renderer.Render(TheEngine, device, *MainCamera);
    renderer.Render(TheEngine, device, *MainCamera);

    long allocations = 0;
    {
        tessel::testing::AllocationCounter counter;
        ::operator delete(::operator new(8)); // a call, not an expression the optimiser may drop
        ASSERT_EQ(counter.Count(), 1);       // the counter sees allocations at all
        // Drops the probe allocation above from the count.
        counter.Reset();
        renderer.Render(TheEngine, device, *MainCamera);
        // Copied out so that the counter is gone before the checks below, which may allocate
        // themselves.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    // The 60 cubes and the green one. These checks show that the measured frame really drew the
    // scene and did not get to zero by skipping it.
    EXPECT_EQ(renderer.GetStats().MeshInstances, 61);
    EXPECT_EQ(renderer.GetStats().Trails, 1);
    EXPECT_EQ(renderer.GetStats().Lines, 1);
    EXPECT_TRUE(renderer.GetStats().bBackground);
}

TEST_F(SceneRendererTest, LitShadingUsesTheMainLight)
{
    AddCube();
    Light& light = *TheEngine.FindObjectOfType<Light>();
    light.Color = {1.0f, 0.5f, 0.25f};
    light.Intensity = 2.0f;
    RenderFrame();
    const auto& cubes = Device.Draws.at(0).Command;
    // Makes a missing uLightColor fail the test; otherwise the loop would pass without comparing
    // anything.
    bool bFound = false;
    for (std::uint8_t i = 0; i < cubes.UniformCount; ++i)
    {
        // Wrapped in a string_view so that the text is compared and not the pointers.
        if (std::string_view(cubes.Uniforms[i].Name) == "uLightColor")
        {
            bFound = true;
            // The uniform is colour times intensity: (1, 0.5, 0.25) * 2 = (2, 1, 0.5).
            EXPECT_EQ(glm::vec3(cubes.Uniforms[i].Data[0], cubes.Uniforms[i].Data[1], cubes.Uniforms[i].Data[2]),
                      glm::vec3(2.0f, 1.0f, 0.5f));
        }
        if (std::string_view(cubes.Uniforms[i].Name) == "uLightDirection")
        {
            const glm::vec3 direction(cubes.Uniforms[i].Data[0], cubes.Uniforms[i].Data[1], cubes.Uniforms[i].Data[2]);
            // The direction sent is the one the light travels in, its forward axis, and not the
            // one towards the light.
            EXPECT_NEAR(glm::length(direction - light.GetTransform().Forward()), 0.0f, 1e-5f);
            EXPECT_LT(direction.y, 0.0f); // shining down
        }
    }
    EXPECT_TRUE(bFound);
}

TEST_F(SceneRendererTest, CornerBlendBackdropsComeBeforeTheSceneWithTheirCornerColours)
{
    AddCubes(2);
    // A quad whose corners each mark one colour channel, the way backdrop planes are built.
    MeshData quad;
    quad.Layout.bColor = true;
    // Each vertex is a position of three floats and a colour of four. The corners run top left,
    // top right, bottom left, bottom right, and each sets one channel to 1 as its own weight.
    quad.Vertices = {-1, 1, 1, 1, 0, 0, 0, /**/ 1, 1, 1, 0, 1, 0, 0, /**/ -1, -1, 1, 0, 0, 1, 0, /**/ 1, -1, 1, 0, 0, 0, 1};
    quad.Indices = {0, 1, 2, 1, 3, 2};
    auto material = std::make_shared<Material>("Backdrop");
    // The base colour stands in for the corners that get no colour of their own, here top right
    // and bottom left.
    material->SetColor("_MainColor", {0.5f, 0.5f, 0.5f, 1});
    material->SetColor("_TopLeftColor", {1, 0, 0, 1});
    material->SetColor("_BottomRightColor", {0, 0, 1, 1});
    MeshRenderer& backdrop = *TheEngine.CreateObject("Gradient Plane")
                                  .AddComponent<MeshRenderer>(Mesh::Create(std::move(quad)), material);
    backdrop.Shading = MeshShading::CornerBlend;
    backdrop.GetTransform().SetPosition({0, 0, 900});

    RenderFrame();
    EXPECT_EQ(Renderer.GetStats().Backdrops, 1);
    // Only the two cubes: a backdrop is counted apart from the mesh instances and casts no blob.
    EXPECT_EQ(Renderer.GetStats().MeshInstances, 2);
    EXPECT_EQ(Renderer.GetStats().ShadowBlobs, 2);
    const DrawCommand& first = Device.Draws.at(0).Command;
    EXPECT_FALSE(first.bDepthTest);
    EXPECT_FALSE(first.bDepthWrite);
    // An instance count of 0 marks a plain draw without instancing.
    EXPECT_EQ(first.InstanceCount, 0u);
    const auto uniform = [&](std::string_view name)
    {
        for (std::uint8_t i = 0; i < first.UniformCount; ++i)
        {
            if (name == first.Uniforms[i].Name)
            {
                const float* d = first.Uniforms[i].Data;
                return glm::vec4(d[0], d[1], d[2], d[3]);
            }
        }
        // ADD_FAILURE and not an ASSERT, which cannot be used in a function that returns a value.
        // The -1 colour then matches no expected corner.
        ADD_FAILURE() << "no uniform " << name;
        return glm::vec4(-1.0f);
    };
    // The number in the uniform's name follows the quad's vertex order: 0 is top left, 1 top
    // right, 3 bottom right.
    EXPECT_EQ(uniform("uCorner0"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(uniform("uCorner1"), glm::vec4(0.5f, 0.5f, 0.5f, 1)); // missing: the base colour
    EXPECT_EQ(uniform("uCorner3"), glm::vec4(0, 0, 1, 1));
    // The backdrop, the batch of cubes and their blobs.
    EXPECT_EQ(Device.Draws.size(), 3u);
}
