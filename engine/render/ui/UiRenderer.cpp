/*
 * Turns the live root canvases into one mesh of screen-space quads, cut into batches that each
 * need at most one texture, and draws them in order. Render starts a walk at each canvas; the walk
 * passes frame and alpha down the tree and hands each visible graphic to the image or text code,
 * which appends quads. A quad's texture is chosen before its indices are added, because a new
 * batch starts at the current index count. Batch lengths are known only once the walk is over.
 * Glyph requests can change the atlases during a walk, so the whole walk may be repeated before
 * anything is uploaded.
 */
#include "engine/render/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>

namespace tessel
{
namespace
{
// Shape: xy the fragment's offset from the rect's centre in pixels, z the corner radius;
// a negative z marks a textured quad, whose texture coordinate is then a real one
// (otherwise it carries the rect's half size).
constexpr const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShape;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;
uniform mat4 uProjection;
out vec3 vShape;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    vShape = aShape;
    vColor = aColor;
    vTexCoord = aTexCoord;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// For solid rects this is the signed distance to a rounded box, negative inside. With half size
// (50, 20) and radius 8, a fragment at offset (50, 0) has q = (8, -12), so the distance is 8 + 0 -
// 8 = 0 and the coverage 0.5; half a pixel further in it reaches 1.
constexpr const char* FragmentShader = R"(
in vec3 vShape;
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 FragColor;
void main()
{
    if (vShape.z < 0.0)
    {
        vec4 texel = texture(uTexture, vTexCoord);
        FragColor = vec4(vColor.rgb * texel.rgb, vColor.a * texel.a);
        return;
    }
    vec2 q = abs(vShape.xy) - vTexCoord + vec2(vShape.z);
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    FragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - distance, 0.0, 1.0));
}
)";

const VertexLayout UiVertexLayout{true, true, true};

// Must stay in ascending order: TextPixelSize takes the first size that fits and falls back to the
// last.
constexpr std::array<int, 7> FacePixelSizes = {16, 24, 32, 48, 64, 96, 128};
// Bounds the repeated walks of one Render; after the last pass its quads are drawn even if the
// fonts changed again.
constexpr int MaxWalkPasses = 4;
} // namespace

UiRenderer::UiRenderer(FontLibrary& fonts)
    : Fonts(fonts), Mesh(UiVertexLayout), Shader("ui", VertexShader, FragmentShader)
{
    // The labels of a few screens, so that a panel shown for the first time in play does
    // not move the others.
    TextCaches.reserve(128);
}

UiRenderer::~UiRenderer()
{
    Release();
}

void UiRenderer::Release()
{
    Mesh.Release();
    Shader.Release();
}

int UiRenderer::TextPixelSize(float pixels)
{
    for (int size : FacePixelSizes)
    {
        // The 5% of slack lets a face be enlarged slightly rather than jump to the next one: 33
        // pixels still uses 32 (limit 33.6), while 34 uses 48. Anything above 134.4 gets the 128
        // face, scaled up.
        if (pixels <= static_cast<float>(size) * 1.05f)
        {
            return size;
        }
    }
    return FacePixelSizes.back();
}

bool UiRenderer::EnsureShader(IRenderDevice& device)
{
    // Has to come before Ensure, or the release would throw away the shader just made for the new
    // device.
    if (Shader.GetDevice() != &device)
    {
        Release(); // the mesh's buffers belong to the old device too
    }
    return Shader.Ensure(device);
}

// Call this before adding the quad's vertices and indices. For a solid rect, sprite A, a solid
// rect and sprite B in turn, the first three share one batch and B opens a second.
void UiRenderer::UseTexture(const TextureRef& texture)
{
    if (!Batches.empty())
    {
        Batch& current = Batches.back();
        if (texture.IsNone() || current.Texture == texture)
        {
            return;
        }
        // So far this batch holds only untextured quads, which never sample, so it can take on the
        // first texture that comes along.
        if (current.Texture.IsNone())
        {
            current.Texture = texture;
            return;
        }
    }
    // The index count stays 0 here; Render fills it in from where the next batch starts.
    Batches.push_back(Batch{texture, Mesh.IndexCount(), 0});
}

void UiRenderer::AddRoundedRect(const UiRect& rect, float radius, const glm::vec4& color)
{
    UseTexture({});
    const glm::vec2 half = rect.Size() * 0.5f;
    const glm::vec2 center = rect.Center();
    // The upper bound stops opposite corners from overlapping: a 100 by 20 rect asked for radius
    // 30 gets 10, which makes a pill. The lower bound matters too, since a negative radius would
    // make the shader treat the quad as textured.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const std::uint32_t first = Mesh.VertexCount();
    const glm::vec2 corners[4] = {rect.Min, {rect.Max.x, rect.Min.y}, rect.Max, {rect.Min.x, rect.Max.y}};
    std::vector<float>& vertices = Mesh.Vertices();
    for (const glm::vec2& corner : corners)
    {
        const glm::vec2 offset = corner - center;
        // Twelve floats per vertex, in the order of the shader's locations: position, shape,
        // colour, texture coordinate. AddTexturedQuad must keep the same order.
        vertices.insert(vertices.end(), {corner.x, corner.y, 0.0f, offset.x, offset.y, radius, color.r, color.g,
                                         color.b, color.a, half.x, half.y});
    }
    Mesh.AddQuad(first);
}

void UiRenderer::AddTexturedQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                                 const glm::vec4& color, const TextureRef& texture)
{
    UseTexture(texture);
    const std::uint32_t first = Mesh.VertexCount();
    const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    // Listed in the same corner order as the positions, so uvMin belongs to the bottom-left corner
    // and uvMax to the top-right.
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    std::vector<float>& vertices = Mesh.Vertices();
    for (int i = 0; i < 4; ++i)
    {
        vertices.insert(vertices.end(), {corners[i].x, corners[i].y, 0.0f, 0.0f, 0.0f, -1.0f, color.r, color.g,
                                         color.b, color.a, uvs[i].x, uvs[i].y});
    }
    Mesh.AddQuad(first);
}

void UiRenderer::DrawImage(const Image& image, const UiRect& rect, float unitScale, const glm::vec4& color)
{
    switch (image.GetFill())
    {
    case ImageFill::Solid:
        AddRoundedRect(rect, image.CornerRadius * unitScale, color);
        break;
    case ImageFill::Sprite:
        if (const Sprite* sprite = Sprites.Find(image.SpriteName))
        {
            AddTexturedQuad(rect.Min, rect.Max, sprite->UvMin, sprite->UvMax, color, {nullptr, sprite->Texture});
        }
        else if (std::find(ReportedSprites.begin(), ReportedSprites.end(), image.SpriteName) == ReportedSprites.end())
        {
            // Names are never taken out of this list, so a missing sprite is logged once per
            // renderer, not once per frame.
            ReportedSprites.push_back(image.SpriteName);
            Log::Error(fmt::format("UiRenderer: no sprite is named '{}'; the image is not drawn", image.SpriteName),
                       &image);
        }
        break;
    case ImageFill::Glyph:
    {
        const float side = std::min(rect.Width(), rect.Height());
        Font* font = side > 0.0f ? Fonts.GetFont(FontLibrary::IconFont, TextPixelSize(side)) : nullptr;
        if (!font)
        {
            break;
        }
        const Glyph& glyph = font->GetGlyph(image.IconGlyph);
        if (!glyph.bHasImage)
        {
            break;
        }
        // The smaller ratio keeps the glyph's proportions: a 20 by 40 glyph in a 100 by 60 rect
        // gets min(5, 1.5) = 1.5 and is drawn 30 by 60, centred.
        const float scale = std::min(rect.Width() / glyph.Size.x, rect.Height() / glyph.Size.y);
        const glm::vec2 size = glyph.Size * scale;
        const glm::vec2 min = rect.Center() - size * 0.5f;
        const glm::vec4 uv = font->GetAtlas().GetUv(glyph.Rect);
        // The v coordinates are exchanged, w at the bottom edge and y at the top. The batch keeps
        // the atlas rather than a texture handle, so Render asks for the texture only after all
        // glyphs of the walk have been requested.
        AddTexturedQuad(min, min + size, {uv.x, uv.w}, {uv.z, uv.y}, color, {&font->GetAtlas(), 0});
        break;
    }
    }
}

void UiRenderer::DrawText(const TextLabel& label, const UiRect& rect, float unitScale, const glm::vec4& color)
{
    const float pixels = label.FontSize * unitScale;
    // Written as a negated comparison so that a NaN size is rejected as well.
    if (label.Text.empty() || !(pixels > 0.0f))
    {
        return;
    }
    Font* font = Fonts.GetFont(label.FontName, TextPixelSize(pixels));
    if (!font)
    {
        return;
    }
    // Requests the label's expected characters once per face, before they are shown. This comes
    // before the atlas revision is read below, so any change it causes is noticed by the cache
    // check.
    if (label.PreparedFont != font && !label.PreparedGlyphs.empty())
    {
        std::size_t position = 0;
        char32_t codePoint = 0;
        while (NextCodePoint(label.PreparedGlyphs, position, codePoint))
        {
            font->GetGlyph(codePoint);
        }
        label.PreparedFont = font;
    }
    TextLayoutOptions options;
    options.Size = pixels;
    options.Alignment = label.Alignment;
    // A wrap width of 0 means no wrapping, so a wrapping label in a very narrow rect is given at
    // least 1.
    options.WrapWidth = label.bWrap ? std::max(rect.Width(), 1.0f) : 0.0f;
    TextCache& cache = CacheFor(label);
    const std::uint32_t revision = font->GetAtlas().GetRevision();
    // The quads hold screen positions and atlas coordinates, so a moved rect or a new atlas
    // revision makes them stale just as new text does. Colour is not compared because it is
    // applied when the quads are copied, so a fading label is not laid out again.
    if (cache.Face != font || cache.Revision != revision || cache.Pixels != pixels ||
        cache.WrapWidth != options.WrapWidth || cache.Alignment != options.Alignment || cache.Rect.Min != rect.Min ||
        cache.Rect.Max != rect.Max || cache.Text != label.Text)
    {
        cache.Quads.clear();
        Layout.Layout(*font, label.Text, options, rect, cache.Quads);
        // The atlas may have grown for a new glyph: the revision after the layout is the
        // one its coordinates belong to (the walk is made again when it changed).
        cache.Face = font;
        cache.Revision = font->GetAtlas().GetRevision();
        cache.Pixels = pixels;
        cache.WrapWidth = options.WrapWidth;
        cache.Alignment = options.Alignment;
        cache.Rect = rect;
        cache.Text.assign(label.Text);
    }
    for (const GlyphQuad& quad : cache.Quads)
    {
        AddTexturedQuad(quad.Min, quad.Max, quad.UvMin, quad.UvMax, color, {&font->GetAtlas(), 0});
    }
}

// The returned reference is good only until the next call, which may add an entry and move the
// vector's storage.
UiRenderer::TextCache& UiRenderer::CacheFor(const TextLabel& label)
{
    const ObjectId id = label.GetId();
    const auto slot = static_cast<std::size_t>(label.LayoutSlot);
    // The slot kept in the label is only a hint; it counts when it is in range and the entry there
    // carries this label's id. Otherwise the entries are searched from the start.
    if (label.LayoutSlot >= 0 && slot < TextCaches.size() && TextCaches[slot].Label == id)
    {
        return TextCaches[slot];
    }
    // A label seen for the first time takes the place of one that is gone, if any.
    std::size_t place = 0;
    while (place < TextCaches.size() && detail::ObjectTable::Resolve(TextCaches[place].Label))
    {
        ++place;
    }
    if (place == TextCaches.size())
    {
        TextCaches.emplace_back();
        // Room for a line or two, so that a score gaining a digit does not reach the heap.
        TextCaches.back().Quads.reserve(64);
        TextCaches.back().Text.reserve(64);
    }
    TextCache& cache = TextCaches[place];
    cache.Label = id;
    // A reused entry still holds the former label's text and quads; a null face never equals a
    // loaded font, so DrawText has to replace them.
    cache.Face = nullptr; // laid out afresh
    label.LayoutSlot = static_cast<int>(place);
    return cache;
}

void UiRenderer::Walk(const SceneObject& object, float parentAlpha, const UiFrame& parentFrame, const Canvas& canvas)
{
    if (!object.IsActiveInHierarchy())
    {
        return;
    }
    // The frames are made on the way down, each from its parent's, as RectTransform makes
    // them up the chain; a root canvas covers the screen whatever its RectTransform says.
    const RectTransform* ownRect = object.GetComponent<RectTransform>();
    // An object without a RectTransform hands its parent's frame on to its children unchanged.
    UiFrame frame = parentFrame;
    if (&object == &canvas.GetSceneObject())
    {
        frame = UiFrame{canvas.GetRect()};
    }
    else if (ownRect)
    {
        frame = ownRect->FrameIn(parentFrame);
    }
    float alpha = parentAlpha;
    const std::size_t firstGroup = GroupScratch.size();
    object.GetComponents<CanvasGroup>(GroupScratch);
    for (std::size_t i = firstGroup; i < GroupScratch.size(); ++i)
    {
        if (GroupScratch[i]->IsEnabled())
        {
            // Factors multiply down the tree: a group of 0.4 under a parent alpha of 0.5 gives
            // 0.2. As each is clamped to at most 1, alpha never rises again below, which is why
            // the whole subtree can be dropped at 0.
            alpha *= std::clamp(GroupScratch[i]->Alpha, 0.0f, 1.0f);
        }
    }
    // Cut back before the early return and before the children are walked, so the shared scratch
    // keeps its memory but no leftover entries.
    GroupScratch.resize(firstGroup);
    if (alpha <= 0.0f)
    {
        return;
    }
    const std::size_t firstGraphic = GraphicScratch.size();
    object.GetComponents<Graphic>(GraphicScratch);
    for (std::size_t i = firstGraphic; i < GraphicScratch.size(); ++i)
    {
        const Graphic& graphic = *GraphicScratch[i];
        const glm::vec4 color(glm::vec3(graphic.Color), graphic.Color.a * alpha);
        // Skips this graphic only; the children are still walked.
        if (!graphic.IsActiveAndEnabled() || !ownRect || color.a <= 0.0f)
        {
            continue;
        }
        const UiRect canvasRect = frame.CanvasRect();
        const UiRect rect{canvas.CanvasToScreen(canvasRect.Min), canvas.CanvasToScreen(canvasRect.Max)};
        if (rect.Width() <= 0.0f || rect.Height() <= 0.0f)
        {
            continue;
        }
        const float ownWidth = frame.Local.Width();
        // Screen pixels per local unit, covering all scaling in between: a rect 200 units wide
        // shown 300 pixels wide gives 1.5, so a font size of 20 becomes 30 pixels.
        const float unitScale = ownWidth > 0.0f ? rect.Width() / ownWidth : 1.0f;
        const std::uint32_t indicesBefore = Mesh.IndexCount();
        if (const auto* image = dynamic_cast<const Image*>(&graphic))
        {
            DrawImage(*image, rect, unitScale, color);
        }
        else if (const auto* label = dynamic_cast<const TextLabel*>(&graphic))
        {
            DrawText(*label, rect, unitScale, color);
        }
        // Comparing index counts leaves out graphics that produced nothing, such as an empty label
        // or an image whose sprite is missing.
        if (Mesh.IndexCount() != indicesBefore)
        {
            Drawn.push_back(&graphic);
        }
    }
    GraphicScratch.resize(firstGraphic);
    for (const Transform* child : object.GetTransform().GetChildren())
    {
        Walk(child->GetSceneObject(), alpha, frame, canvas);
    }
}

void UiRenderer::Render(Engine& engine, IRenderDevice& device)
{
    (void)engine; // canvases register themselves while live
    // Reset before the early returns, so a Render that draws nothing does not report the previous
    // one's results.
    LastDrawCount = 0;
    Drawn.clear();
    Canvases.clear();
    Canvas::GetRootCanvasesInDrawOrder(Canvases);
    if (Canvases.empty() || !EnsureShader(device))
    {
        return;
    }
    // A glyph drawn for the first time may grow an atlas and move the glyphs already
    // placed; the walk is then made again with every glyph in place.
    for (int pass = 0; pass < MaxWalkPasses; ++pass)
    {
        // Read before the walk and compared after it: an unchanged value means no quad was placed
        // with outdated atlas coordinates. Each pass starts from empty lists, or its quads and
        // graphics would be counted twice.
        const std::uint64_t revision = Fonts.GetRevision();
        Mesh.Clear();
        Batches.clear();
        Drawn.clear();
        for (const Canvas* canvas : Canvases)
        {
            const Transform* parent = canvas->GetTransform().GetParent();
            // The walk begins at the canvas itself, so groups on objects above it have to be
            // brought in here.
            const float alpha = parent ? CanvasGroup::CombinedAlpha(parent->GetSceneObject()) : 1.0f;
            Walk(canvas->GetSceneObject(), alpha, UiFrame{}, *canvas);
        }
        if (Fonts.GetRevision() == revision)
        {
            break;
        }
    }
    for (std::size_t i = 0; i < Batches.size(); ++i)
    {
        const std::uint32_t end = i + 1 < Batches.size() ? Batches[i + 1].FirstIndex : Mesh.IndexCount();
        // Batches lie end to end in the index buffer: starts at 0 and 12 with 30 indices in total
        // give counts of 12 and 18.
        Batches[i].IndexCount = end - Batches[i].FirstIndex;
    }
    const GpuHandle mesh = Mesh.Upload(device);
    if (mesh == 0)
    {
        return;
    }
    // One unit is one pixel, with the origin at the bottom left. The minimum of 1 avoids a
    // division by zero when the screen has no size.
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(std::max(Screen::Width(), 1)), 0.0f,
                                            static_cast<float>(std::max(Screen::Height(), 1)), -1.0f, 1.0f);
    for (const Batch& batch : Batches)
    {
        if (batch.IndexCount == 0)
        {
            continue;
        }
        DrawCommand command;
        command.Shader = Shader.Get();
        command.Mesh = mesh;
        command.Texture = batch.Texture.Atlas ? batch.Texture.Atlas->GetTexture(device) : batch.Texture.Texture;
        command.FirstIndex = batch.FirstIndex;
        command.IndexCount = batch.IndexCount;
        command.Blend = BlendMode::Alpha;
        // Without depth testing, the order of the quads alone decides what is on top, so batches
        // must be drawn in the order they were made.
        command.bDepthTest = false;
        command.bDepthWrite = false;
        command.bCullBackFaces = false;
        command.SetUniform("uProjection", projection);
        device.Draw(command);
        ++LastDrawCount;
    }
}
} // namespace tessel
