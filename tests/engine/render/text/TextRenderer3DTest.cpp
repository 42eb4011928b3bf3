/*
 * Places text labels in a small engine scene and checks how they are drawn. Most tests build
 * labels, draw a frame through the fixture's renderer, and read either the counters of one device
 * or the commands recorded by the other. A few go without a device and look at a layout or at the
 * list of live labels instead. Instance data is unpacked into world-space vertices where placement
 * or colour matters. Labels stay in the scene until destroyed, so tests that draw a new label for
 * each case remove it before the next one.
 */
#include "../RecordingDevice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLabel3D.h"
#include "engine/render/text/TextRenderer3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <atomic>
#include <cmath>
#include <utility>
#include <cstdlib>
#include "AllocationCounter.h"
#include <string>
#include <vector>



using namespace tessel;
using tessel::testing::RecordingDevice;

namespace
{
// GoogleTest builds a new fixture for each test, so labels, fonts and cached layouts never pass
// from one test to another. Within a test they are shared by all its cases.
class TextRenderer3DTest : public ::testing::Test
{
protected:
    // Puts the camera ten units from the origin on the -Z side. The tests of one-sided labels take
    // their expected results from this position.
    TextRenderer3DTest()
    {
        SceneObject& object = TheEngine.CreateObject("Camera");
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        MainCamera = object.AddComponent<Camera>();
    }

    // Adds a label on an object of its own and sets only its text, so the other fields keep their
    // defaults until the test changes them. The same text may be added repeatedly; the objects
    // then share a name. The reference is good until the object is destroyed.
    TextLabel3D& AddLabel(const std::string& text, const glm::vec3& position = glm::vec3(0.0f))
    {
        SceneObject& object = TheEngine.CreateObject("Label " + text);
        object.GetTransform().SetPosition(position);
        TextLabel3D* label = object.AddComponent<TextLabel3D>();
        label->Text = text;
        return *label;
    }
    // A template, so that both devices can be passed as their own types. The result is the number
    // of draw calls in this frame alone, which is why tests may draw repeatedly and compare each
    // result with a fixed number.
    template <class Device>
    int Draw(Device& device)
    {
        device.BeginFrame(540, 960, glm::vec4(0.0f));
        Renderer.Render(TheEngine, device, *MainCamera);
        device.EndFrame();
        return device.GetStats().DrawCalls;
    }
    // The vertices a draw of glyph instances puts on screen, in index order, as the shader
    // places them: world position, colour, texture coordinate (nine floats).
    static std::vector<std::vector<float>> GlyphVertices(const DrawCommand& command)
    {
        // The reads below go up to float 27: 16 for the matrix, 4 for the rectangle, 4 for the
        // texture rectangle and 4 for the colour. The same constant gives the step from one glyph
        // to the next.
        EXPECT_EQ(command.InstanceVec4s, TextRenderer3D::GlyphInstanceVec4s);
        std::vector<std::vector<float>> out;
        // Two triangles that share the diagonal from (0, 0) to (1, 1), so each glyph gives six
        // vertices.
        const glm::vec2 corners[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (std::uint32_t i = 0; i < command.InstanceCount; ++i)
        {
            const float* glyph = command.InstanceData + i * TextRenderer3D::GlyphInstanceVec4s * 4;
            glm::mat4 model;
            // glm stores a matrix column by column without gaps, so sixteen floats in a row fill
            // it completely.
            std::copy_n(glyph, 16, &model[0][0]);
            const glm::vec4 rect(glyph[16], glyph[17], glyph[18], glyph[19]);
            const glm::vec4 uv(glyph[20], glyph[21], glyph[22], glyph[23]);
            for (const glm::vec2& corner : corners)
            {
                // The corner works as a separate weight for each axis: corner (1, 0) takes x from
                // the rectangle's second point and y from its first.
                const glm::vec2 local = glm::mix(glm::vec2(rect.x, rect.y), glm::vec2(rect.z, rect.w), corner);
                const glm::vec2 texture = glm::mix(glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.w), corner);
                const glm::vec4 world = model * glm::vec4(local, 0.0f, 1.0f);
                // In the result the colour is at 3 to 6 and the texture coordinate at 7 and 8; the
                // tests below use these indices directly.
                out.push_back({world.x, world.y, world.z, glyph[24], glyph[25], glyph[26], glyph[27], texture.x,
                               texture.y});
            }
        }
        return out;
    }
    // Counts bytes that are not spaces, which equals the number of glyphs only for ASCII text. The
    // three-byte icon character used further down would count as three.
    static std::int64_t InkGlyphs(const std::string& text)
    {
        return static_cast<std::int64_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
    }

    // The device is made first so that it outlives everything drawn with it.
    NullRenderDevice Device;
    RecordingDevice Recorder;
    Engine TheEngine;
    // Not owned here: the component belongs to an object created in TheEngine.
    Camera* MainCamera = nullptr;
    FontLibrary Fonts;
    // Has to stay below Fonts: members are initialised in the order they are declared and
    // destroyed in reverse, so the library is there for the renderer's whole life.
    TextRenderer3D Renderer{Fonts};
};
} // namespace

TEST_F(TextRenderer3DTest, LabelsOfOneFaceShareOneDrawCallHoweverManyThereAre)
{
    for (int count : {1, 10, 200})
    {
        std::vector<TextLabel3D*> labels;
        std::int64_t glyphs = 0;
        for (int i = 0; i < count; ++i)
        {
            // Runs through the powers of two from 2 to 4096, so the labels have one to four digits
            // and the glyph count differs from the label count.
            const std::string text = std::to_string(2 << (i % 12));
            labels.push_back(&AddLabel(text, glm::vec3(static_cast<float>(i % 10), static_cast<float>(i / 10), 0.0f)));
            glyphs += InkGlyphs(text);
        }
        EXPECT_EQ(Draw(Device), 1) << count << " labels";
        // Two triangles a glyph. Ten labels read 2 to 1024, which is 3 + 6 + 9 + 4 = 22 glyphs and
        // 44 triangles.
        EXPECT_EQ(Device.GetStats().Triangles, 2 * glyphs) << count << " labels";
        for (TextLabel3D* label : labels)
        {
            // Without this the next count would also include the labels of the one before.
            TheEngine.DestroyImmediate(label->GetSceneObject());
        }
    }
    // With no label left there is no draw call at all, not an empty one.
    EXPECT_EQ(Draw(Device), 0);
}

// The labels of the two faces are created in turn. Joining only neighbours would take forty draw
// calls, so labels have to be grouped by face.
TEST_F(TextRenderer3DTest, EachFaceInUseAddsOneDrawCall)
{
    for (int i = 0; i < 20; ++i)
    {
        AddLabel(std::to_string(i));
        AddLabel("\xEF\x87\xA2").FontName = "icons"; // U+F1E2, a bomb
    }
    EXPECT_EQ(Draw(Device), 2);
}

TEST_F(TextRenderer3DTest, TextIsBlendedOverTheSceneTestedAgainstButNotWritingDepth)
{
    TextLabel3D& label = AddLabel("12");
    label.Color = {0.1f, 0.2f, 0.3f, 0.5f};
    // Stops the test here if nothing was recorded, since the next line reads the first command.
    ASSERT_EQ(Draw(Recorder), 1);
    const DrawCommand& command = Recorder.Draws[0];
    EXPECT_EQ(command.Blend, BlendMode::Alpha);
    EXPECT_TRUE(command.bDepthTest);
    EXPECT_FALSE(command.bDepthWrite);
    EXPECT_NE(command.Texture, 0u);
    // The view projection is the only uniform. Matrix and colour travel with each glyph instance,
    // which lets labels of different places and colours share a draw call.
    ASSERT_EQ(command.UniformCount, 1);
    EXPECT_STREQ(command.Uniforms[0].Name, "uViewProjection");
    for (const std::vector<float>& vertex : GlyphVertices(command))
    {
        EXPECT_FLOAT_EQ(vertex[3], 0.1f);
        EXPECT_FLOAT_EQ(vertex[6], 0.5f);
    }
}

TEST_F(TextRenderer3DTest, TextLiesInTheLabelsPlaneUprightAndCentredOnItsOrigin)
{
    struct PlacementCase
    {
        glm::vec3 Position;
        glm::vec3 Euler;
        float Scale;
    };
    const PlacementCase cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f},
        {{1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, 1.0f},
        {{-2.0f, 0.5f, 1.0f}, {90.0f, 0.0f, 0.0f}, 2.0f}, // face up, as on a cube's top
    };
    for (const PlacementCase& c : cases)
    {
        // Two equal digits put the same ink on both sides of the middle, so the mean of the
        // vertices can be compared with the label's origin.
        TextLabel3D& label = AddLabel("88", c.Position);
        label.Size = 0.5f;
        Transform& transform = label.GetTransform();
        transform.SetEulerAngles(c.Euler);
        transform.SetLocalScale(glm::vec3(c.Scale));
        ASSERT_EQ(Draw(Recorder), 1);
        // The axes come from the transform itself, so the same checks hold for every rotation in
        // the table.
        const glm::vec3 right = transform.Right();
        const glm::vec3 up = transform.Up();
        const glm::vec3 normal = transform.Forward();
        glm::vec3 sum(0.0f);
        const auto vertices = GlyphVertices(Recorder.Draws[0]);
        ASSERT_EQ(vertices.size(), 12u); // two glyphs
        float widest = 0.0f;
        for (const std::vector<float>& vertex : vertices)
        {
            const glm::vec3 offset = glm::vec3(vertex[0], vertex[1], vertex[2]) - c.Position;
            // No offset along the normal means that the vertex lies in the label's plane.
            EXPECT_NEAR(glm::dot(offset, normal), 0.0f, 1e-4f);
            widest = std::max(widest, std::abs(glm::dot(offset, right)));
            sum += offset;
        }
        // The shared diagonal counts two opposite corners of each quad twice. They balance each
        // other, so the mean is still the centre.
        const glm::vec3 centre = sum / static_cast<float>(vertices.size());
        // Offsets are measured in world units, so the tolerances have to grow with the label's
        // scale.
        EXPECT_NEAR(glm::dot(centre, right), 0.0f, 0.02f * c.Scale);
        EXPECT_NEAR(glm::dot(centre, up), 0.0f, 0.05f * c.Scale);
        EXPECT_GT(widest, 0.3f * c.Scale); // two digits of half a unit each, about
        EXPECT_LT(widest, 0.5f * c.Scale);
        // Upright: higher along the label's up is higher in the image (smaller v).
        for (const std::vector<float>& a : vertices)
        {
            for (const std::vector<float>& b : vertices)
            {
                const float higher = glm::dot(glm::vec3(a[0], a[1], a[2]) - glm::vec3(b[0], b[1], b[2]), up);
                // Compares only vertices with the same u, which lie on the same side of a glyph,
                // and skips pairs at about the same height, where the order of v says nothing.
                if (higher > 0.05f * c.Scale && std::abs(a[7] - b[7]) < 1e-6f)
                {
                    EXPECT_LT(a[8], b[8]);
                }
            }
        }
        TheEngine.DestroyImmediate(label.GetSceneObject());
    }
}

// Each of the first six labels is hidden for a different reason, so a single draw call here means
// that one of these reasons is not respected.
TEST_F(TextRenderer3DTest, OnlyLiveLabelsWithSomethingToShowAreDrawn)
{
    AddLabel("1").SetEnabled(false);
    AddLabel("2").GetSceneObject().SetActive(false);
    AddLabel("");
    AddLabel("   ");
    AddLabel("4").Color.a = 0.0f;
    // Hands over the label component, not its scene object. The step below runs before the draw,
    // so the draw sees the scene after it.
    TheEngine.Destroy(AddLabel("5"));
    TheEngine.Step(1.0f / 60.0f);
    LogCapture log;
    EXPECT_EQ(Draw(Device), 0);
    // Having nothing to show is an ordinary state of a label, so it must not be logged.
    EXPECT_TRUE(log.Records().empty());

    TextLabel3D& shown = AddLabel("64");
    EXPECT_EQ(Draw(Device), 1);
    EXPECT_EQ(Device.GetStats().Triangles, 4);
    // The text is a plain field and nobody tells the renderer about the change; it has to notice
    // at the next draw. Four glyphs then make eight triangles.
    shown.Text = "1024"; // laid out again
    EXPECT_EQ(Draw(Device), 1);
    EXPECT_EQ(Device.GetStats().Triangles, 8);
    // A clone of a label is a label of its own.
    ASSERT_NE(TheEngine.Instantiate(shown.GetSceneObject()), nullptr);
    EXPECT_EQ(Draw(Device), 1);
    // Two labels of four glyphs each: the clone has taken over the text, and both still fit in one
    // draw call.
    EXPECT_EQ(Device.GetStats().Triangles, 16);
}

// Labels taken away and brought back again and again (pooled cubes) where nothing draws
// them (headless runs) keep the list of live labels bounded, and draw in the order they came
// back.
TEST_F(TextRenderer3DTest, LabelsComingAndGoingWithoutDrawsStayBoundedAndInOrder)
{
    std::vector<TextLabel3D*> labels;
    for (const char* text : {"2", "4", "8"})
    {
        labels.push_back(&AddLabel(text));
    }
    // Switches each label off and on again in turn. A label that comes back goes to the end, so
    // after a full pass the three are in the order they started in.
    const auto cycle = [&labels](int times) {
        for (int i = 0; i < times; ++i)
        {
            for (TextLabel3D* label : labels)
            {
                label->GetSceneObject().SetActive(false);
                label->GetSceneObject().SetActive(true);
            }
        }
    };
    TheEngine.Step(1.0f / 60.0f); // started
    cycle(100);                   // the lists have their room now
    {
        tessel::testing::AllocationCounter counter;
        cycle(10000);
        // That was 60000 switches. A list that kept entries of labels switched off would have had
        // to grow, and growing allocates.
        EXPECT_EQ(counter.Count(), 0);
    }
    // Disabling the component counts as leaving too: from 2, 4, 8 the first label moves to the
    // end, which gives 4, 8, 2.
    labels[0]->SetEnabled(false);
    labels[0]->SetEnabled(true);
    std::vector<TextLabel3D*> live;
    TextLabel3D::GetLiveLabels(live);
    EXPECT_EQ(live, (std::vector<TextLabel3D*>{labels[1], labels[2], labels[0]}));
}

TEST_F(TextRenderer3DTest, UnchangedLabelsDrawWithoutAllocatingEvenWhenTheyMove)
{
    std::vector<TextLabel3D*> labels;
    for (int i = 0; i < 100; ++i)
    {
        // Texts from 1 to 32768, so layouts of one to five digits are kept side by side.
        labels.push_back(&AddLabel(std::to_string(1 << (i % 16))));
    }
    // Warms up first, so that what is made on first use, such as glyphs, layouts and buffers, is
    // not counted below.
    Draw(Device);
    Draw(Device);
    long allocations = 0;
    {
        tessel::testing::AllocationCounter counter;
        for (int frame = 0; frame < 10; ++frame)
        {
            // Moves every third label, 34 of the 100, so that each frame mixes moved and resting
            // ones. A move changes the matrix of the instances but not the layout, which is
            // relative to the label.
            for (std::size_t i = 0; i < labels.size(); i += 3)
            {
                labels[i]->GetTransform().SetPosition({static_cast<float>(frame), static_cast<float>(i), 0.0f});
            }
            Draw(Device);
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(Device.GetStats().DrawCalls, 1);
}

TEST_F(TextRenderer3DTest, WithoutItsFontALabelDrawsNothingAndOneErrorIsLogged)
{
    LogCapture log;
    // Set before the first draw, while no face has been loaded yet. Two labels in two frames then
    // ask for the font four times, so the failure has to be remembered for the error to appear
    // once.
    Fonts.SetFontFile("text", "/nonexistent/NoSuchFont-Tessel.ttf");
    AddLabel("2048");
    AddLabel("4096");
    EXPECT_EQ(Draw(Device), 0);
    EXPECT_EQ(Draw(Device), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(TextRenderer3DTest, AFitShrinksATextTooLargeForItAndLeavesTheRestAsLaidOut)
{
    // Returns two measures for each axis: the farthest distance from the label's origin, and the
    // size of the ink. Ink from -0.3 to 0.5 has a reach of 0.5 and a size of 0.8.
    const auto inkOf = [](const std::vector<GlyphQuad>& quads) {
        glm::vec2 reach(0.0f);
        glm::vec2 low(1e9f);
        glm::vec2 high(-1e9f);
        for (const GlyphQuad& quad : quads)
        {
            reach = glm::max(reach, glm::max(glm::abs(quad.Min), glm::abs(quad.Max)));
            low = glm::min(low, quad.Min);
            high = glm::max(high, quad.Max);
        }
        return std::pair{reach, high - low};
    };
    struct Case
    {
        const char* Text;
        glm::vec2 Fit;
        bool bShrinks;
    };
    const Case cases[] = {
        {"1234567", {1.0f, 1.0f}, true},   // too wide: the width decides
        {"7", {1.0f, 1.0f}, false},        // fits already
        {"12", {10.0f, 0.2f}, true},       // too tall: the height decides
        {"1234567", {0.0f, 1.0f}, false},  // no fit unless both are set
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        TextLabel3D& label = AddLabel(c.Text);
        label.Size = 0.5f;
        const auto [freeReach, freeInk] = inkOf(std::vector<GlyphQuad>(Renderer.LayOut(label)));
        // Changed on a label that already has a layout, so the layout kept for it must not be used
        // again.
        label.FitSize = c.Fit;
        const auto [reach, ink] = inkOf(Renderer.LayOut(label));
        if (!c.bShrinks)
        {
            // Compared exactly: a fit that is not needed must leave the quads untouched, not scale
            // them by almost one.
            EXPECT_EQ(ink, freeInk);
            continue;
        }
        // The fit is a full size centred on the origin, so half of it lies on each side: a fit 1
        // wide allows a reach of 0.5.
        EXPECT_LE(reach.x, 0.5f * c.Fit.x + 1e-5f);
        EXPECT_LE(reach.y, 0.5f * c.Fit.y + 1e-5f);
        // Shrunk together, and just enough: one axis meets the fit.
        EXPECT_NEAR(ink.x / freeInk.x, ink.y / freeInk.y, 1e-4f);
        EXPECT_TRUE(std::abs(reach.x - 0.5f * c.Fit.x) < 1e-4f || std::abs(reach.y - 0.5f * c.Fit.y) < 1e-4f);
        // A roomier fit is laid out afresh.
        label.FitSize = c.Fit * 100.0f;
        // Must be the free size exactly. Scaling the already shrunk quads would not bring it back.
        EXPECT_EQ(inkOf(Renderer.LayOut(label)).second, freeInk);
    }

    // Allowed to narrow, a text too wide first gets narrower glyphs, then smaller ones.
    TextLabel3D& label = AddLabel("1234567");
    label.Size = 0.5f;
    const glm::vec2 freeInk = inkOf(std::vector<GlyphQuad>(Renderer.LayOut(label))).second;
    label.FitSize = {1.0f, 1.0f};
    const glm::vec2 shrunk = inkOf(std::vector<GlyphQuad>(Renderer.LayOut(label))).second;
    // Glyphs may now be squeezed to 0.8 of their width. If the text had to shrink to 0.5 before, a
    // size of 0.625 is now enough, since 0.625 x 0.8 = 0.5.
    label.MinWidthScale = 0.8f;
    const auto [reach, narrowed] = inkOf(Renderer.LayOut(label));
    EXPECT_NEAR(reach.x, 0.5f, 1e-4f);
    EXPECT_NEAR(narrowed.x, shrunk.x, 1e-3f) << "as wide as the fit allows either way";
    EXPECT_NEAR(narrowed.y, shrunk.y / 0.8f, 1e-3f) << "a quarter taller";
    // Measured against the free layout, the width has shrunk by a further factor of 0.8 than the
    // height.
    EXPECT_NEAR(narrowed.x / freeInk.x, 0.8f * narrowed.y / freeInk.y, 1e-4f);
}

TEST_F(TextRenderer3DTest, AOneSidedLabelIsDrawnOnlyWhileItsFrontFacesTheCamera)
{
    // The camera stands at (0, 0, -10) looking along +Z; a label's front is its local -Z side.
    struct Case
    {
        const char* Name;
        glm::vec3 Position;
        glm::vec3 Euler;
        glm::vec3 Scale;
        bool bTwoSided;
        bool bOrthographic;
        bool bDrawn;
    };
    // For the labels aside at (5, 0, 0) the way to the camera is (-5, 0, -10). A front along -X
    // has a dot product of 5 with it and is seen; one along +X has -5 and is not. The camera's
    // direction +Z gives 0 for both, so it could not decide.
    const Case cases[] = {
        {"facing the camera", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false, false, true},
        {"turned away", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, false, false, false},
        {"turned away, two-sided", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, true, false, true},
        {"mirrored through its plane", {0, 0, 0}, {0, 0, 0}, {1, 1, -1}, false, false, false},
        {"mirrored sideways still reads from the front", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, false, false, true},
        // Off to the side, facing -X or +X: seen from the camera's place, not its direction.
        {"aside, facing toward the camera's side", {5, 0, 0}, {0, 90, 0}, {1, 1, 1}, false, false, true},
        {"aside, facing away from it", {5, 0, 0}, {0, -90, 0}, {1, 1, 1}, false, false, false},
        {"orthographic, facing the view", {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, false, true, true},
        {"orthographic, turned away", {5, 0, 0}, {0, 180, 0}, {1, 1, 1}, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The camera is shared by the cases, so its mode is set each time, not only for the
        // orthographic ones.
        MainCamera->bOrthographic = c.bOrthographic;
        TextLabel3D& label = AddLabel("8", c.Position);
        label.bTwoSided = c.bTwoSided;
        label.GetTransform().SetEulerAngles(c.Euler);
        label.GetTransform().SetLocalScale(c.Scale);
        EXPECT_EQ(Draw(Device), c.bDrawn ? 1 : 0);
        TheEngine.DestroyImmediate(label.GetSceneObject());
    }
}

TEST_F(TextRenderer3DTest, OfTheSixOneSidedLabelsOfACubeOnlyTheFacesTurnedToTheCameraAreDrawn)
{
    // Labels as a numbered cube carries them: under the cube, just off each face, turned to
    // read from outside.
    struct Face
    {
        glm::vec3 Normal;
        glm::vec3 Euler;
    };
    // Each rotation turns the label's front, local -Z, onto the normal next to it: 90 degrees
    // about X takes it to +Y, for the top.
    const Face faces[] = {{{0, 1, 0}, {90, 0, 0}},  {{0, -1, 0}, {-90, 0, 0}}, {{0, 0, -1}, {0, 0, 0}},
                          {{0, 0, 1}, {0, 180, 0}}, {{-1, 0, 0}, {0, 90, 0}},  {{1, 0, 0}, {0, -90, 0}}};
    SceneObject& cube = TheEngine.CreateObject("Cube");
    cube.GetTransform().SetLocalScale(glm::vec3(0.9f));
    for (const Face& face : faces)
    {
        SceneObject& object = TheEngine.CreateObject("Face");
        object.GetTransform().SetParent(&cube.GetTransform(), false);
        // Local to the cube, so its scale applies too: 0.505 x 0.9 puts the label 0.4545 from the
        // centre. The label thus follows when the cube is moved or turned below.
        object.GetTransform().SetLocalPosition(face.Normal * 0.505f);
        object.GetTransform().SetLocalEulerAngles(face.Euler);
        TextLabel3D* label = object.AddComponent<TextLabel3D>();
        label->Text = "4";
        label->bTwoSided = false;
    }
    struct View
    {
        glm::vec3 CubePosition;
        glm::vec3 CubeEuler;
        int Faces;
    };
    // A face shows when the camera is beyond its plane, 0.4545 from the centre. With the cube at
    // (-3, -4, 0) the camera is at (3, 4, -10) from it: beyond right, top and front, so three. At
    // (0, -4, 0) the sideways distance is 0, and neither side shows.
    const View views[] = {
        {{0, 0, 0}, {0, 0, 0}, 1},     // straight at the front
        {{-3, -4, 0}, {0, 0, 0}, 3},   // the camera above and to the right: front, top, right
        {{0, -4, 0}, {0, 0, 0}, 2},    // above: front and top
        {{0, 0, 0}, {0, 180, 0}, 1},   // turned round: the back shows, alone
        {{0, 0, 0}, {0, 45, 0}, 2},    // a corner toward the camera: two faces
    };
    for (std::size_t i = 0; i < std::size(views); ++i)
    {
        SCOPED_TRACE(i);
        const View& view = views[i];
        cube.GetTransform().SetPosition(view.CubePosition);
        cube.GetTransform().SetEulerAngles(view.CubeEuler);
        ASSERT_EQ(Draw(Device), 1);
        // Each label has a single glyph, and a glyph is one instance, so the instance count is the
        // number of faces drawn.
        EXPECT_EQ(Device.GetStats().Instances, view.Faces);
    }
}
