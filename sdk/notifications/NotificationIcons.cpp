/*
 * Draws the two notification icons from glyphs of the engine's icon font, stores them as PNG files
 * and returns the paths of those it has. Make returns early when both files exist and otherwise
 * redraws both: a transparent Image gets its background, if it has one, then the glyph, and is
 * written out. An icon whose glyph or file fails is left out without stopping the other, and a
 * file still missing makes the next call draw again.
 */
#include "sdk/notifications/NotificationIcons.h"

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/text/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

namespace tessel::sdk
{
namespace
{
constexpr char32_t EnvelopeGlyph = 0xF0E0;
constexpr char32_t CubeGlyph = 0xF1B2;
constexpr int SmallSize = 64;
constexpr int LargeSize = 128;
constexpr std::uint8_t Accent[3] = {0, 179, 2};

struct Image
{
    int Size = 0;
    // Four bytes a pixel, row by row, with the colour not multiplied by alpha; all zero at first,
    // so fully transparent.
    std::vector<std::uint8_t> Rgba;
    explicit Image(int size) : Size(size), Rgba(static_cast<std::size_t>(size * size * 4), 0) {}

    // Blends white at coverage `alpha` over the pixel.
    void BlendWhite(int x, int y, float alpha)
    {
        std::uint8_t* p = &Rgba[static_cast<std::size_t>((y * Size + x) * 4)];
        const float below = p[3] / 255.0f;
        const float out = alpha + below * (1.0f - alpha);
        for (int c = 0; c < 3; ++c)
        {
            // Dividing by the resulting alpha keeps the colour unmultiplied, so a soft edge over a
            // transparent pixel stays white instead of turning grey. Half coverage over the opaque
            // accent gives (128, 217, 129) at alpha 255. When both alphas are zero there is
            // nothing to divide by, hence the 0.
            const float mixed = out > 0.0f ? (255.0f * alpha + p[c] * below * (1.0f - alpha)) / out : 0.0f;
            p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0f, 255.0f)));
        }
        p[3] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
    }
};

// Draws the glyph's coverage, scaled to fit `box` pixels, centred in the image.
bool DrawGlyph(Image& image, FontLibrary& fonts, char32_t codePoint, int box)
{
    Font* font = fonts.GetFont(FontLibrary::IconFont, box);
    if (!font || !font->HasGlyph(codePoint))
    {
        return false;
    }
    const Glyph& glyph = font->GetGlyph(codePoint);
    if (!glyph.bHasImage)
    {
        return false;
    }
    const GlyphAtlas& atlas = font->GetAtlas();
    const std::vector<std::uint8_t>& coverage = atlas.GetCoverage();
    const AtlasRect rect = glyph.Rect;
    // Shrinks but never enlarges: for box 48 a 60 by 40 glyph gets scale 0.8 and becomes 48 by 32,
    // placed at left 8, top 16 in a 64 pixel image.
    const float scale = std::min(1.0f, static_cast<float>(box) / static_cast<float>(std::max(rect.Width, rect.Height)));
    const int width = static_cast<int>(std::lround(rect.Width * scale));
    const int height = static_cast<int>(std::lround(rect.Height * scale));
    const int left = (image.Size - width) / 2;
    const int top = (image.Size - height) / 2;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Takes the source pixel at or before the scaled position, x 10 at scale 0.8 reading
            // column 12; the clamp keeps rounding from reaching past the glyph's rectangle in the
            // atlas.
            const int sx = rect.X + std::min(rect.Width - 1, static_cast<int>(static_cast<float>(x) / scale));
            const int sy = rect.Y + std::min(rect.Height - 1, static_cast<int>(static_cast<float>(y) / scale));
            const std::uint8_t ink = coverage[static_cast<std::size_t>(sy * atlas.GetWidth() + sx)];
            if (ink > 0)
            {
                image.BlendWhite(left + x, top + y, ink / 255.0f);
            }
        }
    }
    return true;
}

// A rounded square of the accent colour, edges smoothed over a pixel.
void FillRoundedSquare(Image& image, float radius)
{
    const float half = image.Size * 0.5f;
    for (int y = 0; y < image.Size; ++y)
    {
        for (int x = 0; x < image.Size; ++x)
        {
            const float dx = std::max(std::abs(x + 0.5f - half) - (half - radius), 0.0f);
            const float dy = std::max(std::abs(y + 0.5f - half) - (half - radius), 0.0f);
            // dx and dy say how far the pixel centre lies outside the inner square whose corners
            // are the centres of the arcs. With size 128 and radius 28.16, the middle of the left
            // edge is 27.66 away and fully covered, the corner pixel about 39.1 away and empty.
            const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            std::uint8_t* p = &image.Rgba[static_cast<std::size_t>((y * image.Size + x) * 4)];
            p[0] = Accent[0];
            p[1] = Accent[1];
            p[2] = Accent[2];
            p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
}
} // namespace

std::map<std::string, std::filesystem::path, std::less<>> NotificationIcons::Make(const std::filesystem::path& folder)
{
    std::map<std::string, std::filesystem::path, std::less<>> icons;
    const std::filesystem::path iconFolder = folder / "notification-icons";
    const std::filesystem::path small = iconFolder / (std::string(SmallIconName) + ".png");
    const std::filesystem::path large = iconFolder / (std::string(LargeIconName) + ".png");
    std::error_code error;
    if (std::filesystem::is_regular_file(small, error) && std::filesystem::is_regular_file(large, error))
    {
        icons.emplace(SmallIconName, small);
        icons.emplace(LargeIconName, large);
        return icons;
    }
    std::filesystem::create_directories(iconFolder, error);
    if (error)
    {
        Log::Warning("Notification icons cannot be made in " + iconFolder.string() + ": " + error.message());
        return icons;
    }
    FontLibrary fonts;
    Image envelope(SmallSize);
    if (DrawGlyph(envelope, fonts, EnvelopeGlyph, SmallSize * 3 / 4) &&
        PngFile::Write(small.string(), envelope.Rgba, envelope.Size, envelope.Size))
    {
        icons.emplace(SmallIconName, small);
    }
    Image cube(LargeSize);
    // The background replaces whole pixels, so it has to come before the glyph.
    FillRoundedSquare(cube, LargeSize * 0.22f);
    if (DrawGlyph(cube, fonts, CubeGlyph, LargeSize * 9 / 16) &&
        PngFile::Write(large.string(), cube.Rgba, cube.Size, cube.Size))
    {
        icons.emplace(LargeIconName, large);
    }
    return icons;
}
} // namespace tessel::sdk
