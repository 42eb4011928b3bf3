#pragma once
// Text in the 3D scene, such as the number on a cube's face. It lies in its transform's
// local XY plane, centred on the local origin (or aligned to it by Alignment), reading
// left to right along +X with +Y up; its front faces local -Z, so a label whose
// transform is turned like the camera reads correctly, and one seen from behind reads
// mirrored (both sides are drawn; put it just in front of the surface it labels so that
// the depth test hides it from behind). A label with bTwoSided off is not drawn at all
// while seen from behind: for labels on opaque surfaces, which hide them from behind
// anyway, this saves drawing them. Size is the font size in local units (a line is
// about 1.17 of it, a digit about 0.73 of it tall); the transform's scale applies on top.
// With a FitSize, a text too large for it is drawn smaller: its glyphs shrink about the
// label's origin until their ink lies inside a FitSize box centred there, so a long number
// stays on the face it labels while a short one keeps Size. A text too wide is first
// narrowed, down to MinWidthScale of its width (the glyphs keep their height), and only
// then shrunk on both axes; so a long number stays as tall as it can.
#include "engine/core/Component.h"
#include "engine/render/text/TextLayout.h"
#include "engine/ui/TextAlignment.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tessel
{
class Font;

class TextLabel3D final : public Component
{
public:
    // Glyphs a label has room for from the start: a pooled copy showing its first number
    // in play then lays it out without allocating.
    static constexpr std::size_t ReservedGlyphs = 8;

    TextLabel3D() { Quads.reserve(ReservedGlyphs); }
    // Copies the settings; the copy lays its text out afresh.
    TextLabel3D(const TextLabel3D& other);

    std::string Text;
    float Size = 0.5f;
    glm::vec4 Color{1.0f};
    TextAlignment Alignment = TextAlignment::Center;
    std::string FontName; // empty: the "text" font
    // Local units; no fitting unless both are positive.
    glm::vec2 FitSize{0.0f};
    // In (0, 1]: how far a text too wide for FitSize may be narrowed before it shrinks.
    float MinWidthScale = 1.0f;
    bool bTwoSided = true;

    void OnEnable() override;
    void OnDisable() override;

    // The live labels, in the order they were enabled (destroyed ones skipped).
    static void GetLiveLabels(std::vector<TextLabel3D*>& out);

private:
    friend class TextRenderer3D;
    // Closes up the list of live labels (in order), handing the live ones to `out` if given.
    static void CloseGaps(std::vector<TextLabel3D*>* out);
    // The last layout, in local units, and what it was made from.
    std::vector<GlyphQuad> Quads;
    std::string LaidOutText;
    std::string LaidOutFontName;
    float LaidOutSize = 0.0f;
    glm::vec2 LaidOutFitSize{0.0f};
    float LaidOutMinWidthScale = 1.0f;
    TextAlignment LaidOutAlignment = TextAlignment::Center;
    Font* LaidOutFont = nullptr;
    std::uint32_t LaidOutRevision = 0;
    bool bLaidOut = false;
    // Its place in the list of live labels while live.
    static constexpr std::size_t NoSlot = ~std::size_t{0};
    std::size_t LiveSlot = NoSlot;
};
} // namespace tessel
