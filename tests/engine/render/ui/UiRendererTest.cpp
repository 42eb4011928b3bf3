/*
 * Renders small UI trees and checks the outcome as numbers: the order of the elements, the draw
 * calls they take, and the position, shape, colour and texture coordinate of their vertices. A
 * test adds elements below the fixture's canvas, draws a frame, and then reads the recorded
 * commands or the renderer's own report. The vertex helpers only read the last recorded frame, so
 * a draw has to come before them. Pixel positions depend on the global screen size, which several
 * tests halve and the fixture resets at the end.
 */
#include "../RecordingDevice.h"
#include "../../ui/UiFixture.h"

#include "engine/core/Log.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/ui/UiRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRaycast.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;
using tessel::testing::RecordingDevice;
using tessel::testing::UiFixture;

namespace
{
// Floats of a UI vertex: position 0-2, shape 3-5, colour 6-9, texture coordinate 10-11.
constexpr std::size_t ShapeZ = 5;
// The last of the four colour floats; red and green are read as 6 and 7 below.
constexpr std::size_t Alpha = 9;

// The canvas, the engine and the helpers that add rectangles and images come from the base; this
// adds a recording device and the renderer under test. Renderer takes Fonts when it is built, so
// it has to be declared after it.
struct UiRendererTest : UiFixture
{
    // The screen size is global state. Without the reset, a test that changes it would change the
    // scale of the tests run after it.
    ~UiRendererTest() override { Screen::ResetToDefault(); }

    // Reads the screen size on each call, so a resize takes effect with the next frame. Each frame
    // also checks that the renderer's own count agrees with what the device recorded, which works
    // because the recording holds one frame at a time.
    int Draw()
    {
        Device.BeginFrame(Screen::Width(), Screen::Height(), glm::vec4(0.0f));
        Renderer.Render(TestEngine, Device);
        Device.EndFrame();
        EXPECT_EQ(static_cast<int>(Device.Draws.size()), Renderer.GetLastDrawCount());
        return Renderer.GetLastDrawCount();
    }
    // Draws a frame of its own and returns the names of the elements in the order they were drawn,
    // back to front. Elements that were left out do not appear.
    std::vector<std::string> DrawnNames()
    {
        Draw();
        std::vector<std::string> names;
        for (const Graphic* graphic : Renderer.GetLastDrawn())
        {
            names.emplace_back(graphic->GetName());
        }
        return names;
    }
    // Puts the label on the object that carries the rectangle, so position and size are those of
    // the text's box. They are in canvas units, not pixels.
    TextLabel& AddText(Component& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                       const std::string& text)
    {
        TextLabel* label = AddRect(parent, name, position, size).GetSceneObject().AddComponent<TextLabel>();
        label->Text = text;
        return *label;
    }
    // Every vertex of the frame, in draw order.
    std::vector<std::vector<float>> Vertices()
    {
        // Draws nothing itself; it gathers what the last frame recorded, six vertices to a quad.
        std::vector<std::vector<float>> all;
        for (const DrawCommand& command : Device.Draws)
        {
            for (auto& vertex : Device.VerticesOf(command))
            {
                all.push_back(std::move(vertex));
            }
        }
        return all;
    }
    // Bounds of the textured quads of the frame, in pixels.
    UiRect TexturedBounds()
    {
        // Starts inside out, so the first textured vertex sets both ends. If the frame has no
        // textured quad it stays that way, with Min above Max.
        UiRect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const auto& vertex : Vertices())
        {
            // A negative value marks a textured quad. Plain rectangles carry their corner radius
            // here, which is 0 or more.
            if (vertex[ShapeZ] < 0.0f)
            {
                bounds.Min = glm::min(bounds.Min, glm::vec2(vertex[0], vertex[1]));
                bounds.Max = glm::max(bounds.Max, glm::vec2(vertex[0], vertex[1]));
            }
        }
        return bounds;
    }

    // The device is made first so that it outlives everything drawn with it.
    RecordingDevice Device;
    FontLibrary Fonts;
    UiRenderer Renderer{Fonts};
};
} // namespace

TEST_F(UiRendererTest, DrawOrderIsTheHitOrderReversedCanvasesBySortOrderThenTheHierarchy)
{
    Image& panel = AddImage(*Root, "Panel", {0, 0}, {500, 500});
    AddImage(panel, "Back", {100, 100}, {200, 200});
    Image& front = AddImage(panel, "Front", {150, 150}, {200, 200});
    AddImage(front, "Badge", {0, 0}, {20, 20});
    AddImage(*Root, "Later", {400, 400}, {200, 200});
    Canvas& overlay = *TestEngine.CreateObject("Overlay").AddComponent<Canvas>();
    overlay.SortOrder = 1;
    AddImage(overlay, "Top", {0, 0}, {600, 600});
    Canvas& under = *TestEngine.CreateObject("Under").AddComponent<Canvas>();
    under.SortOrder = -1;
    AddImage(under, "Bottom", {0, 0}, {600, 600});

    // The canvas of order -1 comes first and the one of order 1 last, although both were created
    // after the root's elements. Inside a canvas a parent comes before its children, and siblings
    // follow in the order they were added.
    const std::vector<std::string> expected = {"Bottom", "Panel", "Back", "Front", "Badge", "Later", "Top"};
    EXPECT_EQ(DrawnNames(), expected);
    EXPECT_EQ(Draw(), 1);
    // Seven images of two triangles each.
    EXPECT_EQ(Device.GetStats().Triangles, 14);

    std::vector<Graphic*> hits;
    // Panel, Back, Front and Badge all cover (160, 160); Badge sits at the corner of Front and
    // spans 150 to 170. Later begins at 400 and is missed, so the hits are one fewer than the
    // images drawn.
    UiRaycastAll(Root->CanvasToScreen({160, 160}), hits);
    std::vector<std::string> hitNames;
    // Hits come topmost first, so they are read backwards to compare with the draw order.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
    {
        hitNames.emplace_back((*it)->GetName());
    }
    EXPECT_EQ(hitNames, (std::vector<std::string>{"Bottom", "Panel", "Back", "Front", "Badge", "Top"}));
}

TEST_F(UiRendererTest, HiddenElementsAreNotDrawn)
{
    struct HideCase
    {
        const char* Name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the test and the two images as arguments.
        void (*Hide)(UiRendererTest& test, Image& parent, Image& image);
        bool bDrawn;
    };
    const HideCase cases[] = {
        {"inactive object", [](UiRendererTest&, Image&, Image& image) { image.GetSceneObject().SetActive(false); }, false},
        {"inactive parent", [](UiRendererTest&, Image& parent, Image&) { parent.GetSceneObject().SetActive(false); }, false},
        {"disabled image", [](UiRendererTest&, Image&, Image& image) { image.SetEnabled(false); }, false},
        {"transparent colour", [](UiRendererTest&, Image&, Image& image) { image.Color.a = 0.0f; }, false},
        {"group of alpha 0 above",
         [](UiRendererTest&, Image& parent, Image&) { parent.GetSceneObject().AddComponent<CanvasGroup>()->Alpha = 0.0f; },
         false},
        {"groups multiplying to 0",
         [](UiRendererTest&, Image& parent, Image& image) {
             parent.GetSceneObject().AddComponent<CanvasGroup>()->Alpha = 0.5f;
             image.GetSceneObject().AddComponent<CanvasGroup>()->Alpha = -1.0f; // clamped to 0
         },
         false},
        {"group above the canvas",
         [](UiRendererTest& test, Image&, Image&) {
             SceneObject& holder = test.TestEngine.CreateObject("Holder");
             holder.AddComponent<CanvasGroup>()->Alpha = 0.0f;
             // Moves the whole canvas below a group, to show that group alpha also reaches down
             // from above the canvas. The clean-up at the end of the loop undoes it.
             test.Root->GetTransform().SetParent(&holder.GetTransform());
         },
         false},
        {"no size", [](UiRendererTest&, Image&, Image& image) { image.GetRectTransform()->SizeDelta = {0, 50}; }, false},
        {"disabled group of alpha 0",
         [](UiRendererTest&, Image& parent, Image&) {
             CanvasGroup* group = parent.GetSceneObject().AddComponent<CanvasGroup>();
             group->Alpha = 0.0f;
             group->SetEnabled(false);
         },
         true},
        {"not a raycast target", [](UiRendererTest&, Image&, Image& image) { image.bRaycastTarget = false; }, true},
    };
    for (const HideCase& c : cases)
    {
        SceneObject& frame = TestEngine.CreateObject("Frame");
        frame.GetTransform().SetParent(&Root->GetTransform(), false);
        // Its own colour is made transparent below, which hides this image but not its child. The
        // alpha of a group, in contrast, reaches the children as well.
        Image& parent = *frame.AddComponent<RectTransform>()->GetSceneObject().AddComponent<Image>();
        parent.Color.a = 0.0f; // only the child shows
        Image& image = AddImage(parent, "Image", {10, 10}, {50, 50});
        c.Hide(*this, parent, image);
        const std::vector<std::string> names = DrawnNames();
        // Does not stop the test on a mismatch, so the clean-up below still runs and the remaining
        // cases start from a proper scene.
        EXPECT_EQ(names.size(), c.bDrawn ? 1u : 0u) << c.Name;
        // One case has put the canvas below a transparent group; left there, the canvas would stay
        // hidden in the cases after it.
        Root->GetTransform().SetParent(nullptr);
        TestEngine.DestroyImmediate(frame);
    }
}

TEST_F(UiRendererTest, ColoursAreTintedByEveryGroupAlphaAbove)
{
    SceneObject& holder = TestEngine.CreateObject("Holder");
    holder.AddComponent<CanvasGroup>()->Alpha = 0.5f;
    Root->GetTransform().SetParent(&holder.GetTransform());
    Image& panel = AddImage(*Root, "Panel", {0, 0}, {500, 500});
    // A group also applies to the object it sits on, so the panel is dimmed by it just as its
    // child is.
    panel.GetSceneObject().AddComponent<CanvasGroup>()->Alpha = 0.8f;
    Image& image = AddImage(panel, "Image", {0, 0}, {50, 50});
    image.Color = {1.0f, 0.0f, 0.0f, 0.5f};
    panel.Color.a = 1.0f;
    ASSERT_EQ(Draw(), 1);
    const auto vertices = Vertices();
    // Two quads of six vertices: the panel is drawn first, so the image starts at vertex 6.
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_FLOAT_EQ(vertices[0][Alpha], 0.4f);  // the panel: 1 x 0.8 x 0.5
    EXPECT_FLOAT_EQ(vertices[6][Alpha], 0.2f);  // the image: 0.5 x 0.8 x 0.5
    // Full red in spite of an alpha of 0.2: the group alphas change only the alpha, and the colour
    // is not multiplied by it.
    EXPECT_FLOAT_EQ(vertices[6][6], 1.0f);
    EXPECT_FLOAT_EQ(vertices[6][7], 0.0f);
}

TEST_F(UiRendererTest, RectanglesArePlacedInPixelsWithCornersScaledFromCanvasUnits)
{
    Screen::SetSize(540, 960); // half the reference: a canvas unit is half a pixel
    Image& image = AddImage(*Root, "Button", {200, 100}, {200, 100});
    struct CornerCase
    {
        float Radius;
        float Pixels;
    };
    // At half a pixel a unit the button is 100 by 50 pixels. A radius of 40 becomes 20 pixels; one
    // of 500 would be 250, but is held to 25, half the shorter side.
    for (const CornerCase& c : {CornerCase{0.0f, 0.0f}, CornerCase{40.0f, 20.0f}, CornerCase{500.0f, 25.0f}})
    {
        image.CornerRadius = c.Radius;
        ASSERT_EQ(Draw(), 1);
        const auto vertices = Vertices();
        ASSERT_EQ(vertices.size(), 6u);
        for (const auto& vertex : vertices)
        {
            EXPECT_FLOAT_EQ(vertex[ShapeZ], c.Pixels) << c.Radius;
            // At a corner: half the size away from the centre, which the shader gets too.
            EXPECT_FLOAT_EQ(std::abs(vertex[3]), 50.0f);
            EXPECT_FLOAT_EQ(std::abs(vertex[4]), 25.0f);
            // A plain rectangle samples no texture, so these two floats carry half its size.
            EXPECT_FLOAT_EQ(vertex[10], 50.0f);
            EXPECT_FLOAT_EQ(vertex[11], 25.0f);
            // The rectangle spans 200 to 400 by 100 to 200 in canvas units, which halves to these
            // pixel edges.
            EXPECT_TRUE(vertex[0] == 100.0f || vertex[0] == 200.0f);
            EXPECT_TRUE(vertex[1] == 50.0f || vertex[1] == 100.0f);
        }
    }
    EXPECT_EQ(Device.Draws[0].Blend, BlendMode::Alpha);
    EXPECT_FALSE(Device.Draws[0].bDepthTest);
    EXPECT_FALSE(Device.Draws[0].bDepthWrite);
}

TEST_F(UiRendererTest, QuadsShareADrawCallUntilOneNeedsAnotherTexture)
{
    for (int i = 0; i < 20; ++i)
    {
        // Each row adds a plain rectangle and then a text, so the two kinds alternate forty times
        // in the draw order.
        Image& row = AddImage(*Root, "Row", {0.0f, 90.0f * static_cast<float>(i)}, {800, 80});
        AddText(row, "Score", {0, 0}, {800, 80}, "SCORE: " + std::to_string(i));
    }
    EXPECT_EQ(Draw(), 1) << "plain rectangles join the text's draw call";

    // The icons are in another texture than the text, so the first one starts a second draw call.
    // The plain rectangle between the two icons needs no texture and does not split them.
    Image& bomb = AddImage(*Root, "Bomb", {900, 0}, {100, 100});
    bomb.IconGlyph = 0xF1E2;
    AddImage(*Root, "Plain", {900, 200}, {100, 100});
    Image& trophy = AddImage(*Root, "Trophy", {900, 400}, {100, 100});
    trophy.IconGlyph = 0xF091;
    EXPECT_EQ(Draw(), 2) << "text, then icons with a plain rectangle between them";

    // This text uses the same texture as the first draw call but comes after the icons. Joining it
    // to that call would put it beneath them, so it takes a third.
    AddText(*Root, "Best", {0, 1900}, {800, 80}, "BEST");
    EXPECT_EQ(Draw(), 3);
    AddText(*Root, "Huge", {0, 1000}, {800, 400}, "2048").FontSize = 300.0f; // another face size
    EXPECT_EQ(Draw(), 4);
}

TEST_F(UiRendererTest, AnIconGlyphIsCentredInItsRectAndScaledToFit)
{
    Image& icon = AddImage(*Root, "Cog", {100, 100}, {300, 200});
    icon.IconGlyph = 0xF013;
    icon.Color = {0.2f, 0.4f, 0.6f, 1.0f};
    ASSERT_EQ(Draw(), 1);
    EXPECT_NE(Device.Draws[0].Texture, 0u);
    // Bounds of the glyph as drawn, not of the rectangle, which spans (100, 100) to (400, 300) and
    // has its centre at (250, 200).
    const UiRect bounds = TexturedBounds();
    EXPECT_NEAR(bounds.Center().x, 250.0f, 0.01f);
    EXPECT_NEAR(bounds.Center().y, 200.0f, 0.01f);
    EXPECT_LE(bounds.Width(), 300.01f);
    EXPECT_LE(bounds.Height(), 200.01f);
    // The larger of the two ratios is 1, so the glyph fills the rectangle along one axis and stays
    // within it on the other.
    EXPECT_NEAR(std::max(bounds.Width() / 300.0f, bounds.Height() / 200.0f), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Vertices()[0][7], 0.4f);
}

TEST_F(UiRendererTest, TextIsLaidOutInItsRectAtTheCanvasScale)
{
    Screen::SetSize(540, 960);
    TextLabel& label = AddText(*Root, "Score", {100, 200}, {600, 200}, "SCORE: 0");
    label.FontSize = 96.0f; // 48 px on this screen
    label.Alignment = TextAlignment::Left;
    ASSERT_EQ(Draw(), 1);
    const UiRect ink = TexturedBounds();
    // Asks for the face the renderer should have used, to compare the drawn ink with that face's
    // own measurements.
    Font* face = Fonts.GetFont("text", UiRenderer::TextPixelSize(48.0f));
    ASSERT_NE(face, nullptr);
    // The box starts at 100 units, or 50 pixels, and the ink of the S begins its own offset
    // further in. The offset can be used as it is because the text is drawn at 48 pixels from a
    // face of 48.
    EXPECT_NEAR(ink.Min.x, 50.0f + face->GetGlyph('S').Offset.x, 0.01f);
    EXPECT_NEAR(ink.Center().y, 150.0f, 3.0f);
    EXPECT_NEAR(ink.Height(), face->GetGlyph('S').Size.y, 0.01f);

    label.Text = "A LONG LINE OF WORDS THAT CANNOT FIT IN ONE LINE";
    ASSERT_EQ(Draw(), 1);
    // The right edge of the box: 50 pixels plus 600 units at half a pixel each. Without wrapping
    // the line runs past it.
    EXPECT_LE(TexturedBounds().Max.x, 350.0f);
    label.bWrap = false;
    ASSERT_EQ(Draw(), 1);
    EXPECT_GT(TexturedBounds().Max.x, 350.0f);
}

TEST_F(UiRendererTest, PreparedGlyphsAreDrawnWithTheFirstTextSoLaterTextsRenderNone)
{
    Screen::SetSize(540, 960);
    TextLabel& label = AddText(*Root, "Score", {100, 200}, {600, 200}, "SCORE: 0");
    label.FontSize = 96.0f; // 48 px on this screen
    label.PreparedGlyphs = "0123456789";
    ASSERT_EQ(Draw(), 1);
    Font* face = Fonts.GetFont("text", UiRenderer::TextPixelSize(48.0f));
    ASSERT_NE(face, nullptr);
    // Counted after the first draw, when the face holds the letters of the first text and the ten
    // prepared digits. The texts below use no other characters, so the count must not move.
    const int glyphs = face->CachedGlyphCount();
    for (const char* text : {"SCORE: 17", "SCORE: 98765", "SCORE: 432"})
    {
        label.Text = text;
        ASSERT_EQ(Draw(), 1);
        EXPECT_EQ(face->CachedGlyphCount(), glyphs) << text << " rendered a new glyph";
    }
    // A new size is a new font: the label prepares its glyphs in it too.
    label.FontSize = 160.0f;
    ASSERT_EQ(Draw(), 1);
    Font* larger = Fonts.GetFont("text", UiRenderer::TextPixelSize(80.0f));
    ASSERT_NE(larger, nullptr);
    // The face at the new size has a glyph store of its own, and the ten prepared digits alone
    // bring it to ten.
    EXPECT_GE(larger->CachedGlyphCount(), 10);
}

TEST_F(UiRendererTest, FacePixelSizesComeFromAFewFixedSteps)
{
    // The step may lie on either side of the size asked for: 50 goes down to 48 and 60 up to 64.
    // Outside the range the ends are used, so 1 gives 16 and 400 gives 128.
    const std::pair<float, int> cases[] = {{1.0f, 16}, {16.0f, 16}, {20.0f, 24}, {48.0f, 48}, {50.0f, 48},
                                           {60.0f, 64}, {90.0f, 96}, {120.0f, 128}, {400.0f, 128}};
    for (const auto& [pixels, size] : cases)
    {
        EXPECT_EQ(UiRenderer::TextPixelSize(pixels), size) << pixels;
    }
}

TEST_F(UiRendererTest, SpritesComeFromTheTableAndAnUnknownOneIsOneError)
{
    Image& image = AddImage(*Root, "Gift", {0, 0}, {100, 100});
    image.SpriteName = "gift";
    AddImage(*Root, "Plain", {0, 200}, {100, 100});
    LogCapture log;
    // Drawn twice so that a report made on each frame would show as a second error. The unknown
    // sprite is left out while the plain image still appears.
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Plain"});
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Plain"});
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);

    // One opaque white pixel of four bytes. The temporary vector lives until the call returns, so
    // the pointer is valid only during the call.
    const GpuHandle texture = Device.CreateTexture(1, 1, std::vector<std::uint8_t>(4, 255).data());
    // Registered after the name has already failed twice: the earlier failure must not keep the
    // sprite from being found now.
    Renderer.GetSprites().Register("gift", Sprite{texture, {0.25f, 0.75f}, {0.5f, 0.5f}});
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Gift", "Plain"}));
    // The plain image joins the sprite's draw call, as it needs no texture of its own.
    ASSERT_EQ(Device.Draws.size(), 1u);
    EXPECT_EQ(Device.Draws[0].Texture, texture);
    const auto vertices = Vertices();
    EXPECT_FLOAT_EQ(vertices[0][10], 0.25f); // bottom-left corner first
    EXPECT_FLOAT_EQ(vertices[0][11], 0.75f);
    EXPECT_LT(vertices[0][ShapeZ], 0.0f);
}

TEST_F(UiRendererTest, WithoutItsFontTextIsNotDrawnAndOneErrorIsLogged)
{
    LogCapture log;
    // Both fonts are replaced before the first draw, so neither face has been loaded yet. Two
    // texts share one font and the icon uses the other, hence two errors for three elements over
    // two frames.
    Fonts.SetFontFile("text", "/nonexistent/NoSuchFont-Tessel.ttf");
    Fonts.SetFontFile("icons", "/nonexistent/NoSuchIcons-Tessel.ttf");
    AddText(*Root, "Score", {0, 0}, {500, 100}, "SCORE: 10");
    AddText(*Root, "Best", {0, 200}, {500, 100}, "BEST SCORE: 10");
    AddImage(*Root, "Bomb", {0, 400}, {100, 100}).IconGlyph = 0xF1E2;
    // Needs no font, and shows that the failure takes out only the elements that depend on one.
    AddImage(*Root, "Panel", {0, 600}, {100, 100});
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Panel"});
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Panel"});
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2); // one a font
}

TEST_F(UiRendererTest, AKeptLayoutIsMadeAgainWheneverWhatItWasMadeFromChanges)
{
    Screen::SetSize(540, 960);
    RectTransform& panel = AddRect(*Root, "Panel", {50, 60}, {800, 600});
    // A pointer, because the last change destroys this label and puts another in its place; the
    // lambdas below then see the new one.
    TextLabel* label = &AddText(panel, "Score", {100, 200}, {600, 200}, "SCORE: 0");
    // What a renderer that never saw the label draws (on the same device: the glyph
    // atlases keep their textures there).
    const auto freshVertices = [this] {
        // Starts without any kept layout but shares the font library, so a difference in the
        // vertices can only come from what the long-lived renderer has kept.
        UiRenderer fresh(Fonts);
        Device.BeginFrame(Screen::Width(), Screen::Height(), glm::vec4(0.0f));
        fresh.Render(TestEngine, Device);
        Device.EndFrame();
        return Vertices();
    };
    struct Change
    {
        const char* Name;
        // Unlike the function pointers in the table of hidden elements, these lambdas capture the
        // label and the panel.
        std::function<void()> Apply;
    };
    // The changes add up: each one acts on the state left by those before it, so their order
    // matters. The two SCORE texts of eleven characters are there because comparing lengths alone
    // would miss the change.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a longer text", [&] { label->Text = "SCORE: 1024"; }},
        {"a text as long", [&] { label->Text = "SCORE: 2048"; }},
        {"a larger size", [&] { label->FontSize = 96.0f; }},
        {"another alignment", [&] { label->Alignment = TextAlignment::Right; }},
        {"no wrapping", [&] { label->bWrap = false; }},
        {"its rect moves", [&] { label->GetSceneObject().GetComponent<RectTransform>()->AnchoredPosition = {10, 20}; }},
        {"its parent grows", [&] { panel.GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f}); }},
        {"the screen is resized", [&] { Screen::SetSize(1080, 1920); }},
        {"another font", [&] { label->FontName = "icons"; label->Text = "\xEF\x87\xA2"; }},
        {"the label goes and another comes", [&] {
             // The new label may be given the address of the old one, so a layout kept by address
             // alone could turn up for the wrong label.
             TestEngine.DestroyImmediate(label->GetSceneObject());
             label = &AddText(panel, "Best", {0, 0}, {300, 100}, "BEST: 7");
         }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.Name);
        Draw(); // the kept layout, before the change
        change.Apply();
        Draw();
        // Taken before the fresh renderer runs, since that draws to the same device and replaces
        // the recorded frame.
        const auto drawn = Vertices();
        // Two empty frames would compare equal, so this makes sure that something was drawn.
        EXPECT_FALSE(drawn.empty());
        EXPECT_EQ(drawn, freshVertices());
    }
}
