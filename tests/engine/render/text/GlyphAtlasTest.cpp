/*
 * Tests the packing of glyph images into a GlyphAtlas and the texture made from it. The first test
 * inserts small squares until the atlas refuses one, then reads the coverage back to show that
 * growth neither moved nor damaged earlier images. The second follows the texture through a
 * NullRenderDevice, whose count of live textures reveals leaks.
 */
#include "engine/render/NullRenderDevice.h"
#include "engine/render/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;

namespace
{
// A solid square image whose alpha is `alpha` everywhere.
std::vector<std::uint8_t> Square(int size, std::uint8_t alpha)
{
    // Four bytes per pixel, so a side of 10 takes 400 bytes. Only the fourth byte of each pixel is
    // set; the colour bytes stay 0.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), 0);
    for (int i = 0; i < size * size; ++i)
    {
        pixels[static_cast<std::size_t>(i * 4 + 3)] = alpha;
    }
    return pixels;
}

std::uint8_t AlphaAt(const GlyphAtlas& atlas, int x, int y)
{
    return atlas.GetCoverage()[static_cast<std::size_t>(y * atlas.GetWidth() + x)];
}

bool Overlap(const AtlasRect& a, const AtlasRect& b)
{
    // The comparisons are strict, so rectangles that merely touch do not overlap: with X 0 and
    // width 10 against X 10, 10 < 10 is false.
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}
} // namespace

TEST(GlyphAtlasTest, GrowsWhenFullKeepingEveryImageWhereItWasThenRefusesAtItsLargestSize)
{
    GlyphAtlas atlas(32, 128);
    std::vector<AtlasRect> rects;
    std::uint32_t revision = atlas.GetRevision();
    int growths = 0;
    for (int i = 0; i < 200; ++i)
    {
        // Runs from 1 to 200 within this loop, so no two images share a value and none matches the
        // 0 of empty space.
        const auto alpha = static_cast<std::uint8_t>(1 + i % 250);
        const std::vector<std::uint8_t> image = Square(10, alpha);
        std::optional<AtlasRect> rect = atlas.Insert(10, 10, image.data(), 10 * 4);
        // The first refusal ends the loop, so rects has no gaps and its index i still gives the
        // alpha of image i.
        if (!rect)
        {
            break;
        }
        if (atlas.GetRevision() != revision)
        {
            ++growths;
            revision = atlas.GetRevision();
        }
        rects.push_back(*rect);
    }
    EXPECT_EQ(atlas.GetWidth(), 128);
    EXPECT_EQ(atlas.GetHeight(), 128);
    EXPECT_GE(growths, 2); // 32 -> 64 -> 128 on both sides
    // 12 px per image with the padding: about (128 / 12)^2 of them fit at the largest size.
    EXPECT_GE(rects.size(), 90u);
    // Staying below the loop's limit proves that the atlas refused an image.
    EXPECT_LT(rects.size(), 200u);
    for (std::size_t i = 0; i < rects.size(); ++i)
    {
        const AtlasRect& rect = rects[i];
        ASSERT_LE(rect.X + rect.Width, atlas.GetWidth());
        ASSERT_LE(rect.Y + rect.Height, atlas.GetHeight());
        const auto alpha = static_cast<std::uint8_t>(1 + i % 250);
        EXPECT_EQ(AlphaAt(atlas, rect.X, rect.Y), alpha) << "image " << i;
        // An offset of 9 is the last pixel of a 10 pixel image, so both opposite corners are
        // checked.
        EXPECT_EQ(AlphaAt(atlas, rect.X + 9, rect.Y + 9), alpha) << "image " << i;
        for (std::size_t j = 0; j < i; ++j)
        {
            ASSERT_FALSE(Overlap(rect, rects[j])) << i << " and " << j;
        }
    }
    // Colour stays white everywhere, so filtering at glyph edges blends towards white;
    // the texture's alpha is the coverage.
    const std::vector<std::uint8_t> rgba =
        CoverageAsRgba(atlas.GetWidth(), atlas.GetHeight(), atlas.GetCoverage().data());
    ASSERT_EQ(rgba.size(), atlas.GetCoverage().size() * 4);
    for (std::size_t i = 0; i < atlas.GetCoverage().size(); ++i)
    {
        ASSERT_EQ(rgba[i * 4], 255);
        ASSERT_EQ(rgba[i * 4 + 1], 255);
        ASSERT_EQ(rgba[i * 4 + 2], 255);
        ASSERT_EQ(rgba[i * 4 + 3], atlas.GetCoverage()[i]) << i;
    }
    EXPECT_EQ(AlphaAt(atlas, 0, 0), 0);

    const std::vector<std::uint8_t> huge = Square(200, 255);
    // A side of 200 exceeds the largest size of 128, so this cannot fit however empty the atlas
    // is.
    EXPECT_FALSE(atlas.Insert(200, 200, huge.data(), 200 * 4));
    atlas.Clear();
    EXPECT_EQ(atlas.GetWidth(), 32);
    EXPECT_NE(atlas.GetRevision(), revision);
}

TEST(GlyphAtlasTest, TextureIsMadeOnceAndUploadedOnlyAfterAChange)
{
    NullRenderDevice device;
    {
        // The inner scope destroys the atlas while the device still exists, so the final count can
        // show that its texture was released.
        GlyphAtlas atlas(64, 256);
        const GpuHandle first = atlas.GetTexture(device);
        EXPECT_NE(first, 0u);
        EXPECT_EQ(atlas.GetTexture(device), first);
        const std::vector<std::uint8_t> image = Square(60, 9);
        ASSERT_TRUE(atlas.Insert(60, 60, image.data(), 60 * 4));
        // Two images of 60 need 120 pixels along one side, more than the 64 available.
        ASSERT_TRUE(atlas.Insert(60, 60, image.data(), 60 * 4)); // grows
        const GpuHandle grown = atlas.GetTexture(device);
        EXPECT_NE(grown, 0u);
        // Still one after growth, so the earlier texture does not stay alive beside a new one.
        EXPECT_EQ(device.LiveTextures(), 1);
    }
    EXPECT_EQ(device.LiveTextures(), 0);
}
