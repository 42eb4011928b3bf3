// UTF-8 text layout of arbitrary labels: decoding, line breaking and wrapping, glyphs
// rasterised into the atlas. The first byte picks the wrap width and the alignment.
#include "FuzzSupport.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Quiet();
    if (size == 0)
    {
        return 0;
    }
    // Built at the first non-empty input and kept for the whole process, so later inputs reuse the
    // same font instead of loading it again.
    static FontLibrary* fonts = new FontLibrary();
    static Font* font = fonts->GetFont(FontLibrary::TextFont, 64);
    if (font == nullptr)
    {
        std::abort();
    }
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    std::size_t position = 0;
    char32_t codePoint = 0;
    std::string again;
    // NextCodePoint moves `position` forward, and the loop ends only when it returns false, so a
    // decoder that stopped advancing would show up here as a hang.
    while (NextCodePoint(text, position, codePoint))
    {
        AppendUtf8(again, codePoint);
    }
    static const TextAlignment alignments[] = {TextAlignment::Center, TextAlignment::Left, TextAlignment::Right};
    TextLayoutOptions options;
    // The low six bits set both size and width, bit 6 turns wrapping on, and the top two bits pick
    // the alignment. 0x5e has low bits 30: size 38, wrap width 300, and 0x5e >> 6 = 1, which is
    // Left.
    options.Size = 8.0f + static_cast<float>(data[0] & 0x3f);
    options.WrapWidth = (data[0] & 0x40) != 0 ? static_cast<float>(data[0] & 0x3f) * 10.0f : 0.0f;
    options.Alignment = alignments[(data[0] >> 6) % 3];
    TextLayout layout;
    std::vector<GlyphQuad> quads;
    const UiRect box{glm::vec2(-200.0f, -100.0f), glm::vec2(200.0f, 100.0f)};
    const TextBlockSize laid = layout.Layout(*font, text, options, box, quads);
    const TextBlockSize measured = layout.Measure(*font, text, options);
    // Both calls get the same font, text and options, so they must find the same number of lines.
    if (laid.LineCount != measured.LineCount || !std::isfinite(laid.Size.x) || !std::isfinite(laid.Size.y))
    {
        std::abort();
    }
    for (const GlyphQuad& quad : quads)
    {
        if (!std::isfinite(quad.Min.x) || !std::isfinite(quad.Max.y))
        {
            std::abort();
        }
    }
    return 0;
}
