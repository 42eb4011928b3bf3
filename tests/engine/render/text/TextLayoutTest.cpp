#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;

namespace
{
class TextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TextFont = Fonts.GetFont(FontLibrary::TextFont, 64);
        ASSERT_NE(TextFont, nullptr) << "the text font is not installed";
    }
    TextBlockSize Measure(std::string_view text, float size = 64.0f, float wrap = 0.0f)
    {
        return Layout.Measure(*TextFont, text, TextLayoutOptions{size, TextAlignment::Center, wrap});
    }
    // The bounds of the quads of `text` laid out in `box`.
    UiRect Ink(std::string_view text, TextAlignment alignment, const UiRect& box, float size = 64.0f)
    {
        Quads.clear();
        Layout.Layout(*TextFont, text, TextLayoutOptions{size, alignment, 0.0f}, box, Quads);
        UiRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const GlyphQuad& quad : Quads)
        {
            ink.Min = glm::min(ink.Min, quad.Min);
            ink.Max = glm::max(ink.Max, quad.Max);
        }
        return ink;
    }

    FontLibrary Fonts;
    Font* TextFont = nullptr;
    TextLayout Layout;
    std::vector<GlyphQuad> Quads;
};
} // namespace

TEST_F(TextLayoutTest, WidthGrowsWithTheTextAndScalesWithTheSize)
{
    const float one = Measure("1").Size.x;
    EXPECT_GT(one, 10.0f);
    EXPECT_NEAR(Measure("11").Size.x, 2.0f * one, 0.5f);
    EXPECT_NEAR(Measure("111").Size.x, 3.0f * one, 0.5f);
    EXPECT_GT(Measure("2048").Size.x, Measure("204").Size.x);
    EXPECT_NEAR(Measure("2048", 32.0f).Size.x, Measure("2048").Size.x * 0.5f, 0.01f);
    EXPECT_NEAR(Measure("2048", 32.0f).Size.y, Measure("2048").Size.y * 0.5f, 0.01f);
    // Trailing spaces do not count; inner ones do.
    EXPECT_FLOAT_EQ(Measure("11  ").Size.x, Measure("11").Size.x);
    EXPECT_GT(Measure("1 1").Size.x, Measure("11").Size.x);
    EXPECT_EQ(Measure("").LineCount, 1);
    EXPECT_EQ(Measure("").Size.x, 0.0f);
}

TEST_F(TextLayoutTest, LinesBreakAtLineBreaksAndWrapAtTheLastSpaceThatFits)
{
    const float lineHeight = TextFont->GetLineHeight();
    const float firstLine = TextFont->GetAscent() - TextFont->GetDescent();
    const TextBlockSize twoLines = Measure("12\n3");
    EXPECT_EQ(twoLines.LineCount, 2);
    EXPECT_FLOAT_EQ(twoLines.Size.y, lineHeight + firstLine);
    EXPECT_FLOAT_EQ(twoLines.Size.x, Measure("12").Size.x);

    const float fits = Measure("BEST SCORE").Size.x;
    const float fitsColon = Measure("BEST SCORE:").Size.x;
    const float fitsWord = Measure("SCORE:").Size.x;
    struct WrapCase
    {
        const char* Text;
        float Width;
        int Lines;
        const char* WidestLine;
    };
    const WrapCase cases[] = {
        {"BEST SCORE: 1024", 0.0f, 1, "BEST SCORE: 1024"},      // no wrapping
        {"BEST SCORE: 1024", fitsColon + 1.0f, 2, "BEST SCORE:"}, // "1024" goes down
        {"BEST SCORE: 1024", fitsWord + 1.0f, 3, "SCORE:"},     // one word a line
        {"BEST SCORE", fits, 1, "BEST SCORE"},                   // exactly as wide as the width
        {"UNBREAKABLEWORD", 10.0f, 1, "UNBREAKABLEWORD"},        // a long word stays whole
        {"W  I", Measure("W").Size.x + 1.0f, 2, "W"},            // the spaces vanish at the break
    };
    for (const WrapCase& c : cases)
    {
        const TextBlockSize block = Measure(c.Text, 64.0f, c.Width);
        EXPECT_EQ(block.LineCount, c.Lines) << c.Text << " in " << c.Width;
        EXPECT_FLOAT_EQ(block.Size.x, Measure(c.WidestLine).Size.x) << c.Text << " in " << c.Width;
        if (c.Width > 0.0f && c.Lines > 1)
        {
            EXPECT_LE(block.Size.x, c.Width) << c.Text;
        }
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineAndTheBlockInTheBox)
{
    const UiRect box{{100.0f, 50.0f}, {1100.0f, 550.0f}};
    const float size = 64.0f;
    const TextBlockSize block = Measure("HI");
    // Where the block's pen box should start, per column and row.
    struct AlignCase
    {
        TextAlignment Alignment;
        float Left;
        float Bottom;
    };
    const float centerX = 600.0f - block.Size.x * 0.5f;
    const float centerY = 300.0f - block.Size.y * 0.5f;
    const float right = 1100.0f - block.Size.x;
    const float top = 550.0f - block.Size.y;
    const AlignCase cases[] = {
        {TextAlignment::TopLeft, 100.0f, top},      {TextAlignment::Top, centerX, top},
        {TextAlignment::TopRight, right, top},      {TextAlignment::Left, 100.0f, centerY},
        {TextAlignment::Center, centerX, centerY},  {TextAlignment::Right, right, centerY},
        {TextAlignment::BottomLeft, 100.0f, 50.0f}, {TextAlignment::Bottom, centerX, 50.0f},
        {TextAlignment::BottomRight, right, 50.0f},
    };
    const float descent = -TextFont->GetDescent();
    const float capHeight = TextFont->GetGlyph('H').Size.y;
    const float bearing = TextFont->GetGlyph('H').Offset.x;
    for (const AlignCase& c : cases)
    {
        const UiRect ink = Ink("HI", c.Alignment, box, size);
        // "HI" has no descender: its ink starts on the baseline, a descent above the bottom.
        EXPECT_NEAR(ink.Min.x, c.Left + bearing, 0.01f) << static_cast<int>(c.Alignment);
        EXPECT_NEAR(ink.Min.y, c.Bottom + descent, 1.01f) << static_cast<int>(c.Alignment);
        EXPECT_NEAR(ink.Height(), capHeight, 0.01f);
    }
    // Lines are aligned one by one: a short line under a long one is centred under it.
    const UiRect wide = Ink("8888\n8", TextAlignment::Center, box);
    const UiRect narrow = Ink("8", TextAlignment::Center, box);
    EXPECT_NEAR(wide.Center().x, 600.0f, 2.0f);
    EXPECT_NEAR(narrow.Center().x, 600.0f, 2.0f);
}

TEST_F(TextLayoutTest, QuadsMapTheGlyphImagesUprightAndAPointBoxCentresTheText)
{
    Ink("8", TextAlignment::Center, UiRect{}, 0.5f);
    ASSERT_EQ(Quads.size(), 1u);
    const GlyphQuad& quad = Quads[0];
    const Glyph& glyph = TextFont->GetGlyph('8');
    EXPECT_NEAR(quad.Max.x - quad.Min.x, glyph.Size.x * 0.5f / 64.0f, 1e-5f);
    EXPECT_NEAR((quad.Min.x + quad.Max.x) * 0.5f, 0.0f, 0.02f); // the digit is centred on the point...
    EXPECT_NEAR((quad.Min.y + quad.Max.y) * 0.5f, 0.0f, 0.05f); // ...and nearly so upright
    const glm::vec4 uv = TextFont->GetAtlas().GetUv(glyph.Rect);
    // Atlas rows run from the top: the quad's bottom samples the image's bottom row.
    EXPECT_FLOAT_EQ(quad.UvMin.x, uv.x);
    EXPECT_FLOAT_EQ(quad.UvMin.y, uv.w);
    EXPECT_FLOAT_EQ(quad.UvMax.x, uv.z);
    EXPECT_FLOAT_EQ(quad.UvMax.y, uv.y);
    // Blanks make no quads.
    Ink(" 1 1 ", TextAlignment::Center, UiRect{});
    EXPECT_EQ(Quads.size(), 2u);
}
