#pragma once
// Draws every live TextLabel3D after the opaque geometry of a frame: depth-tested, not
// writing depth, alpha-blended. Glyphs come from faces of AtlasPixelSize pixels: a
// number filling a cube face on a 540 × 960 screen is drawn from a larger image,
// filtered down, and stays sharp on a screen twice that size. Every label drawn from
// the same face shares one draw call: one quad drawn instanced, a glyph an instance,
// carrying its label's local-to-world matrix (cached by the transform), its rectangle and
// texture rectangle in the label's own units, and the label's colour; the GPU places the
// corners, so a frame only lists the glyphs. A label's layout is redone only when its
// text, size, fit, alignment or font changes (or its atlas moved glyphs). One-sided labels
// seen from behind are skipped. A frame of unchanged labels allocates nothing.
//
// GPU objects live on the device of the last Render, which must outlive the renderer.
#include "engine/render/DeviceShader.h"
#include "engine/render/InstanceRecord.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/text/TextLayout.h"

#include <vector>

namespace tessel
{
class Camera;
class Engine;
class Font;
class FontLibrary;
class TextLabel3D;

class TextRenderer3D
{
public:
    static constexpr int AtlasPixelSize = 96;

    explicit TextRenderer3D(FontLibrary& fonts);
    ~TextRenderer3D();
    TextRenderer3D(const TextRenderer3D&) = delete;
    TextRenderer3D& operator=(const TextRenderer3D&) = delete;

    void Render(Engine& engine, IRenderDevice& device, const Camera& camera);
    void Release();

    // Lays `label` out as Render draws it: its glyph quads in the label's local units (the
    // fit to FitSize applied). Valid until the label changes or the next layout.
    const std::vector<GlyphQuad>& LayOut(TextLabel3D& label);

    // Draw calls issued by the last Render.
    int GetLastDrawCount() const { return LastDrawCount; }

    // Per-glyph instance data: the label's model matrix columns (4 vec4s), the glyph's
    // rectangle (min x, min y, max x, max y) and texture rectangle in the same order, and
    // the colour; the quad drawn has the corners (0, 0), (1, 0), (1, 1), (0, 1).
    static constexpr int GlyphInstanceVec4s = 7;

private:
    struct Batch
    {
        Font* BatchFont = nullptr;
        std::uint32_t FirstInstance = 0;
        std::uint32_t InstanceCount = 0;
    };
    void EnsureLayout(TextLabel3D& label);
    void EnsureLayout(TextLabel3D& label, Font* font);
    bool EnsureShader(IRenderDevice& device);
    GpuHandle EnsureQuad(IRenderDevice& device);

    FontLibrary& Fonts;
    TextLayout Layout;
    IRenderDevice* QuadDevice = nullptr;
    GpuHandle Quad = 0;
    std::vector<InstanceRecord<GlyphInstanceVec4s>> Instances;
    std::vector<TextLabel3D*> Labels;
    std::vector<Batch> Batches;
    DeviceShader Shader;
    int LastDrawCount = 0;
};
} // namespace tessel
