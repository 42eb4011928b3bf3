/*
 * Packs glyph coverage into one byte-per-pixel image on the CPU and mirrors it to a GPU texture on
 * demand. Insert asks Place for room, calling Grow and retrying until the image fits or MaxSize is
 * reached, then copies the pixels. Inserting, growing and clearing only mark the image dirty; the
 * upload waits for GetTexture, so many inserts between draws cost one upload. Texture coordinates
 * depend on the current size, so those from GetUv go stale once Revision changes.
 */
#include "engine/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace tessel
{
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : InitialSize(std::max(initialSize, 16)), MaxSize(std::max(maxSize, std::max(initialSize, 16)))
{
    Clear();
    // Clear() counts as a change, so the count is put back for a new atlas to start at 0.
    Revision = 0;
}

GlyphAtlas::~GlyphAtlas()
{
    ReleaseTexture();
}

void GlyphAtlas::Clear()
{
    Width = InitialSize;
    Height = InitialSize;
    Coverage.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0);
    Shelves.clear();
    // The count carries on rather than restarting, so holders of old rects see a change.
    ++Revision;
    bDirty = true;
}

std::optional<AtlasRect> GlyphAtlas::Place(int width, int height)
{
    const int paddedWidth = width + Padding;
    const int paddedHeight = height + Padding;
    // The lowest shelf that fits wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : Shelves)
    {
        if (shelf.Height >= paddedHeight && shelf.NextX + paddedWidth <= Width &&
            (!best || shelf.Height < best->Height))
        {
            best = &shelf;
        }
    }
    if (!best)
    {
        // A shelf's height is fixed by its first image, gap included: a 40 × 60 image in an empty
        // atlas opens a shelf at y 2 of height 62, the next image on it starts at x 44, and the
        // next shelf at y 64.
        const int top = Shelves.empty() ? Padding : Shelves.back().Y + Shelves.back().Height;
        if (top + paddedHeight > Height || Padding + paddedWidth > Width)
        {
            return std::nullopt;
        }
        Shelves.push_back(Shelf{top, paddedHeight, Padding});
        best = &Shelves.back();
    }
    AtlasRect rect{best->NextX, best->Y, width, height};
    best->NextX += paddedWidth;
    return rect;
}

bool GlyphAtlas::Grow()
{
    if (Width >= MaxSize && Height >= MaxSize)
    {
        return false;
    }
    // Grow the shorter side, so the atlas stays square or twice as wide as tall.
    int newWidth = Width;
    int newHeight = Height;
    // With the defaults: 512 × 512, 1024 × 512, 1024 × 1024, 2048 × 1024, 2048 × 2048.
    if ((Width <= Height && Width < MaxSize) || Height >= MaxSize)
    {
        newWidth = std::min(Width * 2, MaxSize);
    }
    else
    {
        newHeight = std::min(Height * 2, MaxSize);
    }
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight), 0);
    for (int y = 0; y < Height; ++y)
    {
        // Row by row, because a wider atlas has a longer row; pixel positions stay the same, so
        // the shelves remain valid.
        std::memcpy(grown.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(newWidth),
                    Coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width),
                    static_cast<std::size_t>(Width));
    }
    Coverage = std::move(grown);
    Width = newWidth;
    Height = newHeight;
    ++Revision;
    bDirty = true;
    return true;
}

std::optional<AtlasRect> GlyphAtlas::Insert(int width, int height, const std::uint8_t* rgba, int pitchBytes)
{
    // Refused before Place, since an image too large for an empty atlas would otherwise grow it to
    // MaxSize for nothing.
    if (width <= 0 || height <= 0 || width + 2 * Padding > MaxSize || height + 2 * Padding > MaxSize)
    {
        return std::nullopt;
    }
    std::optional<AtlasRect> rect = Place(width, height);
    while (!rect && Grow())
    {
        rect = Place(width, height);
    }
    // The atlas has grown to MaxSize by now, so Revision may have changed even though nothing was
    // placed.
    if (!rect)
    {
        return std::nullopt;
    }
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* source = rgba + static_cast<std::ptrdiff_t>(y) * pitchBytes;
        std::uint8_t* target = Coverage.data() + static_cast<std::size_t>(rect->Y + y) * static_cast<std::size_t>(Width) +
                               static_cast<std::size_t>(rect->X);
        for (int x = 0; x < width; ++x)
        {
            target[x] = source[x * 4 + 3];
        }
    }
    bDirty = true;
    return rect;
}

glm::vec4 GlyphAtlas::GetUv(const AtlasRect& rect) const
{
    const float w = static_cast<float>(Width);
    const float h = static_cast<float>(Height);
    return {static_cast<float>(rect.X) / w, static_cast<float>(rect.Y) / h,
            static_cast<float>(rect.X + rect.Width) / w, static_cast<float>(rect.Y + rect.Height) / h};
}

GpuHandle GlyphAtlas::GetTexture(IRenderDevice& device)
{
    if (Texture != 0 && Device != &device)
    {
        ReleaseTexture();
    }
    // An update reuses the texture at its existing size, so a resized atlas needs a new one.
    if (Texture != 0 && (TextureWidth != Width || TextureHeight != Height))
    {
        ReleaseTexture();
    }
    if (Texture == 0)
    {
        Device = &device;
        Texture = device.CreateCoverageTexture(Width, Height, Coverage.data(), true);
        TextureWidth = Width;
        TextureHeight = Height;
        bDirty = false;
    }
    else if (bDirty)
    {
        device.UpdateCoverageTexture(Texture, Width, Height, Coverage.data());
        bDirty = false;
    }
    return Texture;
}

void GlyphAtlas::ReleaseTexture()
{
    if (Texture != 0 && Device)
    {
        Device->DestroyTexture(Texture);
    }
    Texture = 0;
    Device = nullptr;
    // The coverage stays, so the next GetTexture can rebuild the texture, on another device too.
    bDirty = true;
}
} // namespace tessel
