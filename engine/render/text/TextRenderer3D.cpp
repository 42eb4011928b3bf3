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

// aPosition.xy is the corner of the unit quad, 0 or 1 on each axis.
constexpr const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iRect;
layout(location = 9) in vec4 iUvRect;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec2 corner = mix(iRect.xy, iRect.zw, aPosition.xy);
    vColor = iColor;
    vTexCoord = mix(iUvRect.xy, iUvRect.zw, aPosition.xy);
    gl_Position = uViewProjection * (model * vec4(corner, 0.0, 1.0));
}
)";

// The texture supplies coverage only; its colour is ignored. The discard limit lies just above
// 1/255 (about 0.0039), so even the faintest 8-bit step of an opaque label is dropped.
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

constexpr int MaxLayoutPasses = 4;

// Whether a label drawn with `toWorld` shows its front (its local -Z side) to the camera.
bool ShowsFront(const glm::mat4& toWorld, const Camera& camera, const glm::vec3& cameraPosition,
                const glm::vec3& cameraForward)
{
    // A world offset d from the label's origin has the local z dot(d, x × y) / det, where x,
    // y and z are the matrix's axes and det = dot(z, x × y); this holds whatever the scale.
    const glm::vec3 x(toWorld[0]);
    const glm::vec3 y(toWorld[1]);
    const glm::vec3 z(toWorld[2]);
    const glm::vec3 planeNormal = glm::cross(x, y);
    const glm::vec3 towardCamera =
        camera.bOrthographic ? -cameraForward : cameraPosition - glm::vec3(toWorld[3]);
    return glm::dot(towardCamera, planeNormal) * glm::dot(z, planeNormal) < 0.0f;
}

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

TextRenderer3D::TextRenderer3D(FontLibrary& fonts) : Fonts(fonts), Shader("text3d", VertexShader, FragmentShader)
{
    // A full lane of numbered cubes, so that a busier frame than any before allocates nothing.
    Instances.reserve(ReservedQuads);
}

TextRenderer3D::~TextRenderer3D()
{
    Release();
}

void TextRenderer3D::Release()
{
    if (Quad != 0 && QuadDevice)
    {
        QuadDevice->DestroyMesh(Quad);
    }
    Quad = 0;
    QuadDevice = nullptr;
    Shader.Release();
}

GpuHandle TextRenderer3D::EnsureQuad(IRenderDevice& device)
{
    if (Quad == 0)
    {
        MeshData quad;
        quad.Vertices = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        quad.Indices = {0, 1, 2, 0, 2, 3};
        Quad = device.CreateMesh(quad);
        QuadDevice = &device;
    }
    return Quad;
}

bool TextRenderer3D::EnsureShader(IRenderDevice& device)
{
    if (Shader.GetDevice() != &device)
    {
        Release(); // the quad belongs to the old device too
    }
    return Shader.Ensure(device);
}

void TextRenderer3D::EnsureLayout(TextLabel3D& label)
{
    EnsureLayout(label, Fonts.GetFont(label.FontName, AtlasPixelSize));
}

void TextRenderer3D::EnsureLayout(TextLabel3D& label, Font* font)
{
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
        // Nearly every label names the same font: it is looked up once per name in a row.
        const std::string* lastName = nullptr;
        Font* lastFont = nullptr;
        for (TextLabel3D* label : Labels)
        {
            if (!lastName || label->FontName != *lastName)
            {
                lastName = &label->FontName;
                lastFont = Fonts.GetFont(label->FontName, AtlasPixelSize);
            }
            EnsureLayout(*label, lastFont);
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
    const GpuHandle quad = EnsureQuad(device);
    if (quad == 0)
    {
        return;
    }
    const Transform& view = camera.GetTransform();
    const glm::vec3 cameraPosition = view.GetPosition();
    const glm::vec3 cameraForward = view.Forward();
    Instances.clear();
    std::uint32_t instanceCount = 0;
    for (Batch& batch : Batches)
    {
        batch.FirstInstance = instanceCount;
        for (const TextLabel3D* label : Labels)
        {
            if (label->LaidOutFont != batch.BatchFont || label->Color.a <= 0.0f || label->Quads.empty())
            {
                continue;
            }
            const glm::mat4& toWorld = label->GetTransform().WorldMatrix();
            if (!label->bTwoSided && !ShowsFront(toWorld, camera, cameraPosition, cameraForward))
            {
                continue;
            }
            const glm::vec4& color = label->Color;
            for (const GlyphQuad& glyph : label->Quads)
            {
                Instances.push_back({{toWorld[0], toWorld[1], toWorld[2], toWorld[3],
                                      {glyph.Min.x, glyph.Min.y, glyph.Max.x, glyph.Max.y},
                                      {glyph.UvMin.x, glyph.UvMin.y, glyph.UvMax.x, glyph.UvMax.y}, color}});
                ++instanceCount;
            }
        }
        batch.InstanceCount = instanceCount - batch.FirstInstance;
    }
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
    for (const Batch& batch : Batches)
    {
        if (batch.InstanceCount == 0)
        {
            continue;
        }
        DrawCommand command;
        command.Shader = Shader.Get();
        command.Mesh = quad;
        command.Texture = batch.BatchFont->GetAtlas().GetTexture(device);
        command.InstanceData = InstanceFloats(Instances.data() + batch.FirstInstance);
        command.InstanceCount = batch.InstanceCount;
        command.InstanceVec4s = GlyphInstanceVec4s;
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
