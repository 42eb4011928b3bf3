#pragma once
// Lays text out in a box: lines broken at line breaks and, with a wrap width, at the last
// space that keeps a line inside it (a word longer than the width stays whole on its own
// line); each line aligned horizontally, the block vertically, as TextAlignment says.
// Output is one quad per visible glyph in the box's units with y up. Size is the font
// size in those units (the pixel size of the face maps onto it), so a face of 64 px lays
// out text of any size. A zero-size box places the text around a point.
#include "engine/render/text/Font.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace tessel
{
struct GlyphQuad
{
    glm::vec2 Min{0.0f}; // bottom-left
    glm::vec2 Max{0.0f}; // top-right
    glm::vec2 UvMin{0.0f}; // texture coordinate at Min
    glm::vec2 UvMax{0.0f}; // texture coordinate at Max
};

struct TextLayoutOptions
{
    float Size = 48.0f;
    TextAlignment Alignment = TextAlignment::Center;
    float WrapWidth = 0.0f; // 0: no wrapping
};

struct TextBlockSize
{
    glm::vec2 Size{0.0f}; // widest line by the block's height
    int LineCount = 0;
};

class TextLayout
{
public:
    // Starts with room for the labels of a screen, so that a score gaining a digit does not
    // reach the heap in play.
    TextLayout();

    // Appends the quads of `text` to `out`. Texture coordinates are those of the font's
    // atlas as it is when this returns.
    TextBlockSize Layout(Font& font, std::string_view text, const TextLayoutOptions& options, const UiRect& box,
                         std::vector<GlyphQuad>& out);
    // The size Layout would give, without quads.
    TextBlockSize Measure(Font& font, std::string_view text, const TextLayoutOptions& options);

private:
    struct Line
    {
        std::size_t Begin = 0; // code point range
        std::size_t End = 0;
        float Width = 0.0f; // font pixels
    };
    void BreakLines(Font& font, std::string_view text, float wrapPixels);
    float MeasureRange(Font& font, std::size_t begin, std::size_t end);

    std::vector<char32_t> CodePoints;
    std::vector<Line> Lines;
};
} // namespace tessel
