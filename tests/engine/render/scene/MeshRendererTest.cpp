/*
 * Checks who owns what among renderers: when a material is shared, when a renderer gets its own
 * copy, and what a clone takes from its template. Most checks read the components directly, and
 * the last test also renders a frame and compares the renderer's statistics. The engine, cube
 * mesh, material and renderer come from the scene fixture.
 */
#include "SceneFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/TrailRenderer.h"

using namespace tessel;

namespace
{
using MeshRendererTest = tessel::test::SceneFixture;
const glm::vec4 Red{1, 0, 0, 1};
const glm::vec4 Blue{0, 0, 1, 1};
} // namespace

TEST_F(MeshRendererTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone)
{
    MeshRenderer& first = AddCube(0, 0);
    MeshRenderer& second = AddCube(2, 0);
    EXPECT_FALSE(first.HasOwnMaterial());
    // Until GetMaterial is called, the renderer draws with the very object it shares with others.
    EXPECT_EQ(first.GetDrawnMaterial(), CubeMaterial.get());

    // This call makes the copy, so even fetching the material just to read it would detach the
    // renderer from the shared one.
    first.GetMaterial().SetColor("_MainColor", Red);
    EXPECT_TRUE(first.HasOwnMaterial());
    EXPECT_EQ(&first.GetMaterial(), first.GetDrawnMaterial()); // the same copy on later calls
    EXPECT_EQ(first.GetSharedMaterial(), CubeMaterial);
    EXPECT_EQ(first.GetDrawnColor(), Red);
    EXPECT_EQ(second.GetDrawnColor(), glm::vec4(1.0f));
    EXPECT_EQ(CubeMaterial->GetColor("_MainColor"), glm::vec4(1.0f));
    EXPECT_EQ(first.GetMaterial().GetName(), "Cube");

    // Changes to the shared material reach the renderers still using it, not the copy.
    CubeMaterial->SetColor("_MainColor", Blue);
    EXPECT_EQ(second.GetDrawnColor(), Blue);
    EXPECT_EQ(first.GetDrawnColor(), Red);

    // A new shared material replaces the copy.
    first.SetSharedMaterial(CubeMaterial);
    // Handing back the same shared material is enough to drop the copy, and the red set on it goes
    // too.
    EXPECT_FALSE(first.HasOwnMaterial());
    EXPECT_EQ(first.GetDrawnColor(), Blue);
}

TEST_F(MeshRendererTest, DrawnColourIsWhiteWithoutAMainColour)
{
    // Added without mesh or material, so there is nothing to draw with and the colour falls back
    // to white.
    MeshRenderer& bare = *TheEngine.CreateObject("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(bare.GetDrawnMaterial(), nullptr);
    EXPECT_EQ(bare.GetDrawnColor(), glm::vec4(1.0f));
    // GetMaterial works even without a shared material. The colour set has another name than
    // _MainColor, so the drawn colour stays white.
    bare.GetMaterial().SetColor("_OtherColor", Red);
    EXPECT_EQ(bare.GetDrawnColor(), glm::vec4(1.0f));
}

TEST_F(MeshRendererTest, ClonesOfATemplateDrawAndOwnTheirParts)
{
    SceneObject& prefab = TheEngine.GetScenes().GetActiveScene().CreateTemplate("CubePrefab");
    MeshRenderer& prefabRenderer = *prefab.AddComponent<MeshRenderer>(CubeMesh, CubeMaterial);
    prefabRenderer.bCastsShadow = false;
    prefabRenderer.GetMaterial().SetColor("_MainColor", Red);
    ParticleSystem& prefabEffect = *prefab.AddComponent<ParticleSystem>();
    prefabEffect.BurstCount = 5;
    // With no steady rate only the burst makes particles, so the counts below are exact: 5 per
    // clone.
    prefabEffect.RateOverTime = 0.0f;
    prefabEffect.Seed = 9;
    TrailRenderer& prefabTrail = *prefab.AddComponent<TrailRenderer>();
    prefabTrail.Time = 0.75f;
    LineRenderer& prefabLine = *prefab.AddComponent<LineRenderer>();
    prefabLine.Length = 3.0f;

    SceneObject* first = TheEngine.Instantiate(prefab);
    SceneObject* second = TheEngine.Instantiate(prefab);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    MeshRenderer& a = *first->GetComponent<MeshRenderer>();
    MeshRenderer& b = *second->GetComponent<MeshRenderer>();
    EXPECT_EQ(a.GetMesh(), CubeMesh);
    EXPECT_FALSE(a.bCastsShadow);
    EXPECT_EQ(a.GetDrawnColor(), Red);
    // One clone turns blue while the other and the template stay red, so each holds its own
    // material copy. The mesh, by contrast, is the same object for all.
    a.GetMaterial().SetColor("_MainColor", Blue);
    EXPECT_EQ(b.GetDrawnColor(), Red);
    EXPECT_EQ(prefabRenderer.GetDrawnColor(), Red);
    EXPECT_NE(a.GetDrawnMaterial(), b.GetDrawnMaterial());

    ParticleSystem& effect = *first->GetComponent<ParticleSystem>();
    TrailRenderer& trail = *first->GetComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(trail.Time, 0.75f);
    // Different mesh pointers show that a clone builds into its own mesh and not into the
    // template's.
    EXPECT_NE(trail.BuildMesh(glm::vec3(0.0f)), prefabTrail.BuildMesh(glm::vec3(0.0f)));
    LineRenderer& line = *first->GetComponent<LineRenderer>();
    EXPECT_FLOAT_EQ(line.Length, 3.0f);
    EXPECT_NE(line.BuildMesh(glm::vec3(0.0f)), prefabLine.BuildMesh(glm::vec3(0.0f)));
    EXPECT_TRUE(effect.IsPlaying()); // played on enable
    EXPECT_FALSE(prefabEffect.IsPlaying());
    // The burst needs a step of time to appear, so the particles are counted only after it.
    TheEngine.Step(1.0f / 60.0f);
    EXPECT_EQ(effect.GetParticleCount(), 5);
    EXPECT_EQ(second->GetComponent<ParticleSystem>()->GetParticleCount(), 5);

    RenderFrame();
    EXPECT_EQ(Renderer.GetStats().MeshInstances, 2); // the template is never drawn
    // The clones have separate materials in different colours, yet still go out as one batch of
    // two instances.
    EXPECT_EQ(Renderer.GetStats().MeshBatches, 1);
    // Both clones took over the template's switched-off shadow.
    EXPECT_EQ(Renderer.GetStats().ShadowBlobs, 0);
    EXPECT_EQ(Renderer.GetStats().Particles, 10);
    EXPECT_EQ(Renderer.GetStats().Lines, 2);
}
