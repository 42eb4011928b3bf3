/*
 * Checks how a FontLibrary loads faces, how a face renders glyphs into its atlas, and how laid-out
 * text maps back to them. GoogleTest builds a new fixture for each test, so faces, cached glyphs
 * and remembered failures do not carry over. Tests fetch a face, ask it for glyphs and compare the
 * returned metrics and rectangles with the atlas pixels. The failure cases open a LogCapture
 * before the request they examine, then count errors to show that repeated requests log only once.
 */
#include "engine/core/Log.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace tessel;

namespace
{
class FontLibraryTest : public ::testing::Test
{
protected:
    // Returns a reference, so a missing face cannot be handled with ASSERT, which needs a void
    // function. It records a failure and throws instead, which ends the test before a null face is
    // used.
    Font& Require(std::string_view name, int pixelSize)
    {
        Font* font = Fonts.GetFont(name, pixelSize);
        if (!font)
        {
            ADD_FAILURE() << "font '" << name << "' is not installed";
            throw std::runtime_error("missing font");
        }
        return *font;
    }
    // Scans the glyph's rectangle in the atlas, stored row by row with one coverage value per
    // pixel, and stops at the first non-zero one. An empty rectangle gives false.
    static bool HasInk(Font& font, const Glyph& glyph)
    {
        const GlyphAtlas& atlas = font.GetAtlas();
        for (int y = glyph.Rect.Y; y < glyph.Rect.Y + glyph.Rect.Height; ++y)
        {
            for (int x = glyph.Rect.X; x < glyph.Rect.X + glyph.Rect.Width; ++x)
            {
                if (atlas.GetCoverage()[static_cast<std::size_t>(y * atlas.GetWidth() + x)] > 0)
                {
                    return true;
                }
            }
        }
        return false;
    }

    FontLibrary Fonts;
};

// The caller passes the result of HasInk because that helper is a protected member of the fixture
// and out of reach here. The stream arguments print the code point in hex, which identifies the
// failing glyph inside a loop.
void ExpectDrawable(Font& font, char32_t codePoint, bool bHasInk)
{
    const Glyph& glyph = font.GetGlyph(codePoint);
    const auto hex = static_cast<unsigned>(codePoint);
    EXPECT_TRUE(glyph.bProvided) << std::hex << hex;
    EXPECT_TRUE(glyph.bHasImage) << std::hex << hex;
    EXPECT_GT(glyph.Advance, 0.0f) << std::hex << hex;
    EXPECT_GT(glyph.Size.x, 0.0f) << std::hex << hex;
    EXPECT_GT(glyph.Size.y, 0.0f) << std::hex << hex;
    EXPECT_EQ(glyph.Size.x, static_cast<float>(glyph.Rect.Width));
    EXPECT_LE(glyph.Rect.X + glyph.Rect.Width, font.GetAtlas().GetWidth());
    EXPECT_LE(glyph.Rect.Y + glyph.Rect.Height, font.GetAtlas().GetHeight());
    EXPECT_TRUE(bHasInk) << std::hex << hex;
}
} // namespace

TEST_F(FontLibraryTest, TheAtlasHoldsEveryDigitWithItsMetrics)
{
    Font& font = Require(FontLibrary::TextFont, 64);
    EXPECT_GT(font.GetAscent(), 0.0f);
    EXPECT_LT(font.GetDescent(), 0.0f);
    EXPECT_GE(font.GetLineHeight(), font.GetAscent() - font.GetDescent());
    // The range covers the whole literal array including its terminating zero, hence the check for
    // 0 below. Without it an eleventh glyph would be requested.
    for (char32_t digit : U"0123456789")
    {
        if (digit != 0)
        {
            ExpectDrawable(font, digit, HasInk(font, font.GetGlyph(digit)));
            // Digits stand on the baseline and stay under the ascent.
            const Glyph& glyph = font.GetGlyph(digit);
            // The two pixel tolerance leaves room for round digits that dip slightly below the
            // baseline.
            EXPECT_NEAR(glyph.Offset.y, 0.0f, 2.0f);
            EXPECT_LE(glyph.Offset.y + glyph.Size.y, font.GetAscent());
        }
    }
    // Has to come before the lookups of 'g' and the space, which would add entries. Asking for a
    // digit several times above still leaves one entry for it.
    EXPECT_EQ(font.CachedGlyphCount(), 10);
    // Digits of a bold face are tabular: one advance for all.
    EXPECT_EQ(font.GetGlyph('1').Advance, font.GetGlyph('8').Advance);
    // A descender goes below the baseline.
    EXPECT_LT(font.GetGlyph('g').Offset.y, -5.0f);
    // Blanks advance the pen and have no image.
    EXPECT_FALSE(font.GetGlyph(' ').bHasImage);
    EXPECT_GT(font.GetGlyph(' ').Advance, 0.0f);
}

TEST_F(FontLibraryTest, TheIconFontHoldsTheGlyphsTheGameShows)
{
    Font& font = Require(FontLibrary::IconFont, 64);
    const char32_t icons[] = {0xF1E2, 0xF091, 0xF013, 0xF001, 0xF028, 0xF04B, 0xF01E, 0xF00D, 0xF008};
    for (char32_t icon : icons)
    {
        ExpectDrawable(font, icon, HasInk(font, font.GetGlyph(icon)));
    }
    // Images never share atlas pixels.
    for (char32_t a : icons)
    {
        for (char32_t b : icons)
        {
            const AtlasRect& ra = font.GetGlyph(a).Rect;
            const AtlasRect& rb = font.GetGlyph(b).Rect;
            if (a != b)
            {
                // Two rectangles overlap only when their ranges cross on both axes, so a gap on
                // either one is enough to pass.
                EXPECT_FALSE(ra.X < rb.X + rb.Width && rb.X < ra.X + ra.Width && ra.Y < rb.Y + rb.Height &&
                             rb.Y < ra.Y + ra.Height);
            }
        }
    }
}

TEST_F(FontLibraryTest, FacesAreSharedByNameAndSizeAndUnknownGlyphsShowAStandIn)
{
    Font& font = Require("", 48);
    // Compares addresses: the same name and size must give the very same Font object, while
    // another size gives a separate one.
    EXPECT_EQ(&font, Fonts.GetFont(FontLibrary::TextFont, 48));
    EXPECT_NE(&font, Fonts.GetFont(FontLibrary::TextFont, 64));
    EXPECT_EQ(font.GetPixelSize(), 48);
    const Glyph& missing = font.GetGlyph(0xF1E2); // an icon, not in the text face
    EXPECT_FALSE(missing.bProvided);
    EXPECT_GT(missing.Advance, 0.0f);
}

TEST_F(FontLibraryTest, AMissingFontFileIsOneErrorAndNoFace)
{
    LogCapture log;
    Fonts.SetFontFile("text", "/nonexistent/folder/NoSuchFont-Tessel.ttf");
    EXPECT_EQ(Fonts.GetFont("text", 64), nullptr);
    // A second size of the same missing file must not log again, so the failure is remembered
    // across sizes.
    EXPECT_EQ(Fonts.GetFont("text", 32), nullptr);
    EXPECT_EQ(Fonts.GetFont("", 64), nullptr);
    // Fatal on a mismatch, because the next line reads the first record.
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_NE(log.Records()[0].Message.find("NoSuchFont-Tessel.ttf"), std::string::npos);
}

TEST_F(FontLibraryTest, AFileThatIsNotAFontIsOneErrorAndNoFace)
{
    LogCapture log;
    const auto path = std::filesystem::temp_directory_path() / "tessel-not-a-font.ttf";
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a font", file);
        // Closing flushes the buffered text to disk, so the library reads the full contents when
        // it opens the file below.
        std::fclose(file);
    }
    Fonts.SetFontFile("broken", path.string());
    EXPECT_EQ(Fonts.GetFont("broken", 64), nullptr);
    EXPECT_EQ(Fonts.GetFont("broken", 64), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    std::filesystem::remove(path);
}

TEST_F(FontLibraryTest, AnUnknownNameIsOneErrorAndTheTextFace)
{
    // Loaded before the capture starts, so that the one error counted can only come from the
    // unknown name.
    Font& text = Require(FontLibrary::TextFont, 64);
    LogCapture log;
    EXPECT_EQ(Fonts.GetFont("Comic", 64), &text);
    EXPECT_EQ(Fonts.GetFont("Comic", 64), &text);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(FontLibraryTest, AFontFileIsFoundByItsNameWhenItsConfiguredPathIsWrong)
{
    Font& text = Require(FontLibrary::TextFont, 64); // installed somewhere
    (void)text;
    // The folder does not exist, so only the file name can lead to the installed font.
    const std::string found = FontLibrary::FindFontFile("/nonexistent/DejaVuSans-Bold.ttf");
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(found));
    EXPECT_EQ(std::filesystem::path(found).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_TRUE(FontLibrary::FindFontFile("/nonexistent/NoSuchFont-Tessel.ttf").empty());
}

TEST_F(FontLibraryTest, AFullAtlasIsRebuiltAndTextLaidOutAfterwardsMapsItsOwnGlyphs)
{
    Font& font = Require(FontLibrary::TextFont, 512); // big glyphs fill the largest atlas quickly
    LogCapture log;
    // Taken before any glyph is requested, so that a rebuild during the loop shows up as a
    // different revision.
    const std::uint32_t before = font.GetAtlas().GetRevision();
    for (char32_t letter = 'A'; letter <= 'Z'; ++letter)
    {
        font.GetGlyph(letter);
        // Maps a capital to its small letter, for example 'C': 67 - 65 + 97 = 99, which is 'c'.
        // The loop therefore requests 52 different glyphs.
        font.GetGlyph(letter - 'A' + 'a');
    }
    EXPECT_GE(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_NE(font.GetAtlas().GetRevision(), before);
    // Fewer entries than the 52 requested shows that the rebuild dropped earlier glyphs from the
    // cache along with their images.
    EXPECT_LT(font.CachedGlyphCount(), 52);

    TextLayout layout;
    std::vector<GlyphQuad> quads;
    layout.Layout(font, "ZYXW0123", TextLayoutOptions{512.0f, TextAlignment::Left, 0.0f}, UiRect{}, quads);
    // None of the eight characters is blank, so there is one quad for each, in text order. The
    // loop relies on this to pair quads[i] with shown[i].
    ASSERT_EQ(quads.size(), 8u);
    const char32_t shown[] = {'Z', 'Y', 'X', 'W', '0', '1', '2', '3'};
    for (std::size_t i = 0; i < quads.size(); ++i)
    {
        // The lookup has to find the glyph where the layout left it. If a rebuild happened between
        // the two, the quad's coordinates would point at another image.
        const Glyph& glyph = font.GetGlyph(shown[i]);
        ASSERT_TRUE(glyph.bHasImage);
        const glm::vec4 uv = font.GetAtlas().GetUv(glyph.Rect);
        EXPECT_FLOAT_EQ(quads[i].UvMin.x, uv.x) << i;
        EXPECT_FLOAT_EQ(quads[i].UvMax.y, uv.y) << i;
        EXPECT_TRUE(HasInk(font, glyph)) << i;
    }
}
