#include "engine/render/text/TextRenderer3D.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLabel3D.h"

#include <algorithm>

namespace tessel
{
namespace
{
// Six faces of forty cubes showing up to seven digits.
constexpr std::size_t ReservedQuads = 6 * 40 * 7;
// Glyph room every label gets at its first layout (numbers on cubes stay below it).

constexpr const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    vColor = aColor;
    vTexCoord = aTexCoord;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* FragmentShader = R"(
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 FragColor;
void main()
{
    float alpha = texture(uTexture, vTexCoord).a * vColor.a;
    if (alpha < 0.004)
    {
        discard;
    }
    FragColor = vec4(vColor.rgb, alpha);
}
)";

const VertexLayout TextVertexLayout{false, true, true};
constexpr int MaxLayoutPasses = 4;

// Narrows `quads` about the origin (down to `minWidthScale`), then shrinks them, until
// their ink lies within `fit` centred there.
void FitInside(std::vector<GlyphQuad>& quads, const glm::vec2& fit, float minWidthScale)
{
    if (!(fit.x > 0.0f && fit.y > 0.0f) || quads.empty())
    {
        return;
    }
    glm::vec2 reach(0.0f); // farthest ink from the origin on each axis
    for (const GlyphQuad& quad : quads)
    {
        reach = glm::max(reach, glm::max(glm::abs(quad.Min), glm::abs(quad.Max)));
    }
    const glm::vec2 room = fit * 0.5f;
    glm::vec2 scale(1.0f);
    if (reach.x > room.x)
    {
        scale.x = std::max(room.x / reach.x, std::clamp(minWidthScale, 0.0f, 1.0f));
    }
    const float shrink = std::min({1.0f, room.x / (reach.x * scale.x), room.y / reach.y});
    scale *= shrink;
    if (scale != glm::vec2(1.0f))
    {
        for (GlyphQuad& quad : quads)
        {
            quad.Min *= scale;
            quad.Max *= scale;
        }
    }
}
} // namespace

TextRenderer3D::TextRenderer3D(FontLibrary& fonts)
    : Fonts(fonts), Mesh(TextVertexLayout), Shader("text3d", VertexShader, FragmentShader)
{
    // A full lane of numbered cubes, so that a busier frame than any before allocates nothing.
    Mesh.ReserveQuads(ReservedQuads);
}

TextRenderer3D::~TextRenderer3D()
{
    Release();
}

void TextRenderer3D::Release()
{
    Mesh.Release();
    Shader.Release();
}

bool TextRenderer3D::EnsureShader(IRenderDevice& device)
{
    if (Shader.GetDevice() != &device)
    {
        Release(); // the mesh's buffers belong to the old device too
    }
    return Shader.Ensure(device);
}

void TextRenderer3D::EnsureLayout(TextLabel3D& label)
{
    Font* font = Fonts.GetFont(label.FontName, AtlasPixelSize);
    if (label.bLaidOut && label.LaidOutFont == font && label.LaidOutText == label.Text &&
        label.LaidOutSize == label.Size && label.LaidOutFitSize == label.FitSize &&
        label.LaidOutMinWidthScale == label.MinWidthScale &&
        label.LaidOutAlignment == label.Alignment &&
        label.LaidOutFontName == label.FontName && (!font || label.LaidOutRevision == font->GetAtlas().GetRevision()))
    {
        return;
    }
    label.Quads.clear();
    label.Quads.reserve(label.Text.size()); // a text longer than the room reserved up front
    if (font)
    {
        TextLayoutOptions options;
        options.Size = label.Size;
        options.Alignment = label.Alignment;
        Layout.Layout(*font, label.Text, options, UiRect{}, label.Quads);
        FitInside(label.Quads, label.FitSize, label.MinWidthScale);
        label.LaidOutRevision = font->GetAtlas().GetRevision();
    }
    label.LaidOutFont = font;
    label.LaidOutText = label.Text;
    label.LaidOutFontName = label.FontName;
    label.LaidOutSize = label.Size;
    label.LaidOutFitSize = label.FitSize;
    label.LaidOutMinWidthScale = label.MinWidthScale;
    label.LaidOutAlignment = label.Alignment;
    label.bLaidOut = true;
}

const std::vector<GlyphQuad>& TextRenderer3D::LayOut(TextLabel3D& label)
{
    EnsureLayout(label);
    return label.Quads;
}

void TextRenderer3D::Render(Engine& engine, IRenderDevice& device, const Camera& camera)
{
    (void)engine; // labels register themselves while live
    LastDrawCount = 0;
    Labels.clear();
    TextLabel3D::GetLiveLabels(Labels);
    if (Labels.empty() || !EnsureShader(device))
    {
        return;
    }
    // Lay out first: a new glyph may move the glyphs of labels laid out before it.
    for (int pass = 0; pass < MaxLayoutPasses; ++pass)
    {
        const std::uint64_t revision = Fonts.GetRevision();
        for (TextLabel3D* label : Labels)
        {
            EnsureLayout(*label);
        }
        if (Fonts.GetRevision() == revision)
        {
            break;
        }
    }
    Batches.clear();
    for (const TextLabel3D* label : Labels)
    {
        if (label->LaidOutFont && !label->Quads.empty() &&
            std::none_of(Batches.begin(), Batches.end(),
                         [label](const Batch& batch) { return batch.BatchFont == label->LaidOutFont; }))
        {
            Batches.push_back(Batch{label->LaidOutFont});
        }
    }
    Mesh.Clear();
    std::vector<float>& vertices = Mesh.Vertices();
    for (Batch& batch : Batches)
    {
        batch.FirstIndex = Mesh.IndexCount();
        for (const TextLabel3D* label : Labels)
        {
            if (label->LaidOutFont != batch.BatchFont || label->Color.a <= 0.0f)
            {
                continue;
            }
            const glm::mat4 toWorld = label->GetTransform().GetLocalToWorldMatrix();
            const glm::vec4& color = label->Color;
            for (const GlyphQuad& quad : label->Quads)
            {
                const std::uint32_t first = Mesh.VertexCount();
                const glm::vec2 corners[4] = {quad.Min, {quad.Max.x, quad.Min.y}, quad.Max, {quad.Min.x, quad.Max.y}};
                const glm::vec2 uvs[4] = {quad.UvMin, {quad.UvMax.x, quad.UvMin.y}, quad.UvMax, {quad.UvMin.x, quad.UvMax.y}};
                for (int corner = 0; corner < 4; ++corner)
                {
                    const glm::vec4 world = toWorld * glm::vec4(corners[corner], 0.0f, 1.0f);
                    vertices.insert(vertices.end(), {world.x, world.y, world.z, color.r, color.g, color.b, color.a,
                                                     uvs[corner].x, uvs[corner].y});
                }
                Mesh.AddQuad(first);
            }
        }
        batch.IndexCount = Mesh.IndexCount() - batch.FirstIndex;
    }
    const GpuHandle mesh = Mesh.Upload(device);
    if (mesh == 0)
    {
        return;
    }
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
    for (const Batch& batch : Batches)
    {
        if (batch.IndexCount == 0)
        {
            continue;
        }
        DrawCommand command;
        command.Shader = Shader.Get();
        command.Mesh = mesh;
        command.Texture = batch.BatchFont->GetAtlas().GetTexture(device);
        command.FirstIndex = batch.FirstIndex;
        command.IndexCount = batch.IndexCount;
        command.Blend = BlendMode::Alpha;
        command.bDepthTest = true;
        command.bDepthWrite = false;
        command.bCullBackFaces = false;
        command.SetUniform("uViewProjection", viewProjection);
        device.Draw(command);
        ++LastDrawCount;
    }
}
} // namespace tessel
