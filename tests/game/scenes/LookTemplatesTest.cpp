// The object and effect templates as the game finds and uses them: tags, the named
// children, labels that read from outside and fit their face, the body settings a fresh
// copy flies with, and effects that go idle by themselves within their stated lifetime.
#include "FieldTestScene.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/TrailRenderer.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/TextRenderer3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
class LookTemplates : public ::testing::Test
{
protected:
    LookTemplates() { Random::Global().Seed(11); }

    static std::vector<TextLabel3D*> Labels(const SceneObject& object)
    {
        std::vector<TextLabel3D*> labels;
        Transform* texts = object.GetTransform().Find(CubeLook::TextsName);
        EXPECT_NE(texts, nullptr) << object.GetObjectName();
        if (texts)
        {
            for (Transform* face : texts->GetChildren())
            {
                face->GetSceneObject().GetComponents(labels);
            }
        }
        return labels;
    }

    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    fieldtest::FieldScene Field{TheEngine};
};

// The unit-cube face a label stands in front of, or zero when it stands on none.
glm::vec3 FaceOf(const TextLabel3D& label)
{
    const Transform& transform = label.GetTransform();
    const glm::vec3 p = transform.GetLocalPosition();
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::abs(std::abs(p[axis]) - CubeLook::LabelOffset) < 1e-4f)
        {
            glm::vec3 normal(0.0f);
            normal[axis] = p[axis] > 0.0f ? 1.0f : -1.0f;
            return normal;
        }
    }
    return glm::vec3(0.0f);
}
} // namespace

TEST_F(LookTemplates, EachLaunchableTemplateHasItsTagBodyAndNamedParts)
{
    struct Case
    {
        SceneObject* Prefab;
        const char* Tag;
        std::size_t Labels;
    };
    for (const Case& c : {Case{&Field.CubeTemplate, "Cube", 6}, Case{&Field.BombTemplate, "Bomb", 5},
                          Case{&Field.DoublerTemplate, "Doubler", 6}})
    {
        SCOPED_TRACE(c.Tag);
        ASSERT_TRUE(c.Prefab->IsTemplate());
        EXPECT_EQ(c.Prefab->GetTag(), c.Tag);
        EXPECT_NE(c.Prefab->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_EQ(Labels(*c.Prefab).size(), c.Labels);

        // A copy as the pool hands it out: a body shaped 1.2 across that waits and flies
        // without gravity and without turning until the game changes that.
        SceneObject& copy = Field.Place(*c.Prefab, FieldLayout::LaunchSpot);
        Rigidbody* body = copy.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsInWorld());
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_FALSE(body->UsesGravity());
        EXPECT_TRUE(body->IsRotationFrozen());
        EXPECT_EQ(body->GetMass(), CubeLook::Mass);
        BoxCollider* box = copy.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->bIsTrigger);
        EXPECT_EQ(box->Size * copy.GetTransform().GetLossyScale(), glm::vec3(FieldLayout::CubeScale));

        // The trail is there to be shown at launch, hidden until then.
        Transform* trail = copy.GetTransform().Find(CubeLook::TrailName);
        ASSERT_NE(trail, nullptr);
        EXPECT_FALSE(trail->GetSceneObject().IsActiveSelf());
        EXPECT_NE(trail->GetSceneObject().GetComponent<TrailRenderer>(), nullptr);
    }
    EXPECT_NE(Field.BombTemplate.GetTransform().Find(CubeLook::FuseName), nullptr);
}

TEST_F(LookTemplates, CubeLabelsCoverEveryFaceAndReadFromOutside)
{
    SceneObject& prefab = BuildCubeTemplate(Field.TheScene, 3);
    EXPECT_EQ(prefab.GetComponent<MeshRenderer>()->GetDrawnColor(), CubeColorScheme()[2]);
    std::vector<glm::vec3> faces;
    for (TextLabel3D* label : Labels(prefab))
    {
        EXPECT_EQ(label->Text, "8");
        EXPECT_EQ(label->Color, glm::vec4(1.0f));
        const glm::vec3 face = FaceOf(*label);
        ASSERT_NE(face, glm::vec3(0.0f)) << label->GetSceneObject().GetObjectName();
        // Its front (local -z) looks out of the face, and its up is never upside down
        // for the side faces.
        const glm::quat turn = label->GetTransform().GetLocalRotation();
        const glm::vec3 front = turn * glm::vec3(0.0f, 0.0f, -1.0f);
        EXPECT_NEAR(glm::dot(front, face), 1.0f, 1e-4f) << label->GetSceneObject().GetObjectName();
        if (face.y == 0.0f)
        {
            EXPECT_NEAR((turn * glm::vec3(0.0f, 1.0f, 0.0f)).y, 1.0f, 1e-4f);
        }
        else
        {
            // On the top, reading away from the player; under the bottom, towards them.
            EXPECT_NEAR((turn * glm::vec3(1.0f, 0.0f, 0.0f)).x, 1.0f, 1e-4f);
        }
        faces.push_back(face);
    }
    for (const glm::vec3 normal : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                                   glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)})
    {
        EXPECT_EQ(std::count(faces.begin(), faces.end(), normal), 1);
    }
}

TEST_F(LookTemplates, NumbersFitOnAFaceAndThePerkGlyphsExist)
{
    FontLibrary fonts;
    Font* font = fonts.GetFont(FontLibrary::TextFont, 96);
    if (!font)
    {
        GTEST_SKIP() << "the text font is not installed";
    }
    TextLayout layout;
    // The flat middle of a face, inside its rounded edges.
    const float room = 0.76f;
    // Every number of up to seven digits as a cube's label draws it: inside the face with a
    // margin; a short number at the label's full size, a long one shrunk just enough.
    TextRenderer3D renderer(fonts);
    SceneObject& cube = Field.PlaceCube(FieldLayout::LaunchSpot, 1);
    std::vector<TextLabel3D*> cubeLabels = Labels(cube);
    ASSERT_FALSE(cubeLabels.empty());
    TextLabel3D& number = *cubeLabels.front();
    float previousHeight = 1.0f;
    for (const char* text : {"2", "64", "512", "4096", "16384", "131072", "1048576"})
    {
        SCOPED_TRACE(text);
        number.Text = text;
        glm::vec2 low(1e9f);
        glm::vec2 high(-1e9f);
        for (const GlyphQuad& quad : renderer.LayOut(number))
        {
            low = glm::min(low, quad.Min);
            high = glm::max(high, quad.Max);
        }
        const glm::vec2 ink = high - low;
        EXPECT_LE(std::max(std::abs(low.x), std::abs(high.x)), CubeLook::LabelRoom * 0.5f + 1e-4f);
        EXPECT_LE(std::max(std::abs(low.y), std::abs(high.y)), CubeLook::LabelRoom * 0.5f + 1e-4f);
        if (std::string(text).size() <= 2)
        {
            EXPECT_NEAR(ink.y, 0.73f * CubeLook::LabelSize, 0.03f) << "drawn at full size";
        }
        else
        {
            EXPECT_GT(ink.x, 0.95f * CubeLook::LabelRoom) << "shrunk no more than it must";
        }
        EXPECT_LE(ink.y, previousHeight + 0.01f); // round digits overshoot a little
        previousHeight = ink.y;
    }
    for (const SceneObject* prefab : {&Field.BombTemplate, &Field.DoublerTemplate})
    {
        for (const TextLabel3D* label : Labels(*prefab))
        {
            Font* face = fonts.GetFont(label->FontName.empty() ? FontLibrary::TextFont : label->FontName, 96);
            ASSERT_NE(face, nullptr);
            std::vector<GlyphQuad> quads;
            TextLayoutOptions options;
            options.Size = label->Size;
            const TextBlockSize size = layout.Layout(*face, label->Text, options, UiRect{}, quads);
            EXPECT_FALSE(quads.empty()) << prefab->GetObjectName();
            EXPECT_LE(size.Size.x, room) << prefab->GetObjectName();
        }
    }
    EXPECT_TRUE(font->GetGlyph(U'\u2620').bProvided); // the bomb's skull
}

TEST_F(LookTemplates, EffectsPlayAtOnceAndAreIdleWithinTheirLifetime)
{
    struct Case
    {
        SceneObject* Prefab;
        float Lifetime;
    };
    const Case cases[] = {{&BuildMergeEffectTemplate(Field.TheScene), EffectLook::MergeBurstLifetime},
                          {&BuildBombEffectTemplate(Field.TheScene), EffectLook::BombBlastLifetime},
                          {&BuildDoublerEffectTemplate(Field.TheScene), EffectLook::DoublerSparkleLifetime}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Prefab->GetObjectName());
        EXPECT_LE(c.Lifetime, 1.5f);
        SceneObject* copy = TheEngine.Instantiate(*c.Prefab);
        ASSERT_NE(copy, nullptr);
        copy->GetTransform().SetPosition(fieldtest::FieldScene::World({0.0f, 0.0f, 6.0f}));
        std::vector<ParticleSystem*> systems;
        for (Transform* child : copy->GetTransform().GetChildren())
        {
            child->GetSceneObject().GetComponents(systems);
        }
        ASSERT_FALSE(systems.empty());
        for (int round = 0; round < 2; ++round) // a pooled copy plays again each time it is enabled
        {
            if (round > 0)
            {
                copy->SetActive(false);
                copy->SetActive(true);
            }
            TheEngine.Step(1.0f / 60.0f);
            int alive = 0;
            for (ParticleSystem* system : systems)
            {
                EXPECT_TRUE(system->IsPlaying());
                alive += system->GetParticleCount();
            }
            EXPECT_GT(alive, 0);
            const double end = TheEngine.GetClock().GameTime - 1.0 / 60.0 + c.Lifetime;
            TheEngine.RunUntilGameTime(end, 1.0f / 60.0f);
            for (ParticleSystem* system : systems)
            {
                EXPECT_FALSE(system->IsPlaying()) << system->GetSceneObject().GetObjectName();
                EXPECT_EQ(system->GetParticleCount(), 0);
            }
        }
        TheEngine.DestroyImmediate(*copy);
    }
}
