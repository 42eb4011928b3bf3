#pragma once
// One TrueType face at one pixel size, with the glyphs drawn so far packed into its own
// atlas. Glyphs are rendered on first use (SDL_ttf, blended, white) and kept. Metrics
// are in pixels of this size with y up: the pen starts a line at x 0 on the baseline.
#include "engine/render/text/GlyphAtlas.h"

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace tessel
{
struct Glyph
{
    float Advance = 0.0f;
    // The image's bottom-left corner relative to the pen on the baseline, and its size.
    glm::vec2 Offset{0.0f};
    glm::vec2 Size{0.0f};
    AtlasRect Rect;
    bool bHasImage = false; // false for blanks (space) and glyphs that could not be packed
    bool bProvided = false; // false when the face has no such glyph (a stand-in is shown)
};

class Font
{
public:
    // Takes ownership of an opened face.
    Font(_TTF_Font* face, std::string name, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& GetName() const { return Name; }
    int GetPixelSize() const { return PixelSize; }
    float GetAscent() const { return Ascent; }
    float GetDescent() const { return Descent; } // negative: below the baseline
    float GetLineHeight() const { return LineHeight; }

    // The glyph for `codePoint`, rendered into the atlas on first use. The reference
    // stays valid until the next call that renders a new glyph.
    const Glyph& GetGlyph(char32_t codePoint);
    // Extra advance between a pair, in pixels (0 when the face has no kerning).
    float GetKerning(char32_t left, char32_t right) const;
    bool HasGlyph(char32_t codePoint) const;
    int CachedGlyphCount() const { return static_cast<int>(Glyphs.size()); }

    GlyphAtlas& GetAtlas() { return Atlas; }

private:
    Glyph Render(char32_t codePoint);

    _TTF_Font* Face;
    std::string Name;
    int PixelSize;
    float Ascent = 0.0f;
    float Descent = 0.0f;
    float LineHeight = 0.0f;
    bool bKerning = false;
    std::unordered_map<char32_t, Glyph> Glyphs;
    GlyphAtlas Atlas;
};
} // namespace tessel
