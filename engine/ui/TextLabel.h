#pragma once
// A line or block of text in its rect. Labels are not raycast targets unless asked, so a
// label on a button does not get in the way of the button's own image.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

#include <string>

namespace tessel
{
class TextLabel final : public Graphic
{
public:
    TextLabel() { bRaycastTarget = false; }

    std::string Text;
    std::string FontName;
    float FontSize = 48.0f; // canvas units
    TextAlignment Alignment = TextAlignment::Center;
    bool bWrap = true; // wrap at the rect's width, else one line per line break
    // Characters the label may show later (digits of a score, say): the renderer draws
    // them into the font's atlas with the label's first text, so that a new text made of
    // them never renders a glyph, and allocates nothing, in the middle of play.
    std::string PreparedGlyphs;
    // The renderer's note of the font it last prepared those glyphs in.
    mutable const void* PreparedFont = nullptr;
    // The renderer's note of where it keeps this label's last layout.
    mutable int LayoutSlot = -1;
};
} // namespace tessel
