/*
 * Turns text into positioned glyph quads in two stages. BreakLines decodes it into CodePoints and
 * splits those into Lines, measured in font pixels; Layout then places each line in the box,
 * scaled by Size over the face's pixel size. Measure runs the first stage and leaves Lines behind
 * for Layout to read, so it has to come first. CodePoints and Lines are reused, and each new run
 * of BreakLines overwrites them.
 */
#include "engine/render/text/TextLayout.h"

#include "engine/render/text/Utf8.h"

#include <algorithm>

namespace tessel
{
namespace
{
// The share of a line's free width that goes to its left: none, half or all of it.
float ColumnFactor(TextAlignment alignment)
{
    switch (alignment)
    {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
        return 0.0f;
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
        return 0.5f;
    default:
        return 1.0f;
    }
}

// 0 puts the block's bottom on the box's bottom, 1 its top on the box's top.
float RowFactor(TextAlignment alignment)
{
    switch (alignment)
    {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
        return 1.0f;
    case TextAlignment::Left:
    case TextAlignment::Center:
    case TextAlignment::Right:
        return 0.5f;
    default:
        return 0.0f;
    }
}

// Tolerance for a line that fills its width exactly.
constexpr float WrapSlack = 0.01f;
constexpr int MaxAttempts = 4;
} // namespace

// Fetching a glyph may render it, so even measuring can change the atlas and its revision. The 0
// in previous leaves the first glyph without kerning.
float TextLayout::MeasureRange(Font& font, std::size_t begin, std::size_t end)
{
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = begin; i < end; ++i)
    {
        width += font.GetGlyph(CodePoints[i]).Advance + font.GetKerning(previous, CodePoints[i]);
        previous = CodePoints[i];
    }
    return width;
}

namespace
{
constexpr std::size_t ReservedCodePoints = 256;
constexpr std::size_t ReservedLines = 16;
} // namespace

TextLayout::TextLayout()
{
    CodePoints.reserve(ReservedCodePoints);
    Lines.reserve(ReservedLines);
}

void TextLayout::BreakLines(Font& font, std::string_view text, float wrapPixels)
{
    CodePoints.clear();
    Lines.clear();
    std::size_t position = 0;
    char32_t codePoint = 0;
    while (NextCodePoint(text, position, codePoint))
    {
        // Dropping carriage returns makes "\r\n" break the line once.
        if (codePoint != '\r')
        {
            CodePoints.push_back(codePoint);
        }
    }
    // Trailing spaces do not count towards a line's width (nor its alignment).
    auto closeLine = [&](std::size_t begin, std::size_t end) {
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && CodePoints[visibleEnd - 1] == ' ')
        {
            --visibleEnd;
        }
        // Measured afresh, because the running width in the loop below includes trailing spaces.
        Lines.push_back(Line{begin, visibleEnd, MeasureRange(font, begin, visibleEnd)});
    };
    std::size_t lineBegin = 0;
    std::size_t lastSpace = 0;
    bool bHasSpace = false;
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < CodePoints.size(); ++i)
    {
        const char32_t current = CodePoints[i];
        if (current == '\n')
        {
            // The newline belongs to neither line. Two in a row give an empty line of width 0,
            // which still takes up height.
            closeLine(lineBegin, i);
            lineBegin = i + 1;
            bHasSpace = false;
            width = 0.0f;
            previous = 0;
            continue;
        }
        float advance = font.GetGlyph(current).Advance + font.GetKerning(previous, current);
        // Wrapping happens only at a space, so a single word wider than the limit runs past it.
        // With glyphs 10 wide and a limit of 50, "aaa bbb" reaches exactly 50 at the first b and
        // breaks at the second, which would make 60.
        if (wrapPixels > 0.0f && current != ' ' && bHasSpace && width + advance > wrapPixels + WrapSlack)
        {
            // lastSpace is the last of a run of spaces; closeLine trims those before it.
            closeLine(lineBegin, lastSpace);
            lineBegin = lastSpace + 1;
            while (lineBegin < i && CodePoints[lineBegin] == ' ')
            {
                ++lineBegin;
            }
            bHasSpace = false;
            // The part of the word read so far moves to the new line, so its width, and the
            // kerning before the current glyph, are worked out again from there. In the example
            // above, width restarts at 10 for the first b.
            width = MeasureRange(font, lineBegin, i);
            previous = i > lineBegin ? CodePoints[i - 1] : 0;
            advance = font.GetGlyph(current).Advance + font.GetKerning(previous, current);
        }
        if (current == ' ')
        {
            lastSpace = i;
            bHasSpace = true;
        }
        width += advance;
        previous = current;
    }
    // Closes the line that no newline ended. It runs for empty text too, so Lines has at least one
    // entry and Lines.size() - 1 in Measure cannot wrap around.
    closeLine(lineBegin, CodePoints.size());
}

TextBlockSize TextLayout::Measure(Font& font, std::string_view text, const TextLayoutOptions& options)
{
    const float scale = options.Size / static_cast<float>(font.GetPixelSize());
    // Written as a negation so that NaN is caught along with a zero or negative scale. The
    // LineCount of 0 returned here is what Layout tests for.
    if (!(scale > 0.0f))
    {
        return {};
    }
    // Lines are broken in font pixels: a WrapWidth of 200 at Size 16 with a 32 px face has scale
    // 0.5 and becomes 400. Zero stays zero, which turns wrapping off.
    BreakLines(font, text, options.WrapWidth / scale);
    float widest = 0.0f;
    for (const Line& line : Lines)
    {
        widest = std::max(widest, line.Width);
    }
    // Line height counts only between baselines. Three lines with line height 40, ascent 30 and
    // descent -8 make 2 * 40 + 38 = 118.
    const float height =
        static_cast<float>(Lines.size() - 1) * font.GetLineHeight() + (font.GetAscent() - font.GetDescent());
    return {glm::vec2(widest, height) * scale, static_cast<int>(Lines.size())};
}

TextBlockSize TextLayout::Layout(Font& font, std::string_view text, const TextLayoutOptions& options,
                                 const UiRect& box, std::vector<GlyphQuad>& out)
{
    // Quads already in out belong to the caller; each pass discards only those added after this
    // index.
    const std::size_t firstQuad = out.size();
    // A glyph drawn for the first time may grow or rebuild the atlas and move the glyphs
    // placed before it; another pass then finds them in place (an atlas grows only a
    // few times before it is rebuilt).
    for (int attempt = 0; attempt < MaxAttempts; ++attempt)
    {
        out.resize(firstQuad);
        // Read before Measure, since measuring is what usually renders new glyphs.
        const std::uint32_t revision = font.GetAtlas().GetRevision();
        const TextBlockSize block = Measure(font, text, options);
        if (block.LineCount == 0)
        {
            return block;
        }
        const float scale = options.Size / static_cast<float>(font.GetPixelSize());
        const float column = ColumnFactor(options.Alignment);
        const float row = RowFactor(options.Alignment);
        const float blockBottom = box.Min.y + (box.Height() - block.Size.y) * row;
        // With y up, the first baseline lies one ascent below the top of the block, and later
        // lines step down from it.
        float baseline = blockBottom + block.Size.y - font.GetAscent() * scale;
        for (const Line& line : Lines)
        {
            float pen = box.Min.x + (box.Width() - line.Width * scale) * column;
            char32_t previous = 0;
            for (std::size_t i = line.Begin; i < line.End; ++i)
            {
                // Kerning is applied before the glyph is placed, in the same order as in
                // MeasureRange, so the pen ends at the measured line width.
                pen += font.GetKerning(previous, CodePoints[i]) * scale;
                const Glyph& glyph = font.GetGlyph(CodePoints[i]);
                if (glyph.bHasImage)
                {
                    const glm::vec4 uv = font.GetAtlas().GetUv(glyph.Rect);
                    GlyphQuad quad;
                    quad.Min = glm::vec2(pen, baseline) + glyph.Offset * scale;
                    quad.Max = quad.Min + glyph.Size * scale;
                    quad.UvMin = {uv.x, uv.w}; // the image's bottom row
                    quad.UvMax = {uv.z, uv.y};
                    out.push_back(quad);
                }
                pen += glyph.Advance * scale;
                previous = CodePoints[i];
            }
            baseline -= font.GetLineHeight() * scale;
        }
        // An unchanged revision means the atlas neither grew nor was cleared during this pass, so
        // the texture coordinates written above still hold.
        if (font.GetAtlas().GetRevision() == revision)
        {
            return block;
        }
    }
    return Measure(font, text, options);
}
} // namespace tessel
