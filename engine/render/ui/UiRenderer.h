#pragma once
// Draws the UI: every live root canvas in draw order (Canvas::GetRootCanvasesInDrawOrder),
// in screen pixels over whatever was drawn before, walking each canvas's tree in the
// order hit testing uses (depth first, a parent before its children, earlier siblings
// before later ones, so later ones are on top). What is drawn:
//   Image, solid: a rectangle, its corners rounded by CornerRadius (canvas units) with
//     an anti-aliased edge;
//   Image, sprite: the named sprite of GetSprites() stretched over the rect (a name not
//     in the table is logged once and draws nothing);
//   Image, glyph: the icon font's glyph, centred in the rect and scaled to fit it;
//   TextLabel: its text in its rect, as the label's alignment and wrapping say.
// Colours are tinted by the graphic's Color with alpha times CanvasGroup::CombinedAlpha.
// Inactive objects, graphics that are not live, and subtrees whose alpha is 0 are not
// drawn. Consecutive quads go into one draw call until one needs a texture different
// from the texture of the quads before it (plain rectangles need none, so they join any
// draw call): a UI usually costs a few draw calls. Text is drawn from faces of a pixel
// size near the size it is shown at (TextPixelSize), so it is neither blurred nor thin.
//
// GPU objects live on the device of the last Render, which must outlive the renderer.
#include "engine/core/Object.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/DeviceShader.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/ui/SpriteTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace tessel
{
class Canvas;
class CanvasGroup;
class Engine;
class FontLibrary;
class GlyphAtlas;
class Graphic;
class Image;
class SceneObject;
class TextLabel;
struct UiRect;

class UiRenderer
{
public:
    explicit UiRenderer(FontLibrary& fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Render(Engine& engine, IRenderDevice& device);
    void Release();

    SpriteTable& GetSprites() { return Sprites; }
    // Draw calls issued by the last Render.
    int GetLastDrawCount() const { return LastDrawCount; }
    // The graphics the last Render drew, bottom first.
    const std::vector<const Graphic*>& GetLastDrawn() const { return Drawn; }

    // The face size text shown `pixels` high is drawn from: the next of a few fixed
    // sizes, so that all text of similar sizes shares an atlas.
    static int TextPixelSize(float pixels);

private:
    struct TextureRef
    {
        GlyphAtlas* Atlas = nullptr;
        GpuHandle Texture = 0;
        bool IsNone() const { return !Atlas && Texture == 0; }
        bool operator==(const TextureRef&) const = default;
    };
    struct Batch
    {
        TextureRef Texture;
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
    };

    // Draws `object` and what is under it; `parentFrame` is the frame its parent's children
    // lay out in, `canvas` the root canvas walked.
    void Walk(const SceneObject& object, float parentAlpha, const UiFrame& parentFrame, const Canvas& canvas);
    void DrawImage(const Image& image, const UiRect& rect, float unitScale, const glm::vec4& color);
    void DrawText(const TextLabel& label, const UiRect& rect, float unitScale, const glm::vec4& color);
    void AddRoundedRect(const UiRect& rect, float radius, const glm::vec4& color);
    void AddTexturedQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                         const TextureRef& texture);
    void UseTexture(const TextureRef& texture);
    bool EnsureShader(IRenderDevice& device);

    FontLibrary& Fonts;
    SpriteTable Sprites;
    // The last layout of a label's text and what it was made from: a label whose text,
    // face, size and rect stay the same is not laid out again (its quads are copied).
    struct TextCache
    {
        ObjectId Label;
        std::string Text;
        const void* Face = nullptr;
        std::uint32_t Revision = 0;
        float Pixels = 0.0f;
        float WrapWidth = 0.0f;
        TextAlignment Alignment = TextAlignment::Center;
        UiRect Rect;
        std::vector<GlyphQuad> Quads;
    };
    TextCache& CacheFor(const TextLabel& label);

    TextLayout Layout;
    std::vector<TextCache> TextCaches;
    DynamicMesh Mesh;
    std::vector<Batch> Batches;
    std::vector<Canvas*> Canvases;
    std::vector<Graphic*> GraphicScratch;
    std::vector<CanvasGroup*> GroupScratch;
    std::vector<const Graphic*> Drawn;
    std::vector<std::string> ReportedSprites;
    DeviceShader Shader;
    int LastDrawCount = 0;
};
} // namespace tessel
