/*
 * Wraps an SDL_ttf face and fills a glyph cache on demand: on a miss, GetGlyph has Render measure
 * the glyph, draw it, crop it to its ink and insert the pixels into the atlas. A glyph that has an
 * image but a Rect of zero width is how Render tells GetGlyph that the atlas had no room. The
 * cache and the atlas are emptied together, since cached Rects are positions in that atlas.
 */
#include "engine/render/text/Font.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace tessel
{
namespace
{
// A glyph image is cropped to the pixels it covers; these are its bounds in the surface.
struct InkBounds
{
    int MinX = 0;
    int MinY = 0;
    int MaxX = -1; // inclusive
    int MaxY = -1;
    bool IsEmpty() const { return MaxX < MinX || MaxY < MinY; }
};

InkBounds FindInk(const SDL_Surface& surface)
{
    // Starts inverted, so the first covered pixel sets all four bounds and a surface without one
    // still reads as empty.
    InkBounds ink{surface.w, surface.h, -1, -1};
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y)
    {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x)
        {
            // Byte 3 is alpha because the caller converts to RGBA32 first, a format defined by
            // byte order rather than by machine word.
            if (row[x * 4 + 3] != 0)
            {
                ink.MinX = std::min(ink.MinX, x);
                ink.MaxX = std::max(ink.MaxX, x);
                ink.MinY = std::min(ink.MinY, y);
                ink.MaxY = std::max(ink.MaxY, y);
            }
        }
    }
    return ink;
}
} // namespace

Font::Font(_TTF_Font* face, std::string name, int pixelSize)
    : Face(face), Name(std::move(name)), PixelSize(pixelSize), Atlas(pixelSize >= 128 ? 1024 : 512, 2048)
{
    Ascent = static_cast<float>(TTF_FontAscent(Face));
    Descent = static_cast<float>(TTF_FontDescent(Face));
    // Takes the larger value, so that the line step is not less than the face's own height.
    LineHeight = static_cast<float>(std::max(TTF_FontLineSkip(Face), TTF_FontHeight(Face)));
    bKerning = TTF_GetFontKerning(Face) != 0;
}

Font::~Font()
{
    TTF_CloseFont(Face);
}

bool Font::HasGlyph(char32_t codePoint) const
{
    return TTF_GlyphIsProvided32(Face, static_cast<Uint32>(codePoint)) != 0;
}

float Font::GetKerning(char32_t left, char32_t right) const
{
    // A left of 0 stands for the start of a line, where there is no pair to kern.
    if (!bKerning || left == 0)
    {
        return 0.0f;
    }
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(Face, static_cast<Uint32>(left), static_cast<Uint32>(right)));
}

const Glyph& Font::GetGlyph(char32_t codePoint)
{
    auto found = Glyphs.find(codePoint);
    if (found != Glyphs.end())
    {
        return found->second;
    }
    Glyph glyph = Render(codePoint);
    if (glyph.bHasImage && glyph.Rect.Width == 0)
    {
        // The atlas is full at its largest: start it afresh with only this glyph; the rest
        // are drawn again as they are asked for.
        Log::Warning(fmt::format("Font '{}' {} px: glyph atlas full; rebuilding it", Name, PixelSize));
        Glyphs.clear();
        Atlas.Clear();
        glyph = Render(codePoint);
        // When even the emptied atlas cannot take the glyph, it is kept as one without an image:
        // callers still advance past it and do not read its empty Rect.
        glyph.bHasImage = glyph.bHasImage && glyph.Rect.Width != 0;
    }
    // Failed glyphs are cached as well, so a code point that cannot be rendered is not tried
    // again, or logged again, until the cache is cleared.
    return Glyphs.emplace(codePoint, glyph).first->second;
}

Glyph Font::Render(char32_t codePoint)
{
    Glyph glyph;
    glyph.bProvided = HasGlyph(codePoint);
    Uint32 shown = static_cast<Uint32>(codePoint);
    if (!glyph.bProvided)
    {
        // U+FFFD is the Unicode replacement character, with '?' for faces that lack it. The result
        // is still cached under the code point that was asked for.
        shown = TTF_GlyphIsProvided32(Face, 0xFFFD) ? 0xFFFD : static_cast<Uint32>('?');
    }
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(Face, shown, &minX, &maxX, &minY, &maxY, &advance) != 0)
    {
        return glyph;
    }
    glyph.Advance = static_cast<float>(advance);
    if (maxX <= minX || maxY <= minY)
    {
        return glyph; // a blank
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(Face, shown, SDL_Color{255, 255, 255, 255});
    if (!rendered)
    {
        Log::Error(fmt::format("Font '{}': cannot render glyph U+{:04X}: {}", Name, static_cast<unsigned>(codePoint),
                               TTF_GetError()));
        return glyph;
    }
    // Blended surfaces have padded rows and their own pixel order: read them as RGBA32.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
    {
        return glyph;
    }
    const InkBounds ink = FindInk(*surface);
    if (!ink.IsEmpty())
    {
        const int width = ink.MaxX - ink.MinX + 1;
        const int height = ink.MaxY - ink.MinY + 1;
        // The surface's first column is the pen (moved left by a negative bearing) and its
        // first row is the ascent line.
        const float left = static_cast<float>(std::min(minX, 0) + ink.MinX);
        const float top = Ascent - static_cast<float>(ink.MinY);
        // With an Ascent of 30, ink in rows 8 to 27 has height 20, its top 22 above the baseline
        // and its bottom, Offset.y, 2 above it.
        glyph.Offset = {left, top - static_cast<float>(height)};
        glyph.Size = {static_cast<float>(width), static_cast<float>(height)};
        glyph.bHasImage = true;
        // Points at the top-left pixel of the ink; the full surface pitch still leads from one
        // cropped row to the next.
        const auto* origin = static_cast<const std::uint8_t*>(surface->pixels) +
                             static_cast<std::ptrdiff_t>(ink.MinY) * surface->pitch + ink.MinX * 4;
        if (std::optional<AtlasRect> rect = Atlas.Insert(width, height, origin, surface->pitch))
        {
            glyph.Rect = *rect;
        }
    }
    SDL_FreeSurface(surface);
    return glyph;
}
} // namespace tessel
