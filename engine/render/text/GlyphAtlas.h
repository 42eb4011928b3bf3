#pragma once
// One RGBA texture that glyph images are packed into, shelf by shelf (rows of glyphs with
// the height of their tallest one). Colour is always white; glyph coverage is in alpha,
// so a shader tints by multiplying and linear filtering leaves no dark fringes. Only the
// coverage is kept on the CPU (a byte a pixel); the RGBA image is made for an upload and
// let go after it. When
// full, the atlas doubles (keeping every placed image where it is) up to MaxSize; when
// full at MaxSize it is left to the owner to Clear() and place again. Any change that
// moves texture coordinates (growing, clearing) bumps GetRevision().
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tessel
{
struct AtlasRect
{
    int X = 0;
    int Y = 0; // from the top row
    int Width = 0;
    int Height = 0;
};

class GlyphAtlas
{
public:
    // Gap kept free around every image, so that filtering never reads a neighbour.
    static constexpr int Padding = 2;

    explicit GlyphAtlas(int initialSize = 512, int maxSize = 2048);
    // Destroys the texture on the device it was made on (which must still exist).
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Copies the alpha channel of a `width` × `height` RGBA image (rows of `pitchBytes`
    // from the top) into free space. Empty when it does not fit even at MaxSize.
    std::optional<AtlasRect> Insert(int width, int height, const std::uint8_t* rgba, int pitchBytes);
    // Forgets every image (back to the initial size).
    void Clear();

    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    std::uint32_t GetRevision() const { return Revision; }
    // Coverage (alpha) of every pixel, rows from the top.
    const std::vector<std::uint8_t>& GetCoverage() const { return Coverage; }
    // Texture coordinates of a rect: (u0, v0) of its top-left and (u1, v1) of its bottom-right.
    glm::vec4 GetUv(const AtlasRect& rect) const;

    // The texture on `device`, made or brought up to date first when the pixels changed.
    GpuHandle GetTexture(IRenderDevice& device);
    void ReleaseTexture();

private:
    struct Shelf
    {
        int Y = 0;
        int Height = 0;
        int NextX = 0;
    };
    bool Grow();
    std::optional<AtlasRect> Place(int width, int height);

    int InitialSize;
    int MaxSize;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
    std::vector<Shelf> Shelves;
    std::uint32_t Revision = 0;
    bool bDirty = true;
    IRenderDevice* Device = nullptr;
    GpuHandle Texture = 0;
    int TextureWidth = 0;
    int TextureHeight = 0;
};
} // namespace tessel
